// The demo city's answers to the request paths of the app's services beyond the lists and details:
// the nearby items ("lbs"), the place search, the tour lines (list, detail and the lines through an
// attraction), the home slideshow and version, and the signed ".action" interface. Each path
// answers with the keys that its service reads, place answers come wrapped in parentheses, and
// every address in these answers is served at the server's own origin.

#include "devserver/DevServer.h"

#include "tests/support/Fixture.h"

#include <httplib.h>
#include <nlohmann/json.hpp>

#include <QImage>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <functional>
#include <map>
#include <set>
#include <sstream>

namespace {

using json = nlohmann::json;

// The server's origin when it runs on port 8790. The address test looks for it in answers served
// on any other port, where it may not appear.
const std::string kFixedOrigin = "http://127.0.0.1:8790/";
const char* const kLbs = "/api/lbs/list.jspx";
const char* const kPlaces = "/api/place/list.jspx";
const char* const kDetail = "/api/content/detail.jspx";
const char* const kContentList = "/api/content/list.jspx";
const char* const kLineDetail = "/api/tourist_line/detail.jspx";
const char* const kSlideshow = "/api/home/slideshow.jspx";
const char* const kUpdate = "/api/home/update.jspx";
// Prefix of the ".action" interface paths; each case appends its action name.
const std::string kAction = "/kavrent/api/v1/";
const char* const kLineApi = "/kavrent/sm/travel_line_api.action";
// The form of the signed requests (deployment values of the demo configuration).
const httplib::Params kSigned = {
    {"appId", "133"}, {"timestamp", "1400000000"}, {"signature", "00000000000000000000000000000000"}};
// The six category flags of the place request; the tests set a flag to "1" to ask for its
// category.
const std::vector<std::string> kPlaceFlags = {"jingdianCheck", "jiudianCheck",  "meishiCheck",
                                              "xiuxianyuleCheck", "jiaotongCheck", "shenghuofuwuCheck"};

std::string demoDir() { return std::string(LQ_SOURCE_DIR) + "/resources/demo"; }

json readJson(const std::string& path) {
    std::ifstream in(path);
    std::stringstream ss;
    ss << in.rdbuf();
    return json::parse(ss.str());
}

// Haversine distance on a sphere of radius 6371 km, with degrees converted to radians. Two points
// 0.01° of latitude apart give 6371 × 0.01 × π / 180 ≈ 1.11 km.
double distanceKm(double lat1, double lng1, double lat2, double lng2) {
    const double rad = 3.14159265358979323846 / 180.0;
    const double dLat = (lat2 - lat1) * rad, dLng = (lng2 - lng1) * rad;
    const double a = std::pow(std::sin(dLat / 2), 2) +
                     std::cos(lat1 * rad) * std::cos(lat2 * rad) * std::pow(std::sin(dLng / 2), 2);
    return 2 * 6371.0 * std::asin(std::sqrt(a));
}

// Checks contains before reading, since reading a missing key through operator[] on a const
// nlohmann::json is not allowed. It is false for a non-object, a missing key, a non-string or an
// empty string.
bool isText(const json& object, const char* key) {
    return object.is_object() && object.contains(key) && object[key].is_string() &&
           !object[key].get<std::string>().empty();
}

// True only when the key exists and holds an array, which may be empty.
bool isList(const json& object, const char* key) {
    return object.is_object() && object.contains(key) && object[key].is_array();
}

// Returns a copy of form with every pair of more added. Params is a multimap, so a key given in
// both keeps both entries.
httplib::Params with(httplib::Params form, const httplib::Params& more) {
    for (const auto& pair : more) form.insert(pair);
    return form;
}

// The same string walk as in the other tests: every string value in arrays and objects, never
// object keys.
void eachText(const json& value, const std::function<void(const std::string&)>& fn) {
    if (value.is_string()) {
        fn(value.get<std::string>());
    } else if (value.is_structured()) {
        for (const auto& child : value) eachText(child, fn);
    }
}

class ServiceAnswersTest : public lqtest::Fixture {
protected:
    // items maps each attraction and hotel id to its city.json record. Hotels are read after
    // attractions, so a hotel with an attraction's id would replace it.
    void SetUp() override {
        Fixture::SetUp();
        server.setDataDir(demoDir());
        ASSERT_GT(server.start(), 0);
        origin = server.origin() + "/";
        city = readJson(demoDir() + "/city.json");
        for (const char* kind : {"attractions", "hotels"}) {
            for (const json& item : city[kind]) items[item["id"].get<std::string>()] = item;
        }
    }
    void TearDown() override {
        server.stop();
        Fixture::TearDown();
    }

