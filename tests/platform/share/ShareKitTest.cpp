// The sharing kit's sign-in against the devserver's stand-in: the consent page in a web view over
// the top screen, the code exchange, the user information, the kept authorisation and its
// cancelling, the failures, and the QQ client test.
#include "platform/share/AuthorizationFlow.h"
#include "platform/share/ShareKit.h"

#include "devserver/MemberServices.h"
#include "platform/ui/Screen.h"
#include "platform/ui/Window.h"
#include "platform/ui/controllers/NavigationController.h"
#include "tests/support/PageEngine.h"
#include "tests/support/ServerFixture.h"

#include <QUrlQuery>

#include <optional>

namespace {

using pf::ShareKit;
using Platform = pf::ShareKit::Platform;

// What the callback of getUserInfo reported. It is kept in an optional, so a callback that has not
// run yet differs from one that reported a failure.
struct Outcome {
    bool succeeded = false;
    ShareKit::UserInfo user;
    QString error;
};

class ShareKitTest : public lqtest::ServerFixture {
protected:
    void SetUp() override {
        ServerFixture::SetUp();
        ASSERT_TRUE(devserver::installMemberServices(server, "", &services));
        services.oauth->setUser("qq", {"qq-uid-1", "渠畔游客"});
        services.oauth->setUser("weibo", {"wb-uid-2", "岚渠小鹿"});
        // Web views now load through the test page engine, which lets a test read a page, follow
        // its links and see each navigation it was offered. TearDown clears the factory again.
        pf::WebView::setEngineFactory(lqtest::PageEngine::factory());
        pf::Screen::main().setFourInch(true);
        window = std::make_shared<pf::Window>(pf::Screen::main().bounds());
        window->setRootViewController(std::make_shared<pf::ViewController>());
        window->makeKeyAndVisible();
        ShareKit::reset();
        // The redirect address is on the devserver's origin. The foreign-answer case navigates to
        // this same address, so only its state can tell the answer apart.
        ShareKit::connectSinaWeibo("3000", "weibo-secret", origin() + "/weibo/callback");
        // The QQ case of the first test expects this id and this secret at the code exchange.
        ShareKit::connectQZone("100200", "qzone-secret");
        ShareKit::connectQQ("100200");
        // With the trailing slash, the kit's requests go to paths such as /share/qq/authorize and
        // /share/qq/token, which the tests count.
        ShareKit::setServiceAddress(origin() + "/share/");
    }
    void TearDown() override {
        // The kit is reset before the window and the engine factory go, the reverse of SetUp's
        // order.
        ShareKit::reset();
        window.reset();
        pf::WebView::setEngineFactory({});
        ServerFixture::TearDown();
    }

    QString origin() const { return QString::fromStdString(server.origin()); }

    // Asks for the user; the outcome arrives later.
    std::shared_ptr<std::optional<Outcome>> ask(Platform platform) {
        // Shared, because the callback can run after ask has returned. The lambda holds its own
        // copy of the pointer, so the holder lives until both sides are done with it.
        auto outcome = std::make_shared<std::optional<Outcome>>();
        ShareKit::getUserInfo(platform, [outcome](bool ok, const ShareKit::UserInfo& user, const QString& error) {
            *outcome = Outcome{ok, user, error};
        });
        return outcome;
    }

    // The consent page of the running sign-in, once it has loaded.
    lqtest::PageEngine* consentPage() {
        // currentAuthorization is null when no sign-in is running, for example when a kept
        // authorisation answered at once. Then there is no page to wait for.
        pf::AuthorizationFlow* flow = ShareKit::currentAuthorization();
        if (!flow || !flow->webView()) return nullptr;
        lqtest::PageEngine* page = lqtest::PageEngine::of(flow->webView());
        // waitFor gives false on a timeout. Callers assert a non-null page, so an unloaded page
        // fails the test there.
        if (!waitFor([&] { return page->loaded(); })) return nullptr;
        return page;
    }
    // Waits for the outcome, with the screen's transitions run out.
    bool finished(const std::shared_ptr<std::optional<Outcome>>& outcome) {
        // Waits for the callback and for the run loop to be idle. The outcome can come while the
        // consent screen is still being dismissed, and consentShown would then still be true.
        const bool done = waitFor([&] { return outcome->has_value() && pf::runloop::busyCount() == 0; });
        // One more step runs after the wait, but the wait's own result is returned, so a timeout
        // still fails the caller's assertion.
        advance(1);
        return done;
    }
    bool consentShown() const { return window->rootViewController()->presentedViewController() != nullptr; }
    size_t requestsTo(const std::string& path) const { return server.requestsTo(path).size(); }

