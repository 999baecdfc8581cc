/*
 * Checks what a screen shows while a WebHttpService request has it as the target. A loading
 * overlay appears from the moment of sending until shortly after any kind of answer. A post that
 * fails with no failure callback gets a busy toast, and with reachability off the network toast
 * appears and nothing is sent. SetUp writes an 8 by 8 red X.png into a bundle directory under the
 * test home and points the resource path there; TearDown restores the old path. hud() returns the
 * overlay attached to the screen's view, or null when none is shown.
 */
#include "platform/ui/Image.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/overlays/ProgressHUD.h"
#include "platform/ui/controllers/ViewController.h"
#include "tests/support/NetFixture.h"

#include <QImage>

namespace {

using devserver::Answer;

// A screen passed as the target of requests, with the bundle image "X" of the toasts.
class WebHttpServiceTargetTest : public NetFixture {
protected:
    void SetUp() override {
        NetFixture::SetUp();
        savedResources = pf::bundle::resourcePath();
        const QString dir = QDir(pf::home::path()).filePath("bundle");
        QDir().mkpath(dir);
        QImage x(8, 8, QImage::Format_ARGB32);
        x.fill(Qt::red);
        ASSERT_TRUE(x.save(QDir(dir).filePath("X.png")));
        pf::bundle::setResourcePath(dir);
        // The image cache is cleared after the resource path changes, so X is loaded from the new
        // directory.
        pf::Image::clearCache();
        screen = std::make_shared<pf::ViewController>();
        // view() is called up front so the screen already has its view when a request looks for
        // it.
        screen->view();
    }
    void TearDown() override {
        screen.reset();
        pf::bundle::setResourcePath(savedResources);
        pf::Image::clearCache();
        NetFixture::TearDown();
    }

    pf::ProgressHUD* hud() const { return pf::ProgressHUD::HUDForView(screen->view()); }
    QString hudText() const { return hud() ? hud()->labelText() : QString(); }
    // The overlay shows a toast: the image "X" above the text.
    void expectToast(const QString& text) const {
        ASSERT_NE(hud(), nullptr);
        EXPECT_EQ(hud()->labelText(), text);
        EXPECT_EQ(hud()->mode(), pf::ProgressHUDMode::CustomView);
        // The custom view must be an ImageView whose image is the one named X from the fixture's
        // bundle.
        auto image = std::dynamic_pointer_cast<pf::ImageView>(hud()->customView());
        ASSERT_TRUE(image && image->image());
        EXPECT_EQ(image->image()->name(), "X");
    }