    // A POST answer: its status, content type and body.
    struct Reply {
        int status = 0;
        std::string contentType, body;
    };
    // Unlike postJson, it neither parses nor records the answer, so these answers stay out of the
    // address check.
    Reply post(const std::string& path, const httplib::Params& form) {
        httplib::Client c("127.0.0.1", server.port());
        auto res = c.Post(path, form);
        if (!res) {
            ADD_FAILURE() << path << ": no answer";
            return {};
        }
        return {res->status, res->get_header_value("Content-Type"), res->body};
    }
    // The decoded answer; `wrapped`: the JSON comes inside "(" and ")".
    json postJson(const std::string& path, const httplib::Params& form, bool wrapped = false) {
        const Reply r = post(path, form);
        EXPECT_EQ(r.status, 200) << path;
        std::string text = r.body;
        if (wrapped) {
            if (text.size() < 2 || text.front() != '(' || text.back() != ')') {
                ADD_FAILURE() << path << ": not wrapped in parentheses";
                return nullptr;
            }
            text = text.substr(1, text.size() - 2);
        }
        json j = json::parse(text, nullptr, false);
        if (j.is_discarded()) {
            ADD_FAILURE() << path << ": not JSON";
            return nullptr;
        }
        // Every answer is collected for the address check.
        answers.push_back(j);
        return j;
    }

    // A point counts as in the city when its distance from the city centre in city.json is at most
    // radiusKm; the boundary counts as inside.
    bool inCity(double lat, double lng) const {
        return distanceKm(city["city"]["centre"]["lat"].get<double>(), city["city"]["centre"]["lng"].get<double>(),
                          lat, lng) <= city["city"]["radiusKm"].get<double>();
    }

    // The ids of the attractions that a tour line's variants stop at, in city.json.
    std::set<std::string> linedAttractions() const {
        std::set<std::string> out;
        for (const json& line : city["tourLines"]) {
            for (const json& v : line["variants"]) {
                for (const json& day : v["days"]) {
                    for (const json& stop : day["stops"]) out.insert(stop["id"].get<std::string>());
                }
            }
        }
        return out;
    }

    // A variant of a tour line as the tour-line detail screen reads it.
    void expectVariant(const json& v) {
        // These ASSERTs return only from this helper, so the calling test carries on with the next
        // variant.
        ASSERT_TRUE(isText(v, "name"));
        ASSERT_TRUE(isText(v, "tip"));
        ASSERT_TRUE(isList(v, "subdata"));
        ASSERT_FALSE(v["subdata"].empty());
        size_t stops = 0;
        for (const json& day : v["subdata"]) {
            EXPECT_TRUE(isText(day, "title"));
            ASSERT_TRUE(isList(day, "itemList"));
            EXPECT_FALSE(day["itemList"].empty());
            for (const json& stop : day["itemList"]) {
                SCOPED_TRACE(stop.dump().substr(0, 80));
                ++stops;
                EXPECT_TRUE(isText(stop, "name"));
                EXPECT_TRUE(isText(stop, "note"));
                EXPECT_TRUE(isText(stop, "titleImg"));
                ASSERT_TRUE(isText(stop, "lat") && isText(stop, "lng"));
                // lat and lng come as strings; stod turns them into degrees and throws on text
                // that is not a number.
                EXPECT_TRUE(inCity(std::stod(stop["lat"].get<std::string>()),
                                   std::stod(stop["lng"].get<std::string>())));
                ASSERT_TRUE(isText(stop, "vspotId"));
                // The stop opens the attraction's detail, which lies at the stop.
                const std::string id = stop["vspotId"];
                // Checked first because items[id] would otherwise insert a null entry, and the
                // comparisons below would then fail less clearly.
                ASSERT_TRUE(items.count(id)) << id;
                EXPECT_EQ(stop["name"], items[id]["title"]);
                EXPECT_EQ(stop["lat"], items[id]["lat"]);
                EXPECT_EQ(stop["lng"], items[id]["lng"]);
            }
        }
        // The stop count that the screen shows: the parts of "tip" between ",".
        const std::string tip = v["tip"];
        // Stops are counted over all days. A tip "A,B,C" has 2 commas, so 3 stops are expected.
        EXPECT_EQ(static_cast<size_t>(std::count(tip.begin(), tip.end(), ',')) + 1, stops);
    }

