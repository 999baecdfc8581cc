/*
 * Tests five request cores against the fixture's server: WebHttpService, HttpTool, BaseService by
 * relative path and by whole address, and HttpRequest. Each Core entry wraps one core's postTarget
 * behind a common signature and names the base path its requests arrive under. A test answers the
 * same path under every base and sends through one core, then waits for the requests with settle.
 * It then checks the recorded request, what reached the success or failure callback, and the
 * progress overlay on a test screen. hudText reads that overlay while advance moves time forward.
 */
#include "platform/foundation/Json.h"
#include "platform/ui/overlays/ProgressHUD.h"
#include "platform/ui/controllers/ViewController.h"
#include "src/net/BaseService.h"
#include "src/net/HttpRequest.h"
#include "src/net/HttpTool.h"
#include "src/store/DomainClass.h"
#include "tests/src/net/ServiceFixture.h"

namespace {

using devserver::Answer;
using Pairs = std::vector<std::pair<std::string, std::string>>;
using Target = WebHttpService::Target;

// One request core: how to send a path through it, and where the path arrives.
struct Core {
    const char* name;
    std::function<void(const QString& origin, const Target&, const QString& path, const pf::Dictionary&,
                       WebHttpService::Success, WebHttpService::Failure)>
        send;
    // The path prefix that this core's requests reach on the server. answerEverywhere and the path
    // checks join it with the relative path given to send.
    std::string base;
};

// Built once, on first use. Tests that walk every core follow this order.
const std::vector<Core>& cores() {
    static const std::vector<Core> all = {
        {"WebHttpService",
         [](const QString&, const Target& t, const QString& path, const pf::Dictionary& p, auto s, auto f) {
             WebHttpService::postTarget(t, path, p, nullptr, false, s, f);
         },
         "/api/"},
        {"HttpTool",
         [](const QString& origin, const Target& t, const QString& path, const pf::Dictionary& p, auto s, auto f) {
             // HttpTool and the whole-address form take a full URL, so the lambda builds origin +
             // "/whole/" + path itself. That is why their base is "/whole/".
             HttpTool::postTarget(t, origin + "/whole/" + path, p, nullptr, false, s, f);
         },
         "/whole/"},
        {"BaseService",
         [](const QString&, const Target& t, const QString& path, const pf::Dictionary& p, auto s, auto f) {
             BaseService::postTarget(t, path, p, nullptr, false, s, f);
         },
         "/kavrent/api/v1/"},
        {"BaseService whole address",
         [](const QString& origin, const Target& t, const QString& path, const pf::Dictionary& p, auto s, auto f) {
             BaseService::postTargetWithWholeUrl(t, origin + "/whole/" + path, p, nullptr, false, s, f);
         },
         "/whole/"},
        {"HttpRequest",
         [](const QString&, const Target& t, const QString& path, const pf::Dictionary& p, auto s, auto f) {
             HttpRequest::postTarget(t, path, p, nullptr, false, s, f);
         },
         "/kavrent/temp/"},
    };
    return all;
}

// An unknown name throws, so a mistyped core name fails the test instead of sending nothing.
const Core& core(const std::string& name) {
    for (const Core& c : cores()) {
        if (c.name == name) return c;
    }
    throw std::invalid_argument(name);
}

// Renders an answer as JSON text, or as "nothing" for a nothing value. Raw text handed on as a
// string therefore shows in quotes: the bare answer 17 shows as "17" in quotes.
std::string shown(const pf::Value& v) { return v.isNothing() ? "nothing" : pf::json::encode(v).toStdString(); }

class RequestPathsTest : public ServiceFixture {
protected:
    void SetUp() override {
        ServiceFixture::SetUp();
        screen = std::make_shared<pf::ViewController>();
        screen->view();
    }
    void TearDown() override {
        screen.reset();
        ServiceFixture::TearDown();
    }

    // Registers the same answer under every core's base, so whichever core a case sends through
    // finds a prepared answer.
    void answerEverywhere(const std::string& path, const Answer& answer) {
        for (const Core& c : cores()) server.answer("POST", c.base + path, answer);
    }
    // Gives an empty string when the view has no overlay, so "" means the overlay has gone.
    QString hudText() const {
        auto* hud = pf::ProgressHUD::HUDForView(screen->view());
        return hud ? hud->labelText() : QString();
    }

