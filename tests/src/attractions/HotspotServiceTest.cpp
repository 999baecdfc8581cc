/*
 * Drives HotspotService against the loopback server and checks three things per request: the path
 * and form it posts, the records it hands its callback, and the HotspotAll and HotspotPic rows it
 * saves. The fixture's run clears the logged requests, makes one call, collects every value the
 * callback gets and waits for the server to settle, so a test can tell one callback from none.
 * Most tests are case tables: each case arms server.answer for its path, calls, and checks under
 * SCOPED_TRACE. The later tests cover failure answers and the place search, whose text may come
 * wrapped in parentheses.
 */
#include "platform/foundation/Json.h"
#include "src/content/HotspotService.h"
#include "src/store/HotspotAll.h"
#include "src/store/HotspotPic.h"
#include "tests/src/net/ServiceFixture.h"
#include "tests/support/UntilIdle.h"

namespace {

using devserver::Answer;
using Pairs = std::vector<std::pair<std::string, std::string>>;
using Completion = HotspotService::Completion;

// Decodes a test literal. The result is dereferenced without a check, so the text must decode.
pf::Value json(const char* text) { return *pf::json::decode(QByteArray(text)); }

class HotspotServiceTest : public ServiceFixture {
protected:
    // Sends one request, waits for it and answers every value that its callback received.
    std::vector<pf::Value> run(const std::function<void(Completion)>& request) {
        // Cleared first so that requests() afterwards shows only this call.
        server.clearRequests();
        std::vector<pf::Value> got;
        // Every callback value is kept, so tests can assert exactly one callback or none.
        request([&got](const pf::Value& v) { got.push_back(v); });
        EXPECT_TRUE(settle());
        return got;
    }

    // Looks up a stored HotspotAll row by sid, which holds the item's id, or a place's uid in the
    // place search. Returns null when none is saved.
    static std::shared_ptr<BaseDomain> savedHotspot(const QString& sid) {
        const auto found = saved("HotspotAll", pf::Predicate::withFormat("sid == %@", {sid}));
        return found.empty() ? nullptr : found.front();
    }

    // Some requests are static. The others go through this one instance, which every case in a
    // test shares.
    HotspotService service;
};

// An item with every top-level field, and "attr" values under some of the same names.
const char* kFullItem = R"({"id":101,"title":"岚渠古镇","desc":"古镇","releaseDate":"2014-05-01",
    "titleImg":"http://img/t.jpg","contentImg":"c.jpg","link":"l.htm","mediaPath":"m.mp4","ticket":"60元",
    "txt":"<p>介绍</p>","txt1":"tips","txtex":"more","modelId":"10",
    "attr":{"addr":"岚渠路1号","lat":"29.5","lng":"106.5","hotelType":"3","unknownKey":"x",
            "ticket":"attr-ticket","titleImg":"attr-img","txt":"attr-txt","title":"attr-title"}})";
// Only a title and an attr addr, so the other checked fields must come out empty.
const char* kBareItem = R"({"id":102,"title":"温泉","attr":{"addr":"温泉路"}})";
// The title exists only inside attr, and attr's title never fills the record's title.
const char* kUntitledItem = R"({"id":103,"attr":{"title":"attr-title","phone":"123"}})";
// A null ticket and an empty titleImg at top level, with a ticket inside attr.
const char* kNullTicketItem = R"({"id":104,"title":"湖","ticket":null,"titleImg":"","attr":{"ticket":"attr-ticket"}})";

