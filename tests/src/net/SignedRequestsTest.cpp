/*
 * Checks requests that carry the configured app id, timestamp and signature, and the cache-first
 * fetch. That fetch first looks in the store for records matching its predicate. Only when none
 * are found does it post the action; it then takes the named list from the answer's data object,
 * saves it as records of the entity and hands the records to the callback. The fixture points
 * every request base at the loopback server and supplies the signature values compared here.
 */
#include "src/net/Middle4BaseService.h"
#include "src/net/SoftwareService.h"
#include "tests/src/net/ServiceFixture.h"

namespace {

using devserver::Answer;
using Pairs = std::vector<std::pair<std::string, std::string>>;

class SignedRequestsTest : public ServiceFixture {
protected:
    // Fetches the pictures of hotspot 12 through the cache-first fetch.
    void fetchPictures(std::vector<pf::Value>& got) {
        // The predicate selects stored ImgList records of object 12. hotId and appId are the form
        // fields, sent in this order, and imgList names the key inside data that holds the
        // records.
        Middle4BaseService::fetchedWithPredicate(pf::Predicate::withFormat("objId == %d", {12}), "ImgList",
                                                 "hotspot!newView.action", {{"hotId", 12}, {"appId", 133}}, "imgList",
                                                 [&got](const pf::Value& records) { got.push_back(records); });
    }
};

TEST_F(SignedRequestsTest, TheCacheFirstFetchStoresTheAnswerAndThenAnswersFromTheStore) {
    server.answer("POST", actionPath("hotspot!newView.action"),
                  Answer::json(R"({"data":{"imgList":[{"id":1,"objId":12,"bigImg":"a.jpg"},
                                                      {"id":2,"objId":12,"bigImg":"b.jpg"}]}})"));
    std::vector<pf::Value> got;
    fetchPictures(got);
    ASSERT_TRUE(settle());
    ASSERT_EQ(got.size(), 1u);
    EXPECT_EQ(texts(got[0], "bigImg"), (QStringList{"a.jpg", "b.jpg"}));
    const auto sent = server.requests();
    ASSERT_EQ(sent.size(), 1u);
    // Numbers in the parameters arrive as decimal text, in the order given.
    EXPECT_EQ(sent[0].form, (Pairs{{"hotId", "12"}, {"appId", "133"}}));

    // A new process finds the saved pictures and sends nothing.
    EXPECT_EQ(saved("ImgList").size(), 2u);
    // The second fetch is answered from the store inside the call: got grows without settle, no
    // run-loop work is pending, and the server still counts one request.
    fetchPictures(got);
    ASSERT_EQ(got.size(), 2u);
    EXPECT_EQ(texts(got[1], "bigImg"), (QStringList{"a.jpg", "b.jpg"}));
    EXPECT_EQ(pf::runloop::busyCount(), 0);
    EXPECT_EQ(server.requests().size(), 1u);
}

TEST_F(SignedRequestsTest, TheCacheFirstFetchGivesAnEmptyListForAnAnswerWithoutTheDataKey) {
    // Three bodies without data.imgList: an empty data object, the list at the top level instead
    // of under data, and an empty object. Each must give an empty array and store nothing.
    for (const char* body : {R"({"data":{}})", R"({"imgList":[{"id":1}]})", "{}"}) {
        SCOPED_TRACE(body);
        server.clearRequests();
        server.answer("POST", actionPath("hotspot!newView.action"), Answer::json(body));
        std::vector<pf::Value> got;
        fetchPictures(got);
        ASSERT_TRUE(settle());
        ASSERT_EQ(got.size(), 1u);
        EXPECT_TRUE(got[0].isArray());
        EXPECT_EQ(got[0].count(), 0);
    }
    EXPECT_TRUE(saved("ImgList").empty());
}

TEST_F(SignedRequestsTest, TheCacheFirstFetchCallsNothingWhenTheRequestFails) {
    // The fetch takes no failure callback, so a 500 HTML answer simply never reaches the caller.
    server.answer("POST", actionPath("hotspot!newView.action"), Answer::text("<html>忙</html>", "text/html", 500));
    std::vector<pf::Value> got;
    fetchPictures(got);
    ASSERT_TRUE(settle());
    EXPECT_TRUE(got.empty());
}

TEST_F(SignedRequestsTest, TheVersionQueryIsSignedWithTheConfiguredValuesWhichAreNeverLogged) {
    server.answer("POST", actionPath("soft_manage!selectNewVersion.action"),
                  Answer::json(R"({"smNewVersion":{"version":"2.4"}})"));
    // The version query is given only a type; appId and the fixture's timestamp and signature
    // follow it in the form.
    SoftwareService::getCurrentVersionByType(1);
    ASSERT_TRUE(settle());
    const auto sent = server.requestsTo(actionPath("soft_manage!selectNewVersion.action"));
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].form,
              (Pairs{{"type", "1"}, {"appId", "133"}, {"timestamp", kTimestamp}, {"signature", kSignature}}));
    // The captured log must not contain the signature text anywhere.
    EXPECT_TRUE(pf::logging::captured().filter(kSignature).isEmpty());
}

TEST_F(SignedRequestsTest, TheUpdateQueryPassesTheWholeAnswerOn) {
    // The update query posts under the /api/ base, not the signed action base, and its form
    // carries the configured bundle version 2.3 and the platform.
    server.answer("POST", "/api/home/update.jspx", Answer::json(R"({"smVersion":"2.4","smUrl":"http://x/"})"));
    Answers got;
    SoftwareService::getCurrentVersionSuccess(got.success());
    ASSERT_TRUE(settle());
    const auto sent = server.requests();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].form, (Pairs{{"smVersion", "2.3"}, {"smPlatform", "ios"}}));
    ASSERT_EQ(got.values.size(), 1u);
    // The callback gets the whole decoded object, so fields other than smVersion are reachable.
    EXPECT_EQ(got.values[0]["smUrl"], pf::Value("http://x/"));
}

}  // namespace
