// The older signed favourite requests: what each sends (the configured signature, never the
// caller's), what each hands on, and that no signature reaches the log.
#include "src/member/ShouZangService.h"
#include "src/content/UserCollectionService.h"
#include "tests/src/net/ServiceFixture.h"

namespace {

using devserver::Answer;
using Pairs = std::vector<std::pair<std::string, std::string>>;

// Collects every value handed to a completion into `got`, so each test can count the calls and
// read what each call received.
class OlderFavouriteRequestsTest : public ServiceFixture {
protected:
    // The values the completion received, in order; cleared before each case so a case sees only
    // its own calls.
    std::vector<pf::Value> got;
    // The returned lambda captures `this`, so it may run only while the fixture lives; every test
    // here settles its requests before it ends.
    UserCollectionService::Completion collect() {
        return [this](const pf::Value& v) { got.push_back(v); };
    }
};

// Each case gives the action path, the call to make, the exact form the server must receive, and
// whether the completion gets the whole answer or only its "data" object.
TEST_F(OlderFavouriteRequestsTest, EachRequestSendsTheConfiguredSignatureAndHandsOnItsPartOfTheAnswer) {
    const char* answer = R"({"result":"success","data":{"favId":9}})";
    struct Case {
        const char* what;
        std::string path;
        std::function<void(UserCollectionService::Completion)> send;
        Pairs form;
        bool wholeAnswer;
    };
    // Passed for the three caller-supplied arguments; the expected forms hold none of it, only the
    // configured timestamp and signature.
    const pf::Value ignored("caller's own");
    const std::vector<Case> cases{
        {"saved favourite", actionPath("member!newSaveFav.action"),
         [&](auto done) {
             UserCollectionService::requestCollectionWithMemberId(7, 42, 2, ignored, ignored, ignored, done);
         },
         {{"memberId", "7"},
          {"targetId", "42"},
          {"type", "2"},
          {"appId", "133"},
          {"timestamp", kFavouriteTimestamp},
          {"signature", kFavouriteSignature}},
         true},
        {"new favourite", actionPath("member!newFav.action"),
         [&](auto done) {
             UserCollectionService::requestAddCollectionWithMemberId(7, 6, ignored, ignored, ignored, done);
         },
         {{"memberId", "7"}, {"type", "6"}, {"appId", "133"}, {"timestamp", kTimestamp}, {"signature", kSignature}},
         false},
        {"whole address", "/kavrent/api/v1/member!newFav.action",
         [&](auto done) { ShouZangService::requestShouZangWithMemberId(7, 2, done); },
         {{"memberId", "7"}, {"type", "2"}, {"appId", "133"}, {"timestamp", kTimestamp}, {"signature", kSignature}},
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        got.clear();
        server.clearRequests();
        // One fixed answer for this case's path; its "data" holds favId 9 and its top level holds
        // "result".
        server.answer("POST", c.path, Answer::json(answer));
        c.send(collect());
        ASSERT_TRUE(settle());
        const auto sent = server.requestsTo(c.path);
        ASSERT_EQ(sent.size(), 1u);
        // The form is a vector of pairs, so the comparison checks field order and each value, not
        // only which fields are present.
        EXPECT_EQ(sent[0].form, c.form);
        ASSERT_EQ(got.size(), 1u);
        if (c.wholeAnswer) {
            EXPECT_EQ(got[0]["result"].toString(), "success");
        } else {
            EXPECT_EQ(got[0]["favId"].toInt(), 9);
        }
    }
    // Checked after all three cases, so neither configured signature may appear in anything any of
    // them logged.
    EXPECT_TRUE(pf::logging::captured().filter(kSignature).isEmpty());
    EXPECT_TRUE(pf::logging::captured().filter(kFavouriteSignature).isEmpty());
}

// A 500 answer must leave the completion uncalled; the three values are passed empty here.
TEST_F(OlderFavouriteRequestsTest, AFailedPostCallsNothing) {
    server.answer("POST", actionPath("member!newFav.action"), Answer::text("busy", "text/html", 500));
    UserCollectionService::requestAddCollectionWithMemberId(7, 6, {}, {}, {}, collect());
    ASSERT_TRUE(settle());
    EXPECT_TRUE(got.empty());
}

}  // namespace