    // A content item as the list and "lbs" parses read it.
    static void expectContentItem(const json& item) {
        EXPECT_TRUE(isText(item, "id"));
        EXPECT_TRUE(isText(item, "title"));
        EXPECT_TRUE(isText(item, "titleImg"));
        ASSERT_TRUE(item.contains("attr") && item["attr"].is_object());
        EXPECT_TRUE(isText(item["attr"], "lat") && isText(item["attr"], "lng") && isText(item["attr"], "addr"));
        ASSERT_TRUE(isList(item, "pictures"));
        for (const json& pic : item["pictures"]) EXPECT_TRUE(isText(pic, "imgPath"));
    }

    devserver::DevServer server;
    std::string origin;
    json city;
    std::map<std::string, json> items;
    // Every answer decoded by postJson, in order, for EveryAddressInTheseAnswersIsServed.
    std::vector<json> answers;
};

TEST_F(ServiceAnswersTest, EachPathAnswersWithTheKeysItsServiceReads) {
    struct Case {
        const char* name;
        std::string path;
        httplib::Params form;
        const char* contentType;
        std::function<void(const json&)> check;
    };
    // The first line's title is captured by copy in its case's lambda, where the answer must name
    // exactly this line.
    const std::string firstLine = city["tourLines"][0]["title"];
    const std::vector<Case> cases = {
        {"lbs: attractions near an attraction", kLbs, {{"type", "2"}, {"id", "2001"}}, "application/json",
         [](const json& a) {
             ASSERT_TRUE(isList(a, "list"));
             // A nearby request answers exactly five items.
             EXPECT_EQ(a["list"].size(), 5u);
             for (const json& item : a["list"]) expectContentItem(item);
         }},
        {"lbs: hotels near an attraction", kLbs, {{"type", "6"}, {"id", "2001"}}, "application/json",
         [](const json& a) {
             ASSERT_TRUE(isList(a, "list"));
             EXPECT_EQ(a["list"].size(), 5u);
         }},
        {"lbs: unknown id", kLbs, {{"type", "2"}, {"id", "999999"}}, "application/json",
         [](const json& a) {
             ASSERT_TRUE(isList(a, "list"));
             EXPECT_TRUE(a["list"].empty());
         }},
        {"detail with tour lines", kDetail, {{"id", "2003"}}, "application/json",
         [](const json& a) {
             ASSERT_TRUE(isList(a, "strokeLines"));
             EXPECT_FALSE(a["strokeLines"].empty());
             EXPECT_TRUE(isText(a, "txt"));
         }},
        {"tour-line list, the service's default", kContentList, {{"channelIds", "169"}, {"modelIds", "13"}},
         "application/json",
         [](const json& a) {
             ASSERT_TRUE(isList(a, "list"));
             EXPECT_FALSE(a["list"].empty());
             for (const json& line : a["list"]) {
                 EXPECT_TRUE(isText(line, "id"));
                 EXPECT_TRUE(isText(line, "title"));
                 EXPECT_TRUE(isText(line, "titleImg"));
                 EXPECT_TRUE(isText(line, "desc"));
                 EXPECT_EQ(line.value("modelId", ""), "13");
             }
         }},
        {"tour-line list, a day filter", kContentList,
         {{"channelIds", "169"}, {"modelIds", "13"}, {"pageNo", "1"}, {"tagIds", "1024"}}, "application/json",
         [](const json& a) {
             ASSERT_TRUE(isList(a, "list"));
             EXPECT_FALSE(a["list"].empty());
         }},
        {"tour-line detail", kLineDetail, {{"id", "7001"}}, "application/json",
         [](const json& a) {
             EXPECT_TRUE(isText(a, "desc"));
             ASSERT_TRUE(isList(a, "strokeLines"));
             EXPECT_EQ(a["strokeLines"].size(), 3u);
         }},
        {"tour lines through an attraction", kLineDetail, {{"id", "2002"}}, "application/json",
         [](const json& a) {
             EXPECT_TRUE(isText(a, "desc"));
             ASSERT_TRUE(isList(a, "strokeLines"));
             EXPECT_GE(a["strokeLines"].size(), 2u);
         }},
        {"tour-line detail, unknown id", kLineDetail, {{"id", "999999"}}, "application/json",
         [](const json& a) {
             EXPECT_TRUE(isText(a, "desc"));
             ASSERT_TRUE(isList(a, "strokeLines"));
             EXPECT_TRUE(a["strokeLines"].empty());
         }},
        {"home slideshow", kSlideshow, {}, "application/json",
         [](const json& a) {
             ASSERT_TRUE(isList(a, "list"));
             EXPECT_FALSE(a["list"].empty());
             for (const json& slide : a["list"]) {
                 EXPECT_TRUE(isText(slide, "imgKey"));
                 EXPECT_TRUE(isText(slide, "modelId"));
                 ASSERT_TRUE(isList(slide, "attr") && !slide["attr"].empty());
                 EXPECT_TRUE(isText(slide["attr"][0], "linkKey"));
             }
         }},
        {"home update", kUpdate, {{"smVersion", "1.0"}, {"smPlatform", "ios"}}, "application/json",
         [](const json& a) { EXPECT_EQ(a.value("smVersion", ""), "1.0"); }},
        {"version query", kAction + "soft_manage!selectNewVersion.action", with({{"type", "1"}}, kSigned),
         "application/json",
         [](const json& a) {
             ASSERT_TRUE(a.contains("smNewVersion"));
             EXPECT_TRUE(isText(a["smNewVersion"], "version"));
         }},
        {"signed tour-line list", kAction + "travel_line!lineList.action", with({{"areaId", "102"}}, kSigned),
         "application/json",
         [](const json& a) {
             ASSERT_TRUE(a.contains("data") && isList(a["data"], "travelLineList"));
             EXPECT_FALSE(a["data"]["travelLineList"].empty());
             for (const json& line : a["data"]["travelLineList"]) {
                 EXPECT_TRUE(line["id"].is_number_integer());
                 EXPECT_TRUE(isText(line, "lineName"));
                 EXPECT_TRUE(line["days"].is_number_integer());
                 EXPECT_TRUE(isText(line, "pic"));
             }
         }},
        {"pictures of an attraction", kAction + "hotspot!newView.action", {{"hotId", "2001"}, {"appId", "133"}},
         "application/json",
         [](const json& a) {
             ASSERT_TRUE(a.contains("data") && isList(a["data"], "imgList"));
             EXPECT_EQ(a["data"]["imgList"].size(), 3u);
             for (const json& img : a["data"]["imgList"]) {
                 EXPECT_EQ(img["objId"], 2001);
                 EXPECT_TRUE(img["id"].is_number_integer());
                 EXPECT_TRUE(isText(img, "bigImg"));
             }
         }},
        {"pictures of an unknown hotspot", kAction + "hotspot!newView.action", {{"hotId", "1"}, {"appId", "133"}},
         "application/json",
         [](const json& a) {
             ASSERT_TRUE(a.contains("data") && isList(a["data"], "imgList"));
             EXPECT_TRUE(a["data"]["imgList"].empty());
         }},
        {"favourites", kAction + "member!newFav.action", with({{"memberId", "1"}, {"type", "2"}}, kSigned),
         "application/json",
         [](const json& a) {
             EXPECT_EQ(a.value("result", ""), "success");
             EXPECT_TRUE(a.contains("data"));
         }},
        {"save a favourite", kAction + "member!newSaveFav.action",
         with({{"memberId", "1"}, {"targetId", "2001"}, {"type", "2"}}, kSigned), "application/json",
         [](const json& a) { EXPECT_EQ(a.value("result", ""), "success"); }},
        {"password by code", kAction + "member!updatePwdByAuthCode.action",
         {{"username", "demo"}, {"authcode", "1234"}, {"newPwd", "secret"}, {"appId", "133"}}, "application/json",
         [](const json& a) { EXPECT_EQ(a.value("result", ""), "success"); }},
        {"start-up sync", kAction + "data!sync.action?syncDate=20140301000000&appId=133&timestamp=1400000000"
                                    "&signature=00000000000000000000000000000000",
         {}, "text/html",
         [](const json& a) {
             EXPECT_EQ(a.value("result", ""), "success");
             ASSERT_TRUE(a.contains("data") && a["data"].contains("root"));
             const json& root = a["data"]["root"];
             for (const char* key : {"channel", "tag", "area"}) {
                 SCOPED_TRACE(key);
                 ASSERT_TRUE(isList(root, key));
                 EXPECT_FALSE(root[key].empty());
                 for (const json& entry : root[key]) EXPECT_TRUE(entry["id"].is_number_integer());
             }
             for (const json& c : root["channel"]) EXPECT_TRUE(isText(c, "channelName"));
             for (const json& t : root["tag"]) EXPECT_TRUE(isText(t, "name") && t["tagTypeId"].is_number_integer());
             for (const json& area : root["area"]) {
                 EXPECT_TRUE(isText(area, "name"));
                 EXPECT_TRUE(area["latitude"].is_number() && area["longitude"].is_number());
             }
         }},
        {"administration server's line", kLineApi, {{"name", firstLine}}, "application/json",
         [firstLine](const json& a) {
             ASSERT_TRUE(isList(a, "travelLineList"));
             ASSERT_EQ(a["travelLineList"].size(), 1u);
             EXPECT_EQ(a["travelLineList"][0].value("lineName", ""), firstLine);
         }},
        {"administration server, unknown line", kLineApi, {{"name", "无此路线"}}, "application/json",
         [](const json& a) {
             ASSERT_TRUE(isList(a, "travelLineList"));
             EXPECT_TRUE(a["travelLineList"].empty());
         }},
    };
    // Each case is sent with post rather than postJson. Its body is parsed as is (no parentheses)
    // and must be a JSON object before its own check runs.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Reply r = post(c.path, c.form);
        ASSERT_EQ(r.status, 200);
        EXPECT_EQ(r.contentType, c.contentType);
        const json answer = json::parse(r.body, nullptr, false);
        ASSERT_FALSE(answer.is_discarded());
        ASSERT_TRUE(answer.is_object());
        c.check(answer);
    }
}

