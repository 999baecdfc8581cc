/*
 * Checks postAppleRequestWithUrl, which despite its name sends a GET with the parameters appended
 * to the address as a query. Any decoded JSON value reaches the success callback. A body that does
 * not decode is logged once as a JSON parse error and goes to the failure callback when one is
 * given. The GET is sent even when reachability is forced off. A truncated body reaches no success
 * callback, neither here nor through HttpTool::requestAppleWithUrl.
 */
#include "src/net/HttpTool.h"
#include "tests/support/NetFixture.h"

#include <functional>
#include <string>
#include <vector>

namespace {

using devserver::Answer;
using Pairs = std::vector<std::pair<std::string, std::string>>;

class WebHttpServiceGetTest : public NetFixture {};

TEST_F(WebHttpServiceGetTest, EachKeyAndValueArrivesAsSent) {
    server.answer("GET", "/search", Answer::json("{}"));
    struct Case {
        const char* name;
        pf::Dictionary parameters;
        Pairs arrived;
    };
    // The server decodes the query and must see exactly the keys and values given. Delimiters,
    // non-ASCII text and blanks therefore have to be percent-encoded once, and %E5%B2 must arrive
    // as those six characters rather than be taken as already encoded.
    const std::vector<Case> cases = {
        {"plain", {{"q", "lake"}, {"page", 2}}, {{"q", "lake"}, {"page", "2"}}},
        {"chinese and blanks", {{"关键字", "岚渠 古镇"}}, {{"关键字", "岚渠 古镇"}}},
        {"delimiters in values", {{"q", "a&b=c#d+e%f"}, {"k&=", "?/"}}, {{"q", "a&b=c#d+e%f"}, {"k&=", "?/"}}},
        {"an escape that looks encoded", {{"q", "%E5%B2"}}, {{"q", "%E5%B2"}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        server.clearRequests();
        // The address ends in '?' and the query follows it; the server still sees the path
        // /search, so no separator leaks into the path.
        WebHttpService::postAppleRequestWithUrl(origin() + "/search?", nullptr, c.parameters, {}, {});
        ASSERT_TRUE(settle());
        const auto sent = server.requests();
        ASSERT_EQ(sent.size(), 1u);
        EXPECT_EQ(sent[0].method, "GET");
        EXPECT_EQ(sent[0].path, "/search");
        EXPECT_EQ(sent[0].query, c.arrived);
    }
}

TEST_F(WebHttpServiceGetTest, WithoutParametersNoQueryIsSent) {
    server.answer("GET", "/search", Answer::json("{}"));
    // No '?' and no parameters, so nothing at all is appended to the address.
    WebHttpService::postAppleRequestWithUrl(origin() + "/search", nullptr, {}, {}, {});
    ASSERT_TRUE(settle());
    const auto sent = server.requests();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].path, "/search");
    EXPECT_TRUE(sent[0].query.empty());
}

TEST_F(WebHttpServiceGetTest, AnyDecodedValueIsHandedOnAndAnUndecodableAnswerIsLogged) {
    struct Case {
        const char* name;
        Answer answer;
        std::optional<pf::Value> expected;  // no value: no call, a parse error logged
    };
    // This GET decodes a bare number and ignores both content type and status, so a 400 JSON
    // object or an array sent as image/png still reaches success. HTML, an empty body, and JSON
    // wrapped in parentheses do not decode.
    const std::vector<Case> cases = {
        {"bare number", Answer::text("42", "text/plain"), pf::Value(42)},
        {"object with an error code", Answer::json(R"({"error_code":10})", 400), pf::Dictionary{{"error_code", 10}}},
        {"array of any type", Answer::text(R"(["岚"])", "image/png"), pf::Array{"岚"}},
        {"html", Answer::text("<html></html>"), std::nullopt},
        {"empty", Answer::json(""), std::nullopt},
        {"wrapped", Answer::text(R"(({"a":1}))"), std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        server.clearRequests();
        pf::logging::clearCaptured();
        server.answer("GET", "/bus", c.answer);
        std::vector<pf::Value> got;
        bool failureCalled = false;
        WebHttpService::postAppleRequestWithUrl(
            origin() + "/bus?", nullptr, {{"q", 1}}, [&](const pf::Value& v) { got.push_back(v); },
            [&](const pf::HttpResponse&, const pf::HttpError&) { failureCalled = true; });
        ASSERT_TRUE(settle());
        // The extra event processing lets a deferred failure callback run before it is checked.
        pf::runloop::processEvents();
        // A caller that gave a failure callback is told of what did not decode.
        EXPECT_EQ(failureCalled, !c.expected.has_value());
        // Exactly one parse-error log line is expected for each undecodable answer, and none for a
        // decoded one.
        const QStringList parseErrors = pf::logging::captured().filter("JSON parse error: ");
        if (c.expected) {
            ASSERT_EQ(got.size(), 1u);
            EXPECT_EQ(got[0], *c.expected);
            EXPECT_TRUE(parseErrors.isEmpty());
        } else {
            EXPECT_TRUE(got.empty());
            EXPECT_EQ(parseErrors.size(), 1);
        }
    }
}

TEST_F(WebHttpServiceGetTest, ATransferErrorEndsAsAParseErrorAndNeedsNoNetworkProbe) {
    // Forcing no network does not stop this GET: unlike the POSTs, it is sent without consulting
    // reachability.
    pf::Reachability::setForcedStatus(pf::Reachability::Status::NotReachable);
    server.answer("GET", "/bus", Answer::json("[]"));
    std::vector<pf::Value> got;
    WebHttpService::postAppleRequestWithUrl(origin() + "/bus?", nullptr, {{"q", 1}},
                                            [&](const pf::Value& v) { got.push_back(v); }, {});
    ASSERT_TRUE(settle());
    EXPECT_EQ(got.size(), 1u);  // sent despite "no network"

    const QString address = origin() + "/bus?";
    // Once the server is stopped the connection itself fails. The wait is for an idle run loop
    // because no request reaches the server for settle to count.
    server.stop();
    WebHttpService::postAppleRequestWithUrl(address, nullptr, {{"q", 1}}, [&](const pf::Value& v) { got.push_back(v); },
                                            {});
    ASSERT_TRUE(waitFor([] { return pf::runloop::busyCount() == 0; }));
    EXPECT_EQ(got.size(), 1u);
    EXPECT_EQ(pf::logging::captured().filter("JSON parse error: ").size(), 1);
}

// A body cut short is no answer, even where the part that came reads as JSON: neither GET hands it
// to its caller as if it were whole.
TEST_F(WebHttpServiceGetTest, ACutAnswerIsNeverTakenForAWholeOne) {
    // A valid JSON object padded with 4000 blanks. cutAfter 200 ends the body after 200 bytes, so
    // the 11-byte object has arrived complete while the response as a whole is short.
    Answer cut = Answer::json(R"({"list":[]})" + std::string(4000, ' '));
    cut.cutAfter = 200;
    server.answer("GET", "/cut", cut);
    struct Case {
        const char* name;
        std::function<void(WebHttpService::Success, WebHttpService::Failure)> send;
    };
    const QString address = origin() + "/cut";
    const std::vector<Case> cases{
        {"the keyword search's GET",
         [&](WebHttpService::Success success, WebHttpService::Failure failure) {
             WebHttpService::postAppleRequestWithUrl(address + "?", nullptr, {{"q", 1}}, success, failure);
         }},
        {"a public service's GET",
         [&](WebHttpService::Success success, WebHttpService::Failure failure) {
             HttpTool::requestAppleWithUrl(address, nullptr, {{"q", 1}}, success, failure);
         }},
    };
    for (const Case& c : cases) {
        // Each path runs both without and with a failure callback: without one the cut is silent,
        // with one it is reported exactly once.
        for (const bool withFailure : {false, true}) {
            SCOPED_TRACE(std::string(c.name) + (withFailure ? ", with a failure callback" : ", without one"));
            std::vector<pf::Value> got;
            std::vector<pf::HttpError> failures;
            // A default-constructed Failure means no failure callback at all.
            WebHttpService::Failure failure;
            if (withFailure) failure = [&](const pf::HttpResponse&, const pf::HttpError& e) { failures.push_back(e); };
            const size_t before = server.requests().size();
            c.send([&](const pf::Value& v) { got.push_back(v); }, failure);
            // The cut route stays registered across all four runs, so each wait is for one request
            // more than the server has already seen.
            ASSERT_TRUE(settle(before + 1));
            EXPECT_TRUE(got.empty());
            EXPECT_EQ(failures.size(), withFailure ? 1u : 0u);
        }
    }
}

}  // namespace