// Each parse picks a different owner for the shared names. The hotel list keeps the top-level
// title, titleImg, ticket and mediaPath, but takes txt from attr and leaves txt1, txtex and
// modelId empty. The detail takes titleImg and ticket from attr but txt, txt1 and txtex from the
// top, and it adds desc and lat. The lbs list keeps the top-level titleImg, takes ticket and txt
// from attr, and adds contentImg and lng. Other attr keys, such as addr or phone, become fields as
// they are.
TEST_F(HotspotServiceTest, EachAnswerStoresItsOwnFieldSetOverTheAttrValues) {
    enum Parse { List, Detail, Lbs };
    struct Case {
        const char* name;
        Parse parse;
        const char* item;
        std::vector<std::pair<QString, QString>> fields;  // "" for an empty field
    };
    const std::vector<Case> cases = {
        {"list: full", List, kFullItem,
         {{"sid", "101"}, {"hotspotType", "6"}, {"title", "岚渠古镇"}, {"titleImg", "http://img/t.jpg"},
          {"ticket", "60元"}, {"txt", "attr-txt"}, {"txt1", ""}, {"txtex", ""}, {"addr", "岚渠路1号"},
          {"hotelType", "3"}, {"mediaPath", "m.mp4"}, {"modelId", ""}}},
        {"detail: full", Detail, kFullItem,
         {{"sid", "101"}, {"hotspotType", "6"}, {"title", "岚渠古镇"}, {"titleImg", "attr-img"},
          {"ticket", "attr-ticket"}, {"txt", "<p>介绍</p>"}, {"txt1", "tips"}, {"txtex", "more"},
          {"addr", "岚渠路1号"}, {"lat", "29.5"}, {"desc", "古镇"}}},
        {"lbs: full", Lbs, kFullItem,
         {{"sid", "101"}, {"hotspotType", "21"}, {"titleImg", "http://img/t.jpg"}, {"ticket", "attr-ticket"},
          {"txt", "attr-txt"}, {"txt1", ""}, {"contentImg", "c.jpg"}, {"lng", "106.5"}}},
        {"list: bare", List, kBareItem,
         {{"title", "温泉"}, {"titleImg", ""}, {"ticket", ""}, {"txt", ""}, {"addr", "温泉路"}}},
        {"detail: bare", Detail, kBareItem, {{"title", "温泉"}, {"titleImg", ""}, {"ticket", ""}, {"txt", ""}}},
        {"lbs: bare", Lbs, kBareItem, {{"title", "温泉"}, {"titleImg", ""}, {"ticket", ""}, {"txt", ""}}},
        {"list: no top-level title", List, kUntitledItem, {{"sid", "103"}, {"title", ""}, {"phone", "123"}}},
        {"detail: no top-level title", Detail, kUntitledItem, {{"sid", "103"}, {"title", ""}, {"phone", "123"}}},
        {"lbs: no top-level title", Lbs, kUntitledItem, {{"sid", "103"}, {"title", ""}, {"phone", "123"}}},
        {"list: null and empty fields hide attr", List, kNullTicketItem, {{"ticket", ""}, {"titleImg", ""}}},
        {"detail: ticket comes from attr", Detail, kNullTicketItem, {{"ticket", "attr-ticket"}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const pf::Value item = json(c.item);
        std::vector<pf::Value> got;
        pf::Value record;
        switch (c.parse) {
        case List:
            // The list goes out with a pager, because without one a list request stores its items
            // but never calls back.
            server.answer("POST", "/api/tools/yp/hotel_list.jspx",
                          Answer::json(R"({"list":[)" + std::string(c.item) + R"(],"pager":{"pageNo":1}})"));
            // The hotel kind posts to the hotel list path and records hotspotType 6.
            got = run([&](Completion done) { service.requestHotspotByType(HotspotService::kHotelType, {}, done); });
            ASSERT_EQ(got.size(), 1u);
            ASSERT_EQ(got[0]["list"].count(), 1);
            record = got[0]["list"].at(0);
            break;
        case Detail:
            server.answer("POST", "/api/content/detail.jspx", Answer::json(c.item));
            // The type argument 6 becomes the record's hotspotType, and the record comes back
            // under the HotspotAll key.
            got = run([&](Completion done) { HotspotService::requestHotspotDetailById(item["id"], 6, done); });
            ASSERT_EQ(got.size(), 1u);
            record = got[0]["HotspotAll"];
            break;
        case Lbs:
            // The lbs answer has no pager and still calls back, with the records as a bare array.
            // Its hotspotType is the 21 it was asked for.
            server.answer("POST", "/api/lbs/list.jspx", Answer::json(R"({"list":[)" + std::string(c.item) + "]}"));
            got = run([&](Completion done) { service.requestHotspotDetailByType(21, item["id"], done); });
            ASSERT_EQ(got.size(), 1u);
            ASSERT_EQ(got[0].count(), 1);
            record = got[0].at(0);
            break;
        }
        const auto handed = record.as<BaseDomain>();
        ASSERT_TRUE(handed);
        // The saved row must match the handed record field for field, so parsing and storing
        // agree.
        const auto stored = savedHotspot(item["id"].toString());
        ASSERT_TRUE(stored);
        for (const auto& [key, value] : c.fields) {
            EXPECT_EQ(handed->value(key).toString(), value) << key.toStdString();
            EXPECT_EQ(stored->value(key).toString(), value) << key.toStdString();
        }
    }
}

// Each picture is saved under its item's title and with hotspotType 2, the kind the list was asked
// for; the first picture's own title does not survive. The sid is the picture's own id, or empty
// when it has none. The two items leave three pictures in all.
TEST_F(HotspotServiceTest, PicturesTakeTheItemsTitleAndKind) {
    server.answer("POST", "/api/hotspot/list.jspx", Answer::json(R"({"pager":{"pageNo":1},"list":[
        {"id":1,"title":"岚渠古镇","attr":{},"pictures":[{"id":11,"imgPath":"a.jpg","desc":"门楼","title":"旧"},
                                                        {"imgPath":"b.jpg","desc":"街"}]},
        {"id":2,"title":"温泉","attr":{},"pictures":[{"id":21,"imgPath":"c.jpg"}]}]})"));
    run([&](Completion done) { service.requestHotspotByType(HotspotService::kAttractionType, {}, done); });
    const auto pictures = saved("HotspotPic", pf::Predicate::withFormat("title==%@", {"岚渠古镇"}));
    EXPECT_EQ(texts(pictures, "imgPath"), (QStringList{"a.jpg", "b.jpg"}));
    EXPECT_EQ(texts(pictures, "desc"), (QStringList{"门楼", "街"}));
    EXPECT_EQ(texts(pictures, "hotspotType"), (QStringList{"2", "2"}));
    EXPECT_EQ(texts(pictures, "sid"), (QStringList{"11", ""}));
    EXPECT_EQ(saved("HotspotPic").size(), 3u);
}

TEST_F(HotspotServiceTest, AListPageIsStoredWhetherOrNotItHasAPagerButOnlyAPagerCallsBack) {
    struct Case {
        const char* name;
        std::string pager;  // the JSON text of "pager", or "" for none
        bool callsBack;
    };
    const std::vector<Case> cases = {
        {"no pager", "", false},
        {"empty pager", R"({})", false},
        {"null pager", "null", false},
        {"pager", R"({"pageNo":1,"totalPage":3})", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // An empty pager text leaves the key out entirely. The others are spliced in as raw JSON,
        // null included.
        const std::string pager = c.pager.empty() ? "" : R"(,"pager":)" + c.pager;
        server.answer("POST", "/api/hotspot/list.jspx",
                      Answer::json(R"({"list":[{"id":7,"title":")" + std::string(c.name) + R"(","attr":{}}])" + pager +
                                   "}"));
        const auto got =
            run([&](Completion done) { service.requestHotspotByType(HotspotService::kAttractionType, {}, done); });
        // The item is stored in all four cases. Only the filled pager calls back; {} and null
        // count as no pager.
        EXPECT_EQ(texts(saved("HotspotAll"), "title"), QStringList{c.name});
        if (c.callsBack) {
            ASSERT_EQ(got.size(), 1u);
            // The pager is handed back as the server sent it.
            EXPECT_EQ(got[0]["pager"], json(c.pager.c_str()));
            EXPECT_EQ(texts(got[0]["list"], "title"), QStringList{c.name});
        } else {
            EXPECT_TRUE(got.empty());
        }
    }
}

// strokeLines and tags join the HotspotAll key only as non-empty arrays. An empty array or a null
// leaves them out.
TEST_F(HotspotServiceTest, ADetailAddsStrokeLinesAndTagsOnlyWhenThereAreAny) {
    struct Case {
        const char* name;
        std::string extra;
        std::vector<QString> keys;
    };
    const std::vector<Case> cases = {
        {"neither", "", {"HotspotAll"}},
        {"empty ones", R"(,"tags":[],"strokeLines":null)", {"HotspotAll"}},
        {"both", R"(,"strokeLines":[{"id":5,"title":"一日游"}],"tags":[{"tagName":"古镇"}])",
         {"HotspotAll", "strokeLines", "tags"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        server.answer("POST", "/api/content/detail.jspx",
                      Answer::json(R"({"id":9,"title":"岚渠古镇","attr":{})" + c.extra + "}"));
        const auto got = run([](Completion done) { HotspotService::requestHotspotDetailById(9, 2, done); });
        ASSERT_EQ(got.size(), 1u);
        EXPECT_EQ(got[0].toDictionary().keys(), c.keys);
        // Three keys means the "both" case.
        if (c.keys.size() == 3) {
            EXPECT_EQ(got[0]["strokeLines"], json(R"([{"id":5,"title":"一日游"}])"));
            EXPECT_EQ(got[0]["tags"], json(R"([{"tagName":"古镇"}])"));
        }
    }
}

// Type 2 posts to the hotspot list and type 6 to the hotel list. Sub-attractions add type jingqd
// before the id, and lbs sends its type and then the id. Numbers go out as their text, as pageNo 2
// and id 55 show.
TEST_F(HotspotServiceTest, EachRequestSendsItsPathAndParameters) {
    struct Case {
        const char* name;
        std::function<void(HotspotService&)> call;
        std::string path;
        Pairs form;
    };
    const std::vector<Case> cases = {
        {"attractions", [](HotspotService& s) { s.requestHotspotByType(2, {{"pageNo", 2}, {"search", "岚"}}, {}); },
         "/api/hotspot/list.jspx", {{"pageNo", "2"}, {"search", "岚"}}},
        {"hotels", [](HotspotService& s) { s.requestHotspotByType(6, {{"areaIds", "3"}}, {}); },
         "/api/tools/yp/hotel_list.jspx", {{"areaIds", "3"}}},
        {"detail", [](HotspotService&) { HotspotService::requestHotspotDetailById("55", 2, {}); },
         "/api/content/detail.jspx", {{"id", "55"}}},
        {"sub-attractions", [](HotspotService&) { HotspotService::requestChildAttractionById(55, {}); },
         "/api/content/detail.jspx", {{"type", "jingqd"}, {"id", "55"}}},
        {"lbs", [](HotspotService& s) { s.requestHotspotDetailByType(4, "55", {}); }, "/api/lbs/list.jspx",
         {{"type", "4"}, {"id", "55"}}},
        {"places", [](HotspotService&) { HotspotService::requestChildAttractionByprams({{"query", "酒店"}}, {}); },
         "/api/place/list.jspx", {{"query", "酒店"}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        server.clearRequests();
        c.call(service);
        ASSERT_TRUE(settle());
        const auto sent = server.requests();
        ASSERT_EQ(sent.size(), 1u);
        EXPECT_EQ(sent[0].path, c.path);
        EXPECT_EQ(sent[0].form, c.form);
    }

    server.clearRequests();
    // Type 3 has no path: nothing is posted and the run loop has no work pending.
    service.requestHotspotByType(3, {}, {});
    EXPECT_EQ(pf::runloop::busyCount(), 0);
    EXPECT_TRUE(server.requests().empty());
}

// None of the three answers is a JSON object: an error page, a bare number and a bare null. The
// list calls back nothing because it has no pager. Lbs and places call back an empty array,
// sub-attractions calls back one nothing value, and nothing is stored.
TEST_F(HotspotServiceTest, ARawTextFailureAnswerIsReadAsAnAnswerWithoutEntries) {
    struct Case {
        const char* name;
        std::function<void(HotspotService&, Completion)> call;
        std::vector<std::string> got;  // the JSON text of each value called back, "nothing" for no value
    };
    const std::vector<Case> cases = {
        {"list", [](HotspotService& s, Completion d) { s.requestHotspotByType(2, {}, d); }, {}},
        {"lbs", [](HotspotService& s, Completion d) { s.requestHotspotDetailByType(2, 1, d); }, {"[]"}},
        {"sub-attractions", [](HotspotService&, Completion d) { HotspotService::requestChildAttractionById(1, d); },
         {"nothing"}},
        {"places", [](HotspotService&, Completion d) { HotspotService::requestChildAttractionByprams({}, d); },
         {"[]"}},
    };
    // A server error page, and a bare JSON value, which a post does not take for JSON.
    for (const Answer& failed : {Answer::text("<html>服务器错误</html>", "text/html", 500), Answer::json("17"),
                                 Answer::json("null")}) {
        SCOPED_TRACE(failed.body);
        for (const char* path : {"/api/hotspot/list.jspx", "/api/lbs/list.jspx", "/api/content/detail.jspx",
                                 "/api/place/list.jspx"}) {
            server.answer("POST", path, failed);
        }
        for (const Case& c : cases) {
            SCOPED_TRACE(c.name);
            std::vector<std::string> got;
            for (const pf::Value& v : run([&](Completion done) { c.call(service, done); })) {
                // Callback values are encoded to text so the table can hold them. A nothing value
                // has no JSON, hence the marker.
                got.push_back(v.isNothing() ? "nothing" : pf::json::encode(v).toStdString());
            }
            EXPECT_EQ(got, c.got);
        }
        EXPECT_TRUE(saved("HotspotAll").empty());

        // A failed detail is no item: it stores nothing, and the caller hears of no record.
        const auto got = run([](Completion done) { HotspotService::requestHotspotDetailById(1, 6, done); });
        ASSERT_EQ(got.size(), 1u);
        EXPECT_FALSE(got[0]["HotspotAll"].as<BaseDomain>());
        EXPECT_TRUE(saved("HotspotAll").empty());
    }
}

// With only a completion, each failed detail is asked anew and saves nothing. With a failure
// callback as well, that callback runs once per ask and the answer callback not at all.
TEST_F(HotspotServiceTest, ADetailThatIsNoItemStoresNothingHoweverOftenItIsAsked) {
    // A place's detail that the server does not have (404), an error answer without an id, an
    // empty answer: each tap asks again, and the store gains nothing.
    for (const Answer& failed : {Answer::text("<html>Not Found</html>", "text/html", 404),
                                 Answer::json(R"({"error":"no such item"})"), Answer::json("")}) {
        SCOPED_TRACE(failed.body);
        server.answer("POST", "/api/content/detail.jspx", failed);
        for (int tap = 0; tap < 3; ++tap) {
            (void)run([](Completion done) { HotspotService::requestHotspotDetailById(9, 6, done); });
            int answers = 0, failures = 0;
            HotspotService::requestHotspotDetailById(
                9, 6, [&](const pf::Value&) { ++answers; }, [&](const pf::HttpError&) { ++failures; });
            EXPECT_TRUE(settle());
            // Runs events queued after settling, so that a deferred failure callback is counted.
            pf::runloop::processEvents();
            EXPECT_EQ(answers, 0);
            EXPECT_EQ(failures, 1) << "a caller that waits is told";
        }
        EXPECT_TRUE(saved("HotspotAll").empty());
    }
}

// The place search takes its JSON bare or in parentheses, with surrounding blanks and at most one
// trailing semicolon; the content type plays no part. Two semicolons, non-JSON inside parentheses
// or a missing results list give a callback with an empty list. Empty text, or nothing inside the
// parentheses, gives no callback.
TEST_F(HotspotServiceTest, ThePlaceSearchUnwrapsItsTextAndStoresEachResult) {
    const std::string places = R"({"results":[
        {"name":"岚渠宾馆","uid":"u1","address":"江北路2号","category":"21","location":{"lat":29.56,"lng":"106.55"},
         "pictures":[{"imgPath":"p.jpg","hotspotType":3}]},
        {"name":"车站","uid":"u2","address":"站前路","category":22,"location":{"lat":29.5,"lng":106.5}}]})";
    struct Case {
        const char* name;
        Answer answer;
        std::optional<QStringList> titles;  // no value: no callback
    };
    const std::vector<Case> cases = {
        {"wrapped in parentheses", Answer::text("(" + places + ")"), QStringList{"岚渠宾馆", "车站"}},
        {"wrapped, then a line break", Answer::text("(" + places + ")\n"), QStringList{"岚渠宾馆", "车站"}},
        {"wrapped, in blanks", Answer::text(" \t(" + places + ")  "), QStringList{"岚渠宾馆", "车站"}},
        {"wrapped, then \";\"", Answer::text("(" + places + ");"), QStringList{"岚渠宾馆", "车站"}},
        {"wrapped, then \" ;\" and a line break", Answer::text("(" + places + ") ;\r\n"),
         QStringList{"岚渠宾馆", "车站"}},
        {"unwrapped, then \";\"", Answer::text(places + ";", "text/xml"), QStringList{"岚渠宾馆", "车站"}},
        {"two \";\" are one too many", Answer::text("(" + places + ");;"), QStringList{}},
        {"unwrapped text", Answer::text(places, "text/xml"), QStringList{"岚渠宾馆", "车站"}},
        {"already decoded", Answer::json(places), QStringList{"岚渠宾馆", "车站"}},
        {"wrapped, empty results", Answer::text(R"(({"results":[]}))"), QStringList{}},
        {"wrapped, no results", Answer::text(R"(({"status":0}))"), QStringList{}},
        {"{}", Answer::text("{}", "text/xml"), QStringList{}},
        {"not json", Answer::text("(<html>)"), QStringList{}},
        {"empty text", Answer::text("", "text/html", 500), std::nullopt},
        {"empty inside parentheses", Answer::text("()"), std::nullopt},
        {"empty inside parentheses, then \";\"", Answer::text("();\n"), std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Clears the saved records for each case, so the stored titles belong to that case alone.
        BaseDao::deleteEntityByName("HotspotAll");
        server.answer("POST", "/api/place/list.jspx", c.answer);
        const auto got = run([](Completion done) { HotspotService::requestChildAttractionByprams({}, done); });
        if (!c.titles) {
            EXPECT_TRUE(got.empty());
            continue;
        }
        ASSERT_EQ(got.size(), 1u);
        EXPECT_EQ(texts(got[0], "title"), *c.titles);
        EXPECT_EQ(texts(saved("HotspotAll"), "title"), *c.titles);
    }

    // One wrapped answer again, to check the mapping. Name becomes title, uid becomes sid and
    // address becomes addr. Location becomes lat and lng as text, so 29.56 becomes "29.56".
    // Category becomes a numeric hotspotType whether it was sent as "21" or 22.
    BaseDao::deleteEntityByName("HotspotPic");
    server.answer("POST", "/api/place/list.jspx", Answer::text("(" + places + ")"));
    run([](Completion done) { HotspotService::requestChildAttractionByprams({}, done); });
    const auto hotel = savedHotspot("u1");
    ASSERT_TRUE(hotel);
    EXPECT_EQ(hotel->value("title"), pf::Value("岚渠宾馆"));
    EXPECT_EQ(hotel->value("lat"), pf::Value("29.56"));
    EXPECT_EQ(hotel->value("lng"), pf::Value("106.55"));
    EXPECT_EQ(hotel->value("addr"), pf::Value("江北路2号"));
    EXPECT_EQ(hotel->value("hotspotType"), pf::Value(21));
    EXPECT_EQ(savedHotspot("u2")->value("hotspotType"), pf::Value(22));
    const auto pictures = saved("HotspotPic", pf::Predicate::withFormat("title==%@", {"岚渠宾馆"}));
    EXPECT_EQ(texts(pictures, "imgPath"), QStringList{"p.jpg"});
    EXPECT_EQ(texts(pictures, "hotspotType"), QStringList{"3"});  // its own kind, not the place's
}

}  // namespace

namespace {

// With a failure callback, the place search reports its end exactly once and never from inside the
// call, even with no network. An answer without results, or whose results are no list, is still an
// answer with no places. An error page, wrapped non-JSON, a bare list and an empty answer are
// failures. Wrapped non-JSON fails here, while a completion-only call got an empty list for it.
TEST_F(HotspotServiceTest, ThePlaceSearchTellsAScreenThatWaitsHowItEndedOnce) {
    const std::string places = R"({"results":[{"name":"车站","uid":"u2","location":{"lat":29.5,"lng":106.5}}]})";
    struct Case {
        const char* name;
        std::optional<Answer> answer;  // no value: no network
        int answers, failures;
    };
    const std::vector<Case> cases = {
        {"a wrapped answer", Answer::text("(" + places + ")"), 1, 0},
        {"an unwrapped answer", Answer::json(places), 1, 0},
        {"an error page", Answer::text("<html>服务器错误</html>", "text/html", 500), 0, 1},
        {"an answer without places: none", Answer::json(R"({"status":1})"), 1, 0},
        {"a wrapped answer whose places are no list: none", Answer::text(R"(({"results":5}))"), 1, 0},
        {"a wrapped text that is no JSON", Answer::text("(<html>)"), 0, 1},
        {"a bare list", Answer::json(places.substr(11, places.size() - 12)), 0, 1},
        {"an empty answer", Answer::json(""), 0, 1},
        {"no network", std::nullopt, 0, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // No network is forced only for the case without an answer; the others clear the forced
        // status.
        pf::Reachability::setForcedStatus(c.answer ? std::nullopt
                                                   : std::optional(pf::Reachability::Status::NotReachable));
        if (c.answer) server.answer("POST", "/api/place/list.jspx", *c.answer);
        int answers = 0, failures = 0;
        HotspotService::requestChildAttractionByprams(
            {}, [&](const pf::Value&) { ++answers; }, [&](const pf::HttpError&) { ++failures; });
        EXPECT_EQ(failures, 0) << "never inside the call";
        if (c.answer) {
            // Only a case with an answer has a request to settle.
            EXPECT_TRUE(settle());
        }
        // Waits for deferred callbacks before counting them.
        ASSERT_TRUE(lqtest::untilIdle());
        EXPECT_EQ(answers, c.answers);
        EXPECT_EQ(failures, c.failures);
    }
    // Clears the forced status so that no later test runs offline.
    pf::Reachability::setForcedStatus(std::nullopt);
}

}  // namespace