    QString savedResources;
    std::shared_ptr<pf::ViewController> screen;
};

TEST_F(WebHttpServiceTargetTest, TheLoadingOverlayGoesAwayOnEveryKindOfCompletion) {
    auto noFailure = WebHttpService::Failure();
    auto ignoreFailure = [](const pf::HttpResponse&, const pf::HttpError&) {};
    struct Case {
        const char* name;
        Answer answer;
        pf::Dictionary parameters;
        WebHttpService::Failure failure;
    };
    // Every completion kind must leave no overlay after one second. That includes uploads, which
    // use an image: key, and failures with or without a callback. The text is checked right after
    // the call because the overlay appears synchronously.
    const std::vector<Case> cases = {
        {"dictionary", Answer::json(R"({"a":1})"), {}, noFailure},
        {"array", Answer::json("[1]"), {}, noFailure},
        {"empty body", Answer::json(""), {}, noFailure},
        {"bare value", Answer::json("true"), {}, ignoreFailure},
        {"failure with a failure callback", Answer::json("", 500), {}, ignoreFailure},
        {"upload answered with an array", Answer::json("[1]"), {{"image:a", QByteArray("jpg")}}, noFailure},
        {"upload failed", Answer::json("", 500), {{"image:a", QByteArray("jpg")}}, ignoreFailure},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        server.clearRequests();
        server.answer("POST", "/api/x.jspx", c.answer);
        WebHttpService::postTarget(screen, "x.jspx", c.parameters, nullptr, false, {}, c.failure);
        EXPECT_EQ(hudText(), "正在加载...");
        ASSERT_TRUE(settle());
        // The overlay fades after completion; one second of simulated time is enough for it to be
        // gone.
        advance(1.0);
        EXPECT_EQ(hud(), nullptr);
    }
}

TEST_F(WebHttpServiceTargetTest, AFailureWithoutFailureCallbackToastsServerBusyForOneSecond) {
    server.answer("POST", "/api/x.jspx", Answer::text("<html>busy</html>", "text/html", 500));
    std::vector<pf::Value> got;
    WebHttpService::postTarget(screen, "x.jspx", {}, nullptr, false, [&](const pf::Value& v) { got.push_back(v); }, {});
    ASSERT_TRUE(settle());
    ASSERT_EQ(got.size(), 1u);
    EXPECT_EQ(got[0], pf::Value("<html>busy</html>"));
    advance(0.5);  // the loading overlay has faded out, the toast stays
    expectToast("服务器繁忙");
    // The toast lasts one more second, so 1.5 seconds after completion no overlay remains.
    advance(1.0);
    EXPECT_EQ(hud(), nullptr);
}

TEST_F(WebHttpServiceTargetTest, ABareValueAnswerFailsLikeAnyBodyThatIsNotJson) {
    for (const char* body : {"17", "true", "false", "null", R"("busy")"}) {
        SCOPED_TRACE(body);
        server.clearRequests();
        server.answer("POST", "/api/x.jspx", Answer::json(body));
        std::vector<pf::Value> got;
        auto success = [&](const pf::Value& v) { got.push_back(v); };

        // Without a failure callback: the raw text, then the toast.
        WebHttpService::postTarget(screen, "x.jspx", {}, nullptr, false, success, {});
        ASSERT_TRUE(settle());
        ASSERT_EQ(got.size(), 1u);
        // The bare value reaches success as its raw text: body 17 arrives as the string "17", not
        // as the number.
        EXPECT_EQ(got[0], pf::Value(QString::fromUtf8(body)));
        advance(0.5);
        expectToast("服务器繁忙");
        advance(1.0);
        EXPECT_EQ(hud(), nullptr);

        // With one: the raw text, then the failure callback, which hears that the body is not JSON.
        std::optional<pf::HttpError::Kind> failedWith;
        WebHttpService::postTarget(screen, "x.jspx", {}, nullptr, false, success,
                                   [&](const pf::HttpResponse&, const pf::HttpError& e) { failedWith = e.kind; });
        // This is the second request since clearRequests, hence the count of 2.
        ASSERT_TRUE(settle(2));
        EXPECT_EQ(got.size(), 2u);
        // Undecodable, not BadStatus: the status is 200, but the body is neither an object nor an
        // array.
        EXPECT_EQ(failedWith, pf::HttpError::Kind::Undecodable);
        advance(1.5);
        EXPECT_EQ(hud(), nullptr);
    }
}

TEST_F(WebHttpServiceTargetTest, WithoutNetworkTheScreenToastsAndNothingIsSent) {
    pf::Reachability::setForcedStatus(pf::Reachability::Status::NotReachable);
    bool called = false;
    WebHttpService::postTarget(screen, "x.jspx", {{"a", 1}}, nullptr, false, [&](const pf::Value&) { called = true; },
                               {});
    // The network toast is up synchronously, inside postTarget, with no loading overlay before it.
    expectToast("请检查你的网络");
    // The network toast is still shown at 0.9 seconds and gone by 1.4.
    advance(0.9);
    EXPECT_NE(hud(), nullptr);
    advance(0.5);
    EXPECT_EQ(hud(), nullptr);
    EXPECT_FALSE(called);
    EXPECT_TRUE(server.requests().empty());
}

TEST_F(WebHttpServiceTargetTest, TheGetShowsTheOverlayUntilItsAnswerEvenAnUndecodableOne) {
    server.answer("GET", "/search", Answer::text("<html>"));
    // A GET with a screen target also shows the loading overlay, and an HTML answer that fails to
    // decode still takes it down.
    WebHttpService::postAppleRequestWithUrl(origin() + "/search?", screen, {{"q", "湖"}}, {}, {});
    EXPECT_EQ(hudText(), "正在加载...");
    ASSERT_TRUE(settle());
    advance(1.0);
    EXPECT_EQ(hud(), nullptr);
}

TEST_F(WebHttpServiceTargetTest, AnAnswerAfterTheScreenIsGoneStillReachesTheCaller) {
    server.answer("POST", "/api/x.jspx", Answer::json(R"({"a":1})"));
    int calls = 0;
    WebHttpService::postTarget(screen, "x.jspx", {}, nullptr, false, [&](const pf::Value&) { ++calls; }, {});
    // Only a weak reference is kept, so expired() proves that the pending request does not keep
    // the screen alive.
    std::weak_ptr<pf::ViewController> gone = screen;
    screen.reset();
    ASSERT_TRUE(gone.expired());
    ASSERT_TRUE(settle());
    // The success callback still runs once, with no screen left to show an overlay on.
    EXPECT_EQ(calls, 1);
    screen = std::make_shared<pf::ViewController>();  // for TearDown
}

}  // namespace