    devserver::MemberServices services;
    std::shared_ptr<pf::Window> window;
};

TEST_F(ShareKitTest, AUserSignsInOnceOnTheConsentPageThenTheKeptAuthorisationAnswers) {
    struct Case {
        Platform platform;
        std::string folder;
        QString uid, nickname;
        const char* clientId;
        const char* secret;
    };
    // Both platforms go through the same four steps: sign in on the page, an answer from the kept
    // authorisation, the cancelling, and a new sign-in that is cancelled.
    const std::vector<Case> cases = {
        {Platform::QQ, "qq", "qq-uid-1", "渠畔游客", "100200", "qzone-secret"},
        {Platform::SinaWeibo, "weibo", "wb-uid-2", "岚渠小鹿", "3000", "weibo-secret"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.folder);
        auto first = ask(c.platform);
        lqtest::PageEngine* page = consentPage();
        ASSERT_NE(page, nullptr);
        // The page's engine goes with its view once the flow lets the view go: held here so that
        // what it was offered can be read after the flow has ended.
        const std::shared_ptr<pf::View> keep = ShareKit::currentAuthorization()->webView()->shared();
        EXPECT_TRUE(consentShown());
        EXPECT_TRUE(page->html().contains(c.nickname));
        // The page's address carries the query that the kit sent to the authorize path, including
        // the client id.
        const QUrlQuery sent(page->pageUrl());
        EXPECT_EQ(sent.queryItemValue("client_id"), c.clientId);
        ASSERT_TRUE(page->follow(*ShareKit::currentAuthorization()->webView(), "allow"));
        ASSERT_TRUE(finished(first));
        EXPECT_TRUE((*first)->succeeded) << (*first)->error.toStdString();
        EXPECT_EQ((*first)->user.uid, c.uid);
        EXPECT_EQ((*first)->user.nickname, c.nickname);
        EXPECT_FALSE(consentShown());
        EXPECT_TRUE(ShareKit::hasAuthorized(c.platform));
        // The redirect was taken by the kit, not loaded.
        EXPECT_FALSE(page->offered().back().second);
        // Exactly one code exchange per sign-in, sent as a form with the client id and the secret.
        const auto exchanges = server.requestsTo("/share/" + c.folder + "/token");
        ASSERT_EQ(exchanges.size(), 1u);
        EXPECT_EQ(exchanges[0].formValue("client_id"), c.clientId);
        EXPECT_EQ(exchanges[0].formValue("client_secret"), c.secret);

        // The kept authorisation answers without a screen: the authorize count below stays at 1.
        auto second = ask(c.platform);
        ASSERT_TRUE(finished(second));
        EXPECT_TRUE((*second)->succeeded);
        EXPECT_EQ((*second)->user.uid, c.uid);
        EXPECT_EQ(requestsTo("/share/" + c.folder + "/authorize"), 1u);

        // Forgetting the authorisation sends the next ask back to the consent page, so the
        // authorize count rises to 2.
        ShareKit::cancelAuthorization(c.platform);
        EXPECT_FALSE(ShareKit::hasAuthorized(c.platform));
        auto third = ask(c.platform);
        ASSERT_NE(consentPage(), nullptr);
        EXPECT_EQ(requestsTo("/share/" + c.folder + "/authorize"), 2u);
        // Ends the third sign-in, so no flow is left running when the next platform's case starts.
        ShareKit::currentAuthorization()->cancel();
        ASSERT_TRUE(finished(third));
    }
    // The secrets went into the exchanges above, but no captured log line may contain the word.
    for (const QString& line : pf::logging::captured()) {
        EXPECT_FALSE(line.contains("secret")) << line.toStdString();
    }
}

TEST_F(ShareKitTest, ARefusedCancelledOrForeignAnswerFailsAndKeepsNoAuthorisation) {
    struct Case {
        const char* name;
        std::function<void(lqtest::PageEngine&, pf::WebView&)> act;
        QString error;
    };
    // Three ways a weibo sign-in ends without success, each with the exact error text the callback
    // must get.
    const std::vector<Case> cases = {
        {"refused on the page", [](lqtest::PageEngine& p, pf::WebView& v) { p.follow(v, "deny"); }, "access_denied"},
        {"the cancel item",
         [](lqtest::PageEngine&, pf::WebView&) {
             // Reaches the button a user would tap: the flow's screen is a navigation controller,
             // and its top controller's left bar item cancels.
             auto* stack = dynamic_cast<pf::NavigationController*>(ShareKit::currentAuthorization()->screen());
             stack->topViewController()->navigationItem()->leftBarButtonItem()->trigger();
         },
         "cancelled"},
        {"an answer of another sign-in",
         [this](lqtest::PageEngine& p, pf::WebView& v) {
             // The address matches the registered redirect, but its state is not this flow's, so
             // the answer is rejected.
             p.navigate(v, QUrl(origin() + "/weibo/callback?code=stolen&state=other"));
         },
         "the answer does not belong to this sign-in"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto outcome = ask(Platform::SinaWeibo);
        lqtest::PageEngine* page = consentPage();
        ASSERT_NE(page, nullptr);
        c.act(*page, *ShareKit::currentAuthorization()->webView());
        ASSERT_TRUE(finished(outcome));
        EXPECT_FALSE((*outcome)->succeeded);
        EXPECT_EQ((*outcome)->error, c.error);
        EXPECT_FALSE(consentShown());
        EXPECT_FALSE(ShareKit::hasAuthorized(Platform::SinaWeibo));
        // After each failure no flow is left running, so the next case's ask opens a fresh consent
        // page.
        EXPECT_EQ(ShareKit::currentAuthorization(), nullptr);
    }
    // None of the three failures got as far as a code exchange.
    EXPECT_EQ(requestsTo("/share/weibo/token"), 0u);
}

TEST_F(ShareKitTest, PlatformsWithoutSignInFailAtOnceWithoutAScreen) {
    ShareKit::connectWeChat("wx1", "wechat-secret");
    auto wechat = ask(Platform::WeChat);
    // The callback is always deferred, even for a platform that fails at once.
    EXPECT_FALSE(wechat->has_value());  // never inside the call
    ASSERT_TRUE(finished(wechat));
    EXPECT_FALSE((*wechat)->succeeded);

    // After the reset only the service address is set; QQ is not connected. The ask fails without
    // a screen, and neither ask sent the server anything.
    ShareKit::reset();
    ShareKit::setServiceAddress(origin() + "/share/");
    auto unregistered = ask(Platform::QQ);
    ASSERT_TRUE(finished(unregistered));
    EXPECT_FALSE((*unregistered)->succeeded);
    EXPECT_FALSE(consentShown());
    EXPECT_TRUE(server.requests().empty());
}

TEST_F(ShareKitTest, TheQQClientCanBeUsedWhenRegisteredWithItsLibraryAndInstalled) {
    // True after SetUp. Setting the client as not installed is enough to make it false.
    EXPECT_TRUE(ShareKit::isQQApiAvailable());
    ShareKit::setQQClientInstalled(false);
    EXPECT_FALSE(ShareKit::isQQApiAvailable());
    // Connecting QZone alone, even with the same id, does not make the QQ API available.
    ShareKit::reset();
    ShareKit::connectQZone("100200", "qzone-secret");
    EXPECT_FALSE(ShareKit::isQQApiAvailable());
}

TEST(AuthorizationFlowTest, TheRedirectAddressIsMatchedBySchemeHostPortAndPath) {
    const QUrl redirect("http://127.0.0.1:8790/");
    struct Case {
        const char* url;
        bool matches;
    };
    // The query is ignored, the scheme's case does not matter, and an empty path counts as "/".
    // The port, the scheme, the path and the host as written must all match, so localhost is not
    // 127.0.0.1.
    const std::vector<Case> cases = {
        {"http://127.0.0.1:8790/?code=1&state=2", true},
        {"http://127.0.0.1:8790?code=1", true},
        {"HTTP://127.0.0.1:8790/", true},
        {"http://127.0.0.1:8791/?code=1", false},
        {"https://127.0.0.1:8790/?code=1", false},
        {"http://127.0.0.1:8790/share/qq/authorize", false},
        {"http://localhost:8790/", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.url);
        EXPECT_EQ(pf::AuthorizationFlow::isRedirect(QUrl(c.url), redirect), c.matches);
    }
    // A custom scheme is matched by the same rules.
    EXPECT_TRUE(pf::AuthorizationFlow::isRedirect(QUrl("tencent100200://auth?code=1"), QUrl("tencent100200://auth")));
}

}  // namespace
