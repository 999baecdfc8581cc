/*
 * Tests ToursLineService's three requests against the loopback server. The static list request
 * posts default channel and model ids unless the caller passes parameters, and yields the answer's
 * "list" array. The static detail request yields the whole decoded answer. The instance's signed
 * request posts area and app ids with a timestamp and signature, passes on only the object
 * elements of data.travelLineList, and saves them in the store under "TravelLineList". Once lines
 * are stored, a later signed request sends nothing.
 */
#include "platform/foundation/Json.h"
#include "src/store/TravelLineList.h"
#include "src/tours/ToursLineService.h"
#include "tests/src/net/ServiceFixture.h"

namespace {

using devserver::Answer;
using Pairs = std::vector<std::pair<std::string, std::string>>;

class ToursLineServiceTest : public ServiceFixture {};

TEST_F(ToursLineServiceTest, TheListAsksForTourLinesUnlessTheCallerSaysOtherwise) {
    server.answer("POST", "/api/content/list.jspx", Answer::json(R"({"list":[{"id":3,"title":"古镇一日游"}]})"));
    struct Case {
        const char* name;
        pf::Dictionary param;
        Pairs sent;
    };
    // An empty dictionary sends channelIds 169 and modelIds 13. Any caller parameters replace
    // these defaults entirely, so the second case sends no modelIds, and its numbers 171 and 2 go
    // out as decimal text.
    const std::vector<Case> cases = {
        {"no parameters", {}, {{"channelIds", "169"}, {"modelIds", "13"}}},
        {"the caller's", {{"channelIds", 171}, {"pageNo", 2}}, {{"channelIds", "171"}, {"pageNo", "2"}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        server.clearRequests();
        Answers got;
        // The success callback gets the answer's "list" array rather than the enclosing object.
        ToursLineService::requestToursLineList(c.param, got.success());
        ASSERT_TRUE(settle());
        EXPECT_EQ(server.requests().at(0).form, c.sent);
        ASSERT_EQ(got.values.size(), 1u);
        EXPECT_EQ(got.values[0], *pf::json::decode(R"([{"id":3,"title":"古镇一日游"}])"));
    }
}

TEST_F(ToursLineServiceTest, TheDetailIsTheWholeAnswer) {
    const char* answer = R"({"id":3,"title":"古镇一日游","days":[{"day":1,"hotspots":[{"id":101}]}]})";
    server.answer("POST", "/api/tourist_line/detail.jspx", Answer::json(answer));
    Answers got;
    // The detail form carries the id as text ("3"), and the callback receives the entire answer
    // object unchanged.
    ToursLineService::requestToursLineDetail({{"id", 3}}, got.success());
    ASSERT_TRUE(settle());
    EXPECT_EQ(server.requests().at(0).form, (Pairs{{"id", "3"}}));
    ASSERT_EQ(got.values.size(), 1u);
    EXPECT_EQ(got.values[0], *pf::json::decode(answer));
}

TEST_F(ToursLineServiceTest, ARawTextFailureGivesNoListAndTheTextAsTheDetail) {
    // Both endpoints answer with a 500 HTML page so the two failure shapes can be compared.
    for (const char* path : {"/api/content/list.jspx", "/api/tourist_line/detail.jspx"}) {
        server.answer("POST", path, Answer::text("<html>忙</html>", "text/html", 500));
    }
    Answers list;
    ToursLineService::requestToursLineList({}, list.success());
    ASSERT_TRUE(settle());
    ASSERT_EQ(list.values.size(), 1u);
    // A failed list yields one Nothing value. The failed detail below instead yields the response
    // body as a string value.
    EXPECT_TRUE(list.values[0].isNothing());

    Answers detail;
    ToursLineService::requestToursLineDetail({{"id", 3}}, detail.success());
    ASSERT_TRUE(settle(2));
    ASSERT_EQ(detail.values.size(), 1u);
    EXPECT_EQ(detail.values[0], pf::Value("<html>忙</html>"));
}

TEST_F(ToursLineServiceTest, TheSignedListIsFetchedOnceAndKeptInTheStore) {
    server.answer("POST", actionPath("travel_line!lineList.action"),
                  Answer::json(R"({"data":{"travelLineList":[{"id":1,"lineName":"古镇一日游","days":1},
                                                             {"id":2,"lineName":"温泉两日游","days":2}]}})"));
    ToursLineService service;
    Answers got;
    // The form holds areaId 102 and appId 133 whatever the four arguments are (here 1 to 4),
    // followed by the fixture's timestamp and signature.
    service.requestWithToursLineList(1, 2, 3, 4, got.success());
    ASSERT_TRUE(settle());
    ASSERT_EQ(got.values.size(), 1u);
    EXPECT_EQ(texts(got.values[0], "lineName"), (QStringList{"古镇一日游", "温泉两日游"}));
    EXPECT_EQ(texts(saved("TravelLineList"), "lineName"), (QStringList{"古镇一日游", "温泉两日游"}));
    const auto sent = server.requests();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].form,
              (Pairs{{"areaId", "102"}, {"appId", "133"}, {"timestamp", kTimestamp}, {"signature", kSignature}}));
    // The signature value must not appear anywhere in the captured log output.
    EXPECT_TRUE(pf::logging::captured().filter(kSignature).isEmpty());

    // With lines in the store it only logs.
    service.requestWithToursLineList({}, {}, {}, {}, got.success());
    EXPECT_EQ(pf::runloop::busyCount(), 0);
    advance(30);
    EXPECT_EQ(got.values.size(), 1u);
    EXPECT_EQ(server.requests().size(), 1u);
}

TEST_F(ToursLineServiceTest, ASignedListSkipsElementsThatAreNotObjects) {
    server.answer("POST", actionPath("travel_line!lineList.action"),
                  Answer::json(R"({"data":{"travelLineList":[7,{"id":1,"lineName":"古镇一日游"},"温泉",null,
                                                             [{"id":9}],true,{"id":2,"lineName":"温泉两日游"}]}})"));
    ToursLineService service;
    Answers got;
    service.requestWithToursLineList({}, {}, {}, {}, got.success());
    ASSERT_TRUE(settle());
    ASSERT_EQ(got.values.size(), 1u);
    EXPECT_EQ(texts(got.values[0], "lineName"), (QStringList{"古镇一日游", "温泉两日游"}));
    EXPECT_EQ(texts(saved("TravelLineList"), "lineName"), (QStringList{"古镇一日游", "温泉两日游"}));
}

// A 500 answer to the signed request invokes no callback and leaves "TravelLineList" empty in the
// store.
TEST_F(ToursLineServiceTest, ASignedListThatFailsCallsNothingAndStoresNothing) {
    server.answer("POST", actionPath("travel_line!lineList.action"), Answer::text("<html>忙</html>", "text/html", 500));
    ToursLineService service;
    Answers got;
    service.requestWithToursLineList({}, {}, {}, {}, got.success());
    ASSERT_TRUE(settle());
    EXPECT_TRUE(got.values.empty());
    EXPECT_TRUE(saved("TravelLineList").empty());
}

}  // namespace