TEST_F(ServiceAnswersTest, PlaceAnswersAreWrappedAndHoldThePlacesOfTheirFlags) {
    // The map's first request (all six flags, the wider box, 100 a page) and its category buttons.
    const httplib::Params box = {{"leftBottomLng", "120.05"}, {"leftBottomLat", "30.15"},
                                 {"topRightLng", "120.27"},  {"topRightLat", "30.35"}, {"pageNo", "1"}};
    // The map's first request: the box, 100 per page and all six flags at "1".
    httplib::Params all = with(box, {{"pageSize", "100"}});
    for (const std::string& flag : kPlaceFlags) all.emplace(flag, "1");
    struct Case {
        const char* name;
        httplib::Params form;
        std::set<int> categories;
    };
    // Each flag selects its categories, and leisure maps to two. With no flag at all, the request
    // gets the same categories as with all six.
    const std::vector<Case> cases = {
        {"all six", all, {2, 6, 103, 105, 106, 107, 108}},
        {"attractions", with(box, {{"pageSize", "50"}, {"jingdianCheck", "1"}}), {2}},
        {"hotels", with(box, {{"pageSize", "50"}, {"jiudianCheck", "1"}}), {6}},
        {"food", with(box, {{"pageSize", "50"}, {"meishiCheck", "1"}}), {105}},
        {"leisure", with(box, {{"pageSize", "50"}, {"xiuxianyuleCheck", "1"}}), {103, 106}},
        {"transport", with(box, {{"pageSize", "50"}, {"jiaotongCheck", "1"}}), {107}},
        {"services", with(box, {{"pageSize", "50"}, {"shenghuofuwuCheck", "1"}}), {108}},
        {"no flag", box, {2, 6, 103, 105, 106, 107, 108}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case is posted twice: the raw reply gives the content type, and postJson unwraps
        // the parentheses and records the answer.
        const Reply r = post(kPlaces, c.form);
        EXPECT_EQ(r.contentType, "text/javascript");
        const json answer = postJson(kPlaces, c.form, true);
        ASSERT_TRUE(isList(answer, "results"));
        std::set<int> categories;
        std::set<std::string> uids;
        for (const json& place : answer["results"]) {
            SCOPED_TRACE(place.dump().substr(0, 80));
            EXPECT_TRUE(isText(place, "name"));
            EXPECT_TRUE(isText(place, "address"));
            ASSERT_TRUE(isText(place, "uid"));
            // insert returns false in .second when the uid is already in the set, so a uid
            // repeated within one answer fails.
            EXPECT_TRUE(uids.insert(place["uid"].get<std::string>()).second) << "uid used twice";
            ASSERT_TRUE(place["category"].is_number_integer());
            categories.insert(place["category"].get<int>());
            ASSERT_TRUE(place.contains("location"));
            ASSERT_TRUE(place["location"]["lat"].is_number() && place["location"]["lng"].is_number());
            EXPECT_TRUE(inCity(place["location"]["lat"].get<double>(), place["location"]["lng"].get<double>()));
            ASSERT_TRUE(isList(place, "pictures"));
            EXPECT_FALSE(place["pictures"].empty());
            for (const json& pic : place["pictures"]) EXPECT_TRUE(isText(pic, "imgPath") && isText(pic, "desc"));
            // An attraction or a hotel is found under its content id, so its callout opens its detail;
            // every other place has a detail of its own under its uid (its 详情 opens the hotel
            // detail on it).
            if (place["category"] == 2 || place["category"] == 6) {
                EXPECT_TRUE(items.count(place["uid"].get<std::string>()));
            } else {
                json detail = postJson(kDetail, {{"id", place["uid"].get<std::string>()}});
                EXPECT_EQ(detail["id"], place["uid"]);
                EXPECT_EQ(detail["title"], place["name"]);
                EXPECT_TRUE(isText(detail, "txt"));
                EXPECT_EQ(detail["attr"]["addr"], place["address"]);
                EXPECT_EQ(detail["attr"]["orderPhone"], place["phone"]);
                ASSERT_TRUE(isList(detail, "pictures"));
                EXPECT_EQ(detail["pictures"], place["pictures"]);
            }
        }
        EXPECT_EQ(categories, c.categories);
        // When attractions are included, the answer holds at least as many places as city.json has
        // attractions.
        if (c.categories.count(2)) {
            EXPECT_GE(answer["results"].size(), city["attractions"].size());
        }
    }
}

TEST_F(ServiceAnswersTest, EveryItemHasItsNearestItemsOfBothKinds) {
    struct Kind {
        const char* type;
        const char* items;
    };
    for (const Kind& kind : {Kind{"2", "attractions"}, Kind{"6", "hotels"}}) {
        // Every attraction and hotel is checked against both kinds. Its own id is left out, so an
        // item is never its own neighbour.
        for (const auto& [id, item] : items) {
            SCOPED_TRACE(std::string("type ") + kind.type + " near " + id);
            const double lat = std::stod(item["lat"].get<std::string>());
            const double lng = std::stod(item["lng"].get<std::string>());
            std::vector<std::pair<double, std::string>> byDistance;
            for (const json& other : city[kind.items]) {
                if (other["id"] == id) continue;
                byDistance.emplace_back(distanceKm(lat, lng, std::stod(other["lat"].get<std::string>()),
                                                   std::stod(other["lng"].get<std::string>())),
                                        other["id"].get<std::string>());
            }
            // The pairs sort by distance and then by id, so the expected order is fixed even when
            // two items are equally far.
            std::sort(byDistance.begin(), byDistance.end());
            const json answer = postJson(kLbs, {{"type", kind.type}, {"id", id}});
            ASSERT_TRUE(isList(answer, "list"));
            ASSERT_EQ(answer["list"].size(), 5u);
            for (size_t n = 0; n < 5; ++n) {
                const json& near = answer["list"][n];
                expectContentItem(near);
                // The answer must list the five nearest items in city.json's distances, nearest
                // first.
                EXPECT_EQ(near.value("id", ""), byDistance[n].second) << "the nearest first";
                EXPECT_EQ(near["attr"].value("lat", ""), items[byDistance[n].second]["lat"].get<std::string>());
            }
        }
    }
}

TEST_F(ServiceAnswersTest, TourLinesLeadFromTheListToTheirStopsAndBack) {
    // The list: the service's first page, then the screen's later pages, hold every line once.
    std::vector<std::string> listed;
    // The first page is requested without pageNo, as the service sends it. Pages 2 to total + 1
    // follow, so the last one requested lies past the end. With total 2, pages 1, 2 and 3 are
    // read.
    std::vector<json> pages = {postJson(kContentList, {{"channelIds", "169"}, {"modelIds", "13"}})};
    const int total = pages[0]["pager"]["totalPage"];
    for (int n = 2; n <= total + 1; ++n) {
        pages.push_back(
            postJson(kContentList, {{"channelIds", "169"}, {"modelIds", "13"}, {"pageNo", std::to_string(n)}}));
    }
    for (const json& page : pages) {
        for (const json& line : page["list"]) listed.push_back(line["id"]);
    }
    EXPECT_TRUE(pages.back()["list"].empty()) << "a page past the end is empty";
    std::vector<std::string> expected;
    for (const json& line : city["tourLines"]) expected.push_back(line["id"]);
    // The lines must come in city.json order, each once, across all pages.
    EXPECT_EQ(listed, expected);
    EXPECT_GE(expected.size(), 4u);
    // The list shows at most two pages.
    EXPECT_LE(expected.size(), 2 * city["tourPageSize"].get<size_t>());

    // Each day filter selects the lines of that many days.
    std::map<std::string, size_t> daysOf;
    // A line without variants names its number of days itself.
    for (const json& line : city["tourLines"]) {
        // A line's days count as the days of its first variant. A line without variants gives its
        // own "days". For a first variant with three entries in "days", the line counts as 3 days.
        daysOf[line["id"]] =
            line["variants"].empty() ? line["days"].get<size_t>() : line["variants"][0]["days"].size();
    }
    for (const json& tag : city["tourDays"]) {
        SCOPED_TRACE(tag["name"].get<std::string>());
        std::set<std::string> want, got;
        for (const auto& [id, days] : daysOf) {
            if (static_cast<int>(days) == tag["days"].get<int>()) want.insert(id);
        }
        // Only the first page of each filter is read, so every day filter's lines must fit on one
        // page.
        const json page = postJson(kContentList, {{"channelIds", "169"}, {"modelIds", "13"}, {"pageNo", "1"},
                                                  {"tagIds", tag["id"].get<std::string>()}});
        for (const json& line : page["list"]) got.insert(line["id"]);
        EXPECT_EQ(got, want);
        EXPECT_FALSE(got.empty());
    }

    // Each line's detail: its variants, all of its number of days.
    for (const json& line : city["tourLines"]) {
        const std::string id = line["id"];
        SCOPED_TRACE("line " + id);
        const json detail = postJson(kLineDetail, {{"id", id}});
        EXPECT_EQ(detail.value("title", ""), line["title"].get<std::string>());
        EXPECT_TRUE(isText(detail, "desc"));
        ASSERT_TRUE(isList(detail, "strokeLines"));
        // One strokeLines entry per variant, and every variant must have as many days as the
        // first.
        ASSERT_EQ(detail["strokeLines"].size(), line["variants"].size());
        for (const json& v : detail["strokeLines"]) {
            expectVariant(v);
            EXPECT_EQ(v["subdata"].size(), daysOf[id]);
        }
    }

    // An attraction that lines pass: its detail and the tour-line detail of its id give the same
    // variants, each through the attraction; any other attraction has none.
    const std::set<std::string> lined = linedAttractions();
    EXPECT_LT(lined.size(), city["attractions"].size()) << "some attraction opens the list instead";
    for (const json& a : city["attractions"]) {
        const std::string id = a["id"];
        SCOPED_TRACE("attraction " + id);
        const json detail = postJson(kDetail, {{"id", id}});
        const json lines = postJson(kLineDetail, {{"id", id}});
        ASSERT_TRUE(isList(lines, "strokeLines"));
        if (!lined.count(id)) {
            // An attraction that no line passes must not carry the key at all, and its tour-line
            // answer is an empty list.
            EXPECT_FALSE(detail.contains("strokeLines"));
            EXPECT_TRUE(lines["strokeLines"].empty());
            continue;
        }
        ASSERT_TRUE(isList(detail, "strokeLines"));
        EXPECT_FALSE(detail["strokeLines"].empty());
        // The attraction's detail and the tour-line detail for its id must return the same
        // variants in the same order.
        EXPECT_EQ(detail["strokeLines"], lines["strokeLines"]);
        for (const json& v : detail["strokeLines"]) {
            expectVariant(v);
            bool passes = false;
            for (const json& day : v["subdata"]) {
                // A variant passes the attraction when any stop of any day opens it.
                for (const json& stop : day["itemList"]) passes = passes || stop["vspotId"] == id;
            }
            EXPECT_TRUE(passes) << v["name"];
        }
    }
}

TEST_F(ServiceAnswersTest, EveryAddressInTheseAnswersIsServed) {
    // These calls exist only to fill answers. Each path whose addresses are checked is called for
    // every line and every item, and every result is recorded by postJson.
    postJson(kSlideshow, {});
    for (const json& line : city["tourLines"]) {
        postJson(kLineDetail, {{"id", line["id"].get<std::string>()}});
        postJson(kLineApi, {{"name", line["title"].get<std::string>()}});
    }
    postJson(kContentList, {{"channelIds", "169"}, {"modelIds", "13"}});
    postJson(kContentList, {{"channelIds", "169"}, {"modelIds", "13"}, {"pageNo", "2"}});
    postJson(kAction + "travel_line!lineList.action", with({{"areaId", "102"}}, kSigned));
    for (const auto& [id, item] : items) {
        postJson(kLbs, {{"type", "2"}, {"id", id}});
        postJson(kLbs, {{"type", "6"}, {"id", id}});
        postJson(kLineDetail, {{"id", id}});
        postJson(kAction + "hotspot!newView.action", {{"hotId", id}, {"appId", "133"}});
    }
    httplib::Params all;
    for (const std::string& flag : kPlaceFlags) all.emplace(flag, "1");
    postJson(kPlaces, all, true);
    // The sync action is posted here with an empty form and no query string.
    postJson(kAction + "data!sync.action", {});

    std::set<std::string> addresses;
    for (const json& answer : answers) {
        eachText(answer, [&](const std::string& text) {
            if (text.rfind("http://", 0) == 0 || text.rfind("https://", 0) == 0) {
                EXPECT_EQ(text.rfind(origin, 0), 0u) << text;
                addresses.insert(text);
            }
        });
        // On port 8790 the server's own origin equals kFixedOrigin, so the check only means
        // something on any other port.
        if (server.port() != 8790) {
            EXPECT_EQ(answer.dump().find(kFixedOrigin), std::string::npos);
        }
    }
    // The answers gathered above must hold at least 100 distinct addresses.
    ASSERT_GE(addresses.size(), 100u);

    httplib::Client c("127.0.0.1", server.port());
    size_t pictures = 0;
    for (const std::string& address : addresses) {
        SCOPED_TRACE(address);
        // An address at another origin has already failed above; it is skipped because it cannot
        // be requested from this server.
        if (address.rfind(origin, 0) != 0) continue;
        const std::string path = "/" + address.substr(origin.size());
        auto res = c.Get(path);
        ASSERT_TRUE(res);
        ASSERT_EQ(res->status, 200);
        // The items' booking and panorama pages are the only pages linked, the attractions' audio
        // guides the only sounds and their videos the only films; everything else is a picture.
        if (path.rfind("/booking/", 0) == 0 || path.rfind("/pano/", 0) == 0) {
            EXPECT_EQ(res->get_header_value("Content-Type"), "text/html");
            continue;
        }
        if (path.rfind("/audio/", 0) == 0) {
            EXPECT_EQ(res->get_header_value("Content-Type"), "audio/mpeg");
            EXPECT_FALSE(res->body.empty());
            continue;
        }
        // Attractions' own videos are demo clips.
        if (path.rfind("/video/", 0) == 0) {
            EXPECT_EQ(res->get_header_value("Content-Type"), "video/x-msvideo");
            EXPECT_FALSE(res->body.empty());
            continue;
        }
        ++pictures;
        ASSERT_EQ(res->get_header_value("Content-Type"), "image/jpeg");
        QImage image;
        ASSERT_TRUE(image.loadFromData(reinterpret_cast<const uchar*>(res->body.data()),
                                       static_cast<int>(res->body.size()), "JPG"));
        EXPECT_EQ(image.width(), 640);
        // Every picture must be 640 wide. Its height depends on its folder: a path containing
        // /upload/ad/ must be 640×360, no, 640×300; one containing /upload/xl/ must be 640×360;
        // any other must be 640×400.
        const int height = path.find("/upload/ad/") != std::string::npos   ? 300
                           : path.find("/upload/xl/") != std::string::npos ? 360
                                                                            : 400;
        EXPECT_EQ(image.height(), height);
    }
    // At least 100 of the served addresses must be JPEG pictures.
    EXPECT_GE(pictures, 100u);
}

}  // namespace
