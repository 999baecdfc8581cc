/*
 * Checks that AhotspotDayDetailsService posts a line name to its path and hands its delegate the
 * first entry of the answer's travelLineList. An answer with an empty list still reaches the
 * delegate, as a Nothing value. A failed answer does not reach it at all. A listener swapped in
 * before an answer replaces the earlier one.
 */
#include "platform/foundation/Json.h"
#include "src/tours/AhotspotDayDetailsService.h"
#include "tests/src/net/ServiceFixture.h"

namespace {

using devserver::Answer;
using Pairs = std::vector<std::pair<std::string, std::string>>;

class AhotspotDayDetailsServiceTest : public ServiceFixture {};

class Listener : public AhotspotDayDetailsServiceDelegate {
public:
    void responseWithData(const pf::Value& data) override { received.push_back(data); }
    std::vector<pf::Value> received;
};

TEST_F(AhotspotDayDetailsServiceTest, TheFirstLineGoesToTheDelegateThatAskedWhileItIsThere) {
    server.answer("POST", AhotspotDayDetailsService::kPath.toStdString(),
                  Answer::json(R"({"travelLineList":[{"id":1,"lineName":"古镇一日游"},{"id":2}]})"));
    AhotspotDayDetailsService service;
    Listener listener;
    service.setDelegate(&listener);
    // The name goes out as the single form field "name". Only element 0 of travelLineList (id 1)
    // is delivered; the entry with id 2 is never seen.
    service.requestWithToursLineList("古镇一日游");
    ASSERT_TRUE(settle());
    ASSERT_EQ(listener.received.size(), 1u);
    EXPECT_EQ(listener.received[0], *pf::json::decode(R"({"id":1,"lineName":"古镇一日游"})"));
    const auto sent = server.requests();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].form, (Pairs{{"name", "古镇一日游"}}));

    {
        Listener gone;
        service.setDelegate(&gone);
        service.requestWithToursLineList("温泉两日游");
    }
    ASSERT_TRUE(settle(2));
    EXPECT_EQ(listener.received.size(), 1u);
}

TEST_F(AhotspotDayDetailsServiceTest, AnAnswerWithoutLinesGivesNothingAndAFailureIsNotHeard) {
    struct Case {
        const char* name;
        Answer answer;
        size_t heard;
    };
    // An empty travelLineList still calls the delegate once, with a Nothing value. A 500 HTML
    // answer makes no call, so heard is 0.
    const std::vector<Case> cases = {
        {"no lines", Answer::json(R"({"travelLineList":[]})"), 1},
        {"raw text failure", Answer::text("<html>忙</html>", "text/html", 500), 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case clears the recorded requests and replaces the canned answer for the path
        // before building a fresh service and listener.
        server.clearRequests();
        server.answer("POST", AhotspotDayDetailsService::kPath.toStdString(), c.answer);
        AhotspotDayDetailsService service;
        Listener listener;
        service.setDelegate(&listener);
        service.requestWithToursLineList("无");
        ASSERT_TRUE(settle());
        ASSERT_EQ(listener.received.size(), c.heard);
        if (c.heard) {
            EXPECT_TRUE(listener.received[0].isNothing());
        }
    }
}

}  // namespace