    std::shared_ptr<pf::ViewController> screen;
};

TEST_F(RequestPathsTest, EachCoreHandsOnTheAnswerKindsItAccepts) {
    struct Kind {
        const char* name;
        Answer answer;
    };
    // Only WebHttpService hands on every kind: the HTML page, the parenthesised text and the bare
    // 17 reach it as raw strings. HttpTool and both BaseService forms take only a JSON dictionary.
    // HttpRequest takes dictionaries and arrays, including a dictionary sent as text/plain but not
    // one sent as application/javascript.
    const std::vector<Kind> kinds = {
        {"dictionary", Answer::json(R"({"a":1})")},
        {"array", Answer::json("[1]")},
        {"server error page", Answer::text("<html>忙</html>", "text/html", 500)},
        {"dictionary as text/plain", Answer::text(R"({"a":1})", "text/plain")},
        {"dictionary as application/javascript", Answer::text(R"({"a":1})", "application/javascript")},
        {"wrapped in parentheses", Answer::text(R"(({"a":1}))")},
        {"bare value", Answer::json("17")},
    };
    // What the success callback received, per kind in the order above ("-": no call).
    const std::vector<std::pair<std::string, std::vector<std::string>>> expected = {
        {"WebHttpService",
         {R"({"a":1})", "[1]", R"("<html>忙</html>")", R"({"a":1})", R"({"a":1})", R"x("({\"a\":1})")x",
          R"("17")"}},
        {"HttpTool", {R"({"a":1})", "-", "-", "-", "-", "-", "-"}},
        {"BaseService", {R"({"a":1})", "-", "-", "-", "-", "-", "-"}},
        {"BaseService whole address", {R"({"a":1})", "-", "-", "-", "-", "-", "-"}},
        {"HttpRequest", {R"({"a":1})", "[1]", "-", R"({"a":1})", "-", "-", "-"}},
    };
    for (const auto& [name, outcomes] : expected) {
        for (size_t k = 0; k < kinds.size(); ++k) {
            SCOPED_TRACE(name + " / " + kinds[k].name);
            server.clearRequests();
            answerEverywhere("x.jspx", kinds[k].answer);
            std::vector<std::string> got;
            // A null target means no screen gets an overlay. The empty failure callback leaves
            // each core to its own failure handling.
            core(name).send(origin(), nullptr, "x.jspx", {{"id", 7}},
                            [&](const pf::Value& v) { got.push_back(shown(v)); }, {});
            ASSERT_TRUE(settle());
            const auto sent = server.requests();
            ASSERT_EQ(sent.size(), 1u);
            EXPECT_EQ(sent[0].path, core(name).base + "x.jspx");
            // The integer 7 arrives as the form field "7". Every core also sends Cache-Control:
            // no-cache.
            EXPECT_EQ(sent[0].form, (Pairs{{"id", "7"}}));
            EXPECT_EQ(sent[0].header("Cache-Control"), "no-cache");
            const std::vector<std::string> want =
                outcomes[k] == "-" ? std::vector<std::string>{} : std::vector<std::string>{outcomes[k]};
            EXPECT_EQ(got, want);
        }
    }
}

// BaseService and HttpRequest each post to their bare base when the path is empty, with the
// trailing slash kept. settle(2) waits for both requests.
TEST_F(RequestPathsTest, TheOtherBasesAreJoinedEvenWithAnEmptyPath) {
    server.answer("POST", "/kavrent/api/v1/", Answer::json("{}"));
    server.answer("POST", "/kavrent/temp/", Answer::json("{}"));
    BaseService::postWithUrl("", {}, {});
    HttpRequest::postWithUrl("", {}, {});
    ASSERT_TRUE(settle(2));
    ASSERT_EQ(server.requestsTo("/kavrent/api/v1/").size(), 1u);
    ASSERT_EQ(server.requestsTo("/kavrent/temp/").size(), 1u);
}

// A key such as "image:a" holding bytes turns the post into an upload with one file named after
// the key. Every core then hands on only the "data" value of the success answer, here "ok".
TEST_F(RequestPathsTest, AnImageKeyMakesEveryCoreUpload) {
    answerEverywhere("up.jspx", Answer::json(R"({"result":"success","data":"ok"})"));
    for (const Core& c : cores()) {
        SCOPED_TRACE(c.name);
        server.clearRequests();
        std::vector<std::string> got;
        c.send(origin(), nullptr, "up.jspx", {{"image:a", QByteArray("jpg")}},
               [&](const pf::Value& v) { got.push_back(shown(v)); }, {});
        ASSERT_TRUE(settle());
        const auto sent = server.requests();
        ASSERT_EQ(sent.size(), 1u);
        ASSERT_EQ(sent[0].files.size(), 1u);
        EXPECT_EQ(sent[0].files[0].name, "image:a");
        EXPECT_EQ(got, std::vector<std::string>{R"("ok")"});
    }
}

// Both an HTML 500 page and a bare JSON true count as failures for these four cores. The recorded
// failure carries the HTTP status, 500 or 200.
TEST_F(RequestPathsTest, TheOtherCoresGiveNoRawTextButHideTheOverlayAndReportTheFailure) {
    struct Case {
        const char* name;
        Answer answer;
        std::string failure;
    };
    std::vector<Case> cases;
    for (const char* name : {"HttpTool", "BaseService", "BaseService whole address", "HttpRequest"}) {
        cases.push_back({name, Answer::text("<html>busy</html>", "text/html", 500), "failure 500"});
        // A bare value is not JSON to a post.
        cases.push_back({name, Answer::json("true"), "failure 200"});
    }
    for (const Case& c : cases) {
        const std::string name = c.name;
        SCOPED_TRACE(name + " / " + c.failure);
        server.clearRequests();
        answerEverywhere("x.jspx", c.answer);
        std::vector<std::string> calls;
        auto success = [&](const pf::Value& v) { calls.push_back("success " + shown(v)); };

        // Without a failure callback the screen is told that the server is busy.
        core(name).send(origin(), screen, "x.jspx", {}, success, {});
        // The loading text shows as soon as the request is sent, before any answer.
        EXPECT_EQ(hudText(), "正在加载...");
        ASSERT_TRUE(settle());
        // Half a second after the answer, the busy text has replaced the loading text. A further
        // second later the overlay is gone.
        advance(0.5);
        EXPECT_EQ(hudText(), "服务器繁忙");
        advance(1.0);
        EXPECT_EQ(hudText(), "");

        // With one, it is called after the overlay has gone.
        core(name).send(origin(), screen, "x.jspx", {}, success,
                        [&](const pf::HttpResponse& response, const pf::HttpError&) {
                            calls.push_back("failure " + std::to_string(response.statusCode));
                        });
        // The count is 2 because the server's request list was not cleared after the first send of
        // this case.
        ASSERT_TRUE(settle(2));
        advance(1.0);
        EXPECT_EQ(hudText(), "");
        // calls holds only the failure, so the first send, made without a failure callback, called
        // nothing.
        EXPECT_EQ(calls, std::vector<std::string>{c.failure});
    }
}

// An array from HttpTool or BaseService, or an empty body from HttpRequest, is dropped without a
// call. The overlay is still hidden within a second.
TEST_F(RequestPathsTest, TheOverlayGoesAwayAlsoWhenTheAnswerIsDropped) {
    struct Case {
        const char* core;
        Answer answer;
    };
    for (const Case& c : {Case{"HttpTool", Answer::json("[1]")}, Case{"BaseService", Answer::json("[1]")},
                          Case{"HttpRequest", Answer::json("")}}) {
        SCOPED_TRACE(c.core);
        server.clearRequests();
        answerEverywhere("x.jspx", c.answer);
        bool called = false;
        core(c.core).send(origin(), screen, "x.jspx", {}, [&](const pf::Value&) { called = true; }, {});
        EXPECT_EQ(hudText(), "正在加载...");
        ASSERT_TRUE(settle());
        advance(1.0);
        EXPECT_EQ(hudText(), "");
        EXPECT_FALSE(called);
    }
}

// With the network forced unreachable, each core shows the no-network text at once and never calls
// back, even two seconds later. The server records no request at all.
TEST_F(RequestPathsTest, WithoutNetworkNoCoreSendsAndTheScreenIsTold) {
    pf::Reachability::setForcedStatus(pf::Reachability::Status::NotReachable);
    for (const Core& c : cores()) {
        SCOPED_TRACE(c.name);
        bool called = false;
        c.send(origin(), screen, "x.jspx", {{"a", 1}}, [&](const pf::Value&) { called = true; }, {});
        EXPECT_EQ(hudText(), "请检查你的网络");
        advance(2.0);
        EXPECT_FALSE(called);
    }
    EXPECT_TRUE(server.requests().empty());
}

// Three cores are sent with the signature parameter, and BaseService once more without it. Each of
// the four requests logs one line containing "RELEASE", and no log line contains the signature
// value.
TEST_F(RequestPathsTest, TheOtherCoresLogReleaseAndNeverTheirParameters) {
    answerEverywhere("x.jspx", Answer::json("{}"));
    for (const char* name : {"HttpTool", "BaseService", "HttpRequest"}) {
        core(name).send(origin(), nullptr, "x.jspx", {{"signature", kSignature}}, {}, {});
    }
    core("BaseService").send(origin(), nullptr, "x.jspx", {}, {}, {});
    ASSERT_TRUE(settle(4));
    EXPECT_EQ(pf::logging::captured().filter("RELEASE").size(), 4);
    EXPECT_TRUE(pf::logging::captured().filter(kSignature).isEmpty());
}

// Every case meets the same 500 HTML answer. A case shows the loading overlay only when the
// overload hands on the target, and the failure callback runs only when the overload hands it on.
TEST_F(RequestPathsTest, BaseServiceShortFormsHandOnOnlyWhatTheySay) {
    server.answer("POST", "/kavrent/api/v1/x.action", Answer::text("<html>busy</html>", "text/html", 500));
    const DomainClass* area = DomainClass::named("Area");
    struct Case {
        const char* name;
        std::function<void(const Target&, WebHttpService::Failure)> call;
        bool overlay;
        bool failureCalled;
    };
    const std::vector<Case> cases = {
        {"target", [](const Target& t, auto) { BaseService::postTarget(t, "x.action", {}, {}); }, true, false},
        {"target and result class",
         [area](const Target& t, auto) { BaseService::postTarget(t, "x.action", {}, area, {}); }, true, false},
        {"target not handed on",
         [area](const Target& t, auto) { BaseService::postTarget(t, "x.action", {}, area, true, {}); }, false, false},
        {"result class and failure",
         [area](const Target&, auto f) { BaseService::postWithUrl("x.action", {}, area, {}, f); }, false, true},
        {"failure not handed on",
         [](const Target&, auto f) { BaseService::postWithUrl("x.action", {}, {}, f); }, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        server.clearRequests();
        bool failed = false;
        c.call(screen, [&](const pf::HttpResponse&, const pf::HttpError&) { failed = true; });
        EXPECT_EQ(hudText() == "正在加载...", c.overlay);
        ASSERT_TRUE(settle());
        advance(2.0);
        EXPECT_EQ(failed, c.failureCalled);
    }
}

// postWithUrlBody sends neither form fields nor a body, even though a dictionary is passed. Only a
// dictionary sent as text/plain reaches the success callback. A text/plain array, a JSON
// dictionary and a 500 answer each reach the failure callback.
TEST_F(RequestPathsTest, BaseServiceBodyPostSendsNoFieldsAndTakesPlainTextDictionaries) {
    struct Case {
        const char* name;
        Answer answer;
        std::vector<std::string> got;
    };
    const std::vector<Case> cases = {
        {"plain text dictionary", Answer::text(R"({"ok":1})", "text/plain"), {R"({"ok":1})"}},
        // What does not reach the success callback reaches the failure callback, when one is given.
        {"plain text array", Answer::text("[1]", "text/plain"), {"failure"}},
        {"json dictionary", Answer::json(R"({"ok":1})"), {"failure"}},
        {"failure", Answer::text(R"({"ok":1})", "text/plain", 500), {"failure"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        server.clearRequests();
        server.answer("POST", "/feedback", c.answer);
        std::vector<std::string> got;
        BaseService::postWithUrlBody(origin() + "/feedback", pf::Dictionary{{"text", "body"}},
                                     [&](const pf::Value& v) { got.push_back(shown(v)); },
                                     [&](const pf::HttpResponse&, const pf::HttpError&) { got.push_back("failure"); });
        ASSERT_TRUE(settle());
        const auto sent = server.requests();
        ASSERT_EQ(sent.size(), 1u);
        EXPECT_TRUE(sent[0].form.empty());
        EXPECT_TRUE(sent[0].body.empty());
        EXPECT_EQ(got, c.got);
    }
}

}  // namespace
