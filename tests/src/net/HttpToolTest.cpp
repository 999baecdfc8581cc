/*
 * Tests the HttpTool request helpers against the local dev server: how parameters reach the query,
 * which answers get decoded and passed to the success callback, what happens without a network,
 * the loading overlay on a target screen, and the string cleanup helpers. Each test sets an answer
 * on the server, fires a request, waits with settle() for it to finish, and then checks both the
 * recorded requests and the values collected by Answers. The looped tests clear the recorded
 * requests first, so each case sees exactly one request of its own.
 */
#include "platform/foundation/Json.h"
#include "platform/ui/overlays/ProgressHUD.h"
#include "platform/ui/controllers/ViewController.h"
#include "src/net/HttpTool.h"
#include "tests/src/net/ServiceFixture.h"

namespace {

using devserver::Answer;
using Pairs = std::vector<std::pair<std::string, std::string>>;

class HttpToolTest : public ServiceFixture {};

TEST_F(HttpToolTest, TheBusLookUpSendsEachPairAsAnEscapedQueryComponent) {
    server.answer("GET", "/bus/lines", Answer::json(R"({"error_code":0,"result":[]})"));
    Answers got;
    HttpTool::requestAppleWithUrl(origin() + "/bus/lines", nullptr,
                                  {{"key", "0123abcd"}, {"city", "岚渠"}, {"q", "1路&2路 快线=东"}}, got.success(), {});
    ASSERT_TRUE(settle());
    const auto sent = server.requests();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].method, "GET");
    EXPECT_EQ(sent[0].path, "/bus/lines");
    // The server decodes the query before comparing it. The last value arrives whole, with its
    // '&', '=' and space intact, which shows each pair was escaped as one query component and not
    // joined raw.
    EXPECT_EQ(sent[0].query, (Pairs{{"key", "0123abcd"}, {"city", "岚渠"}, {"q", "1路&2路 快线=东"}}));
    ASSERT_EQ(got.values.size(), 1u);
    EXPECT_EQ(got.values[0]["error_code"], pf::Value(0));
}

TEST_F(HttpToolTest, ThePublicGetWithoutParametersSendsNoQuery) {
    server.answer("GET", "/weather", Answer::json("{}"));
    HttpTool::weatherPostWithUrl(origin() + "/weather", {}, {});
    ASSERT_TRUE(settle());
    const auto sent = server.requests();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].path, "/weather");
    EXPECT_TRUE(sent[0].query.empty());
}

TEST_F(HttpToolTest, ThePublicGetHandsOnEveryDecodedValueAndDropsTheRestSilently) {
    struct Case {
        const char* name;
        Answer answer;
        // A case with no expected value wants no success call; the loop then checks that the
        // failure callback ran instead.
        std::optional<pf::Value> expected;  // no value: no call
    };
    const std::vector<Case> cases = {
        {"object with an error code", Answer::json(R"({"error_code":10})", 400), pf::Dictionary{{"error_code", 10}}},
        {"bare number of any type", Answer::text("42", "image/png"), pf::Value(42)},
        {"array", Answer::json(R"(["岚"])"), pf::Array{"岚"}},
        {"html", Answer::text("<html></html>"), std::nullopt},
        {"wrapped", Answer::text(R"(({"a":1}))"), std::nullopt},
        {"empty", Answer::json(""), std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        server.clearRequests();
        pf::logging::clearCaptured();
        server.answer("GET", "/weather", c.answer);
        Answers got;
        bool failed = false;
        HttpTool::requestAppleWithUrl(origin() + "/weather", nullptr, {{"city", "岚渠"}}, got.success(),
                                      [&](const pf::HttpResponse&, const pf::HttpError&) { failed = true; });
        ASSERT_TRUE(settle());
        // Extra run loop events are processed after settle() so callbacks posted to the main loop
        // run before `failed` is read.
        pf::runloop::processEvents();
        // A caller that gave a failure callback is told of what did not decode.
        EXPECT_EQ(failed, !c.expected.has_value());
        // Nothing is logged in any case, whether the body decoded or was dropped.
        EXPECT_TRUE(pf::logging::captured().isEmpty());
        if (c.expected) {
            ASSERT_EQ(got.values.size(), 1u);
            EXPECT_EQ(got.values[0], *c.expected);
        } else {
            EXPECT_TRUE(got.values.empty());
        }
    }
}

TEST_F(HttpToolTest, ThePublicGetWithoutNetworkSendsNothingAndTellsNoOne) {
    // With the network forced unreachable, the request never starts. There is no overlay, the run
    // loop is not busy, and even after 60 advanced seconds nothing was sent or called back.
    pf::Reachability::setForcedStatus(pf::Reachability::Status::NotReachable);
    auto screen = std::make_shared<pf::ViewController>();
    Answers got;
    HttpTool::requestAppleWithUrl(origin() + "/bus", screen, {{"q", 1}}, got.success(), {});
    EXPECT_EQ(pf::ProgressHUD::HUDForView(screen->view()), nullptr);
    EXPECT_EQ(pf::runloop::busyCount(), 0);
    advance(60);
    EXPECT_TRUE(got.values.empty());
    EXPECT_TRUE(server.requests().empty());
}

TEST_F(HttpToolTest, ThePublicGetShowsTheOverlayOnATargetUntilTheAnswer) {
    server.answer("GET", "/bus", Answer::text("<html>"));
    auto screen = std::make_shared<pf::ViewController>();
    HttpTool::requestAppleWithUrl(origin() + "/bus", screen, {{"q", 1}}, {}, {});
    auto* hud = pf::ProgressHUD::HUDForView(screen->view());
    ASSERT_NE(hud, nullptr);
    EXPECT_EQ(hud->labelText(), "正在加载...");
    ASSERT_TRUE(settle());
    // The answer "<html>" does not decode. The extra second gives the overlay time to hide, so it
    // goes away even when the body fails to decode.
    advance(1.0);
    EXPECT_EQ(pf::ProgressHUD::HUDForView(screen->view()), nullptr);
}

TEST_F(HttpToolTest, LoadWebStringRemovesBreaksAndPlaceholders) {
    struct Case {
        QString in;
        QString out;
    };
    // Newlines are removed before the other patterns are matched. That is why "<br \n/>" becomes
    // "<br />" and is then removed, and why "占\n位" becomes "占位" and then "". Only the exact "<br
    // />" is removed; "<br/>" and "<BR />" stay.
    for (const Case& c : {Case{"a\nb", "ab"}, Case{"一<br />二<br />", "一二"}, Case{"<br \n/>x", "x"},
                          Case{"占位<p>岚渠</p>占位", "<p>岚渠</p>"}, Case{"<br/><BR />", "<br/><BR />"},
                          Case{"占\n位", ""}, Case{"", ""}}) {
        EXPECT_EQ(HttpTool::loadWebString(c.in), c.out) << c.in.toStdString();
    }
    // JSONString hands back a parenthesised answer unchanged.
    EXPECT_EQ(HttpTool::JSONString("({\"a\":1})"), "({\"a\":1})");
}

TEST_F(HttpToolTest, ThePlainGetsAcceptTheirOwnTypesAndOnlyTheSecondIgnoresCaches) {
    struct Case {
        const char* name;
        bool withParams;
        Answer answer;
        std::vector<pf::Value> got;
    };
    // Without parameters, text/html bodies are decoded and application/json is refused. With
    // parameters, json and html are decoded, but text/plain and a 500 give no call.
    const std::vector<Case> cases = {
        {"html", false, Answer::text(R"({"a":1})", "text/html"), {pf::Dictionary{{"a", 1}}}},
        {"json refused", false, Answer::json(R"({"a":1})"), {}},
        {"bare value", false, Answer::text("7", "text/html"), {pf::Value(7)}},
        {"not json", false, Answer::text("<html>"), {}},
        {"with params: json", true, Answer::json(R"({"result":[1]})"), {pf::Dictionary{{"result", pf::Array{1}}}}},
        {"with params: html", true, Answer::text("[1]", "text/html"), {pf::Array{1}}},
        {"with params: plain refused", true, Answer::text("[1]", "text/plain"), {}},
        {"with params: failure", true, Answer::json("{}", 500), {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        server.clearRequests();
        server.answer("GET", "/trains", c.answer);
        Answers got;
        if (c.withParams) {
            HttpTool::postWithUrlWithParams(origin() + "/trains", {{"start", "岚渠"}, {"date", "2014-05-01"}},
                                            got.success());
        } else {
            HttpTool::postWithUrl(origin() + "/trains", got.success());
        }
        ASSERT_TRUE(settle());
        EXPECT_EQ(got.values, c.got);
        const auto sent = server.requests();
        ASSERT_EQ(sent.size(), 1u);
        EXPECT_EQ(sent[0].method, "GET");
        if (c.withParams) {
            EXPECT_EQ(sent[0].query, (Pairs{{"start", "岚渠"}, {"date", "2014-05-01"}}));
            // Only the variant with parameters sends "Cache-Control: no-cache". The one without
            // sends no such header, which reads back as empty.
            EXPECT_EQ(sent[0].header("Cache-Control"), "no-cache");
        } else {
            EXPECT_TRUE(sent[0].query.empty());
            EXPECT_EQ(sent[0].header("Cache-Control"), "");
        }
    }
}

}  // namespace
