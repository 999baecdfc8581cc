// The demo city served by the local content server: every route reaches its answer, the list
// pages chain, every listed item has a detail, every address in every answer is served, and the
// slideshow and filter-tag answers carry the keys that the screens read.

#include "devserver/DevServer.h"

#include "tests/support/Fixture.h"

#include <httplib.h>
#include <nlohmann/json.hpp>

#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QTemporaryDir>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <set>
#include <sstream>

namespace {

using json = nlohmann::json;
using devserver::DevServer;

// The city area: every item lies within this distance of the centre.
constexpr double kCentreLat = 30.25;
// Together with the radius, the centre bounds every listed item's position, checked with
// distanceKm.
constexpr double kCentreLng = 120.16;
constexpr double kRadiusKm = 10.0;
// Rows expected on every full list page; the last page may hold from 1 up to this many.
constexpr size_t kPageSize = 10;
// The origin that whole addresses are written with in the demo answers.
const std::string kFixedOrigin = "http://127.0.0.1:8790/";

// These are the attraction list, the hotel list, item details (which answer a sub-attraction list
// when sent type=jingqd), the slideshow and the filter tags. The tests send each of them as a form
// POST.
const char* const kAttractions = "/api/hotspot/list.jspx";
const char* const kHotels = "/api/tools/yp/hotel_list.jspx";
const char* const kDetail = "/api/content/detail.jspx";
const char* const kSlides = "/api/raiders/ad/list.jspx";
const char* const kTags = "/api/dandt/list.jspx";

// LQ_SOURCE_DIR comes from the build, so the server is pointed at the demo folder in the source
// tree.
std::string demoDir() { return std::string(LQ_SOURCE_DIR) + "/resources/demo"; }

// Reads the whole file as bytes. A file that cannot be opened gives an empty string, which then
// fails the callers' JSON checks.
std::string readText(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

// Creates the parent folders first, because ofstream does not create them.
void writeFile(const QString& path, const std::string& text) {
    QDir().mkpath(QFileInfo(path).absolutePath());
    std::ofstream(path.toStdString(), std::ios::binary) << text;
}

// Great-circle distance by the haversine formula with an earth radius of 6371 km. For example, two
// points 0.09° of latitude apart come out at about 10.0 km.
double distanceKm(double lat1, double lng1, double lat2, double lng2) {
    const double rad = 3.14159265358979323846 / 180.0;
    const double dLat = (lat2 - lat1) * rad, dLng = (lng2 - lng1) * rad;
    const double a = std::pow(std::sin(dLat / 2), 2) + std::cos(lat1 * rad) * std::cos(lat2 * rad) * std::pow(std::sin(dLng / 2), 2);
    return 2 * 6371.0 * std::asin(std::sqrt(a));
}

// A text value that is present and not empty.
bool isText(const json& object, const char* key) {
    // A missing key, a non-string value and an empty string all give false. A non-object value
    // gives false before any lookup is made.
    return object.is_object() && object.contains(key) && object[key].is_string() && !object[key].get<std::string>().empty();
}

// Calls `fn` with every text anywhere inside the value.
void eachText(const json& value, const std::function<void(const std::string&)>& fn) {
    // Visits array elements and object values, not object keys.
    if (value.is_string()) {
        fn(value.get<std::string>());
    } else if (value.is_structured()) {
        for (const auto& child : value) eachText(child, fn);
    }
}

// A recursive search through arrays and objects; used on the filter-tag answers.
bool hasNull(const json& value) {
    if (value.is_null()) return true;
    if (value.is_structured()) {
        for (const auto& child : value) {
            if (hasNull(child)) return true;
        }
    }
    return false;
}

class DemoDataTest : public lqtest::Fixture {
protected:
    // start must return a positive value for the test to go on. origin gets a trailing slash so
    // that prefix checks with rfind(origin, 0) match whole path starts.
    void SetUp() override {
        Fixture::SetUp();
        server.setDataDir(demoDir());
        ASSERT_GT(server.start(), 0);
        origin = server.origin() + "/";
    }
    void TearDown() override {
        server.stop();
        Fixture::TearDown();
    }

    httplib::Result post(const std::string& path, const httplib::Params& form) {
        // Opens a new client for each request, on the port this run's server took.
        httplib::Client c("127.0.0.1", server.port());
        return c.Post(path, form);
    }
    httplib::Result get(const std::string& path) {
        httplib::Client c("127.0.0.1", server.port());
        return c.Get(path);
    }

    // The decoded answer of a form POST; null (with a failure) when it is not 200 and JSON.
    json postJson(const std::string& path, const httplib::Params& form) {
        // Records a failure and returns a null json rather than throwing, so a caller's following
        // is_object check fails too.
        auto res = post(path, form);
        if (!res) {
            ADD_FAILURE() << path << ": no answer";
            return nullptr;
        }
        EXPECT_EQ(res->status, 200) << path;
        // With exceptions off, invalid text parses to a discarded value instead of throwing.
        json j = json::parse(res->body, nullptr, false);
        if (j.is_discarded()) {
            ADD_FAILURE() << path << ": not JSON";
            return nullptr;
        }
        return j;
    }

    // Every page of a list, from "pageNo" 1 until the page whose "pageNo" equals "totalPage".
    std::vector<json> pages(const std::string& path) {
        std::vector<json> out;
        int total = -1;
        // Stops after 50 pages, so a pager that never reaches totalPage cannot loop forever.
        for (int n = 1; n <= 50; ++n) {
            SCOPED_TRACE(path + " page " + std::to_string(n));
            const json page = postJson(path, {{"pageNo", std::to_string(n)}});
            if (!page.is_object() || !page.contains("pager") || !page.contains("list")) {
                ADD_FAILURE() << "not a paged list";
                break;
            }
            out.push_back(page);
            const json& pager = page["pager"];
            if (!pager["pageNo"].is_number_integer() || !pager["totalPage"].is_number_integer()) {
                ADD_FAILURE() << "pageNo and totalPage must be numbers";
                break;
            }
            EXPECT_EQ(pager["pageNo"].get<int>(), n);
            // totalPage is taken from page 1 and must be the same on every later page.
            if (total < 0) total = pager["totalPage"].get<int>();
            EXPECT_EQ(pager["totalPage"].get<int>(), total);
            if (pager["pageNo"].get<int>() == pager["totalPage"].get<int>()) break;
        }
        // For example, totalPage 3 needs exactly pages 1, 2 and 3. A break on a malformed page
        // also shows up as a count mismatch here.
        EXPECT_EQ(static_cast<int>(out.size()), total) << path;
        return out;
    }

    std::vector<json> items(const std::string& path) {
        std::vector<json> out;
        for (const json& page : pages(path)) {
            for (const json& item : page["list"]) out.push_back(item);
        }
        return out;
    }

    std::vector<json> allItems() {
        std::vector<json> out = items(kAttractions);
        for (const json& h : items(kHotels)) out.push_back(h);
        return out;
    }

    DevServer server;
    std::string origin;
};

TEST_F(DemoDataTest, EveryRouteFileExistsIsJsonAndIsReachedByItsMatch) {
    const json routes = json::parse(readText(demoDir() + "/routes.json"), nullptr, false);
    ASSERT_TRUE(routes.is_array());
    const std::set<std::string> needed = {kAttractions, kHotels, kDetail, kSlides, kTags};
    std::set<std::string> routed;
    for (const json& route : routes) {
        ASSERT_TRUE(route.is_object());
        // A route without a path counts under the empty path.
        const std::string path = route.value("path", "");
        SCOPED_TRACE(route.dump());
        routed.insert(path);
        // Routes with an inline body and no file are only counted as routed.
        if (!route.contains("file")) continue;
        const std::string file = demoDir() + "/" + route["file"].get<std::string>();
        ASSERT_TRUE(std::filesystem::is_regular_file(file));
        const std::string text = readText(file);
        // A route without a contentType is treated as JSON.
        if (route.value("contentType", std::string("application/json")).find("json") != std::string::npos) {
            EXPECT_FALSE(json::parse(text, nullptr, false).is_discarded());
        }
        // Sending exactly the route's fields reaches this route's answer (no earlier route hides it).
        if (route.value("method", std::string("*")) != "POST") continue;
        httplib::Params form;
        if (route.contains("match")) {
            // Non-string match values are sent as their JSON text, so the number 2 is sent as "2".
            for (const auto& [key, value] : route["match"].items()) form.emplace(key, value.is_string() ? value.get<std::string>() : value.dump());
        }
        auto res = post(path, form);
        ASSERT_TRUE(res);
        EXPECT_EQ(res->status, route.value("status", 200));
        std::string expected = text;
        // The server writes its own origin over the fixed one, so the expected text is rewritten
        // the same way. The search resumes after the inserted origin, so the text just written is
        // never matched again.
        for (size_t at = expected.find(kFixedOrigin); at != std::string::npos; at = expected.find(kFixedOrigin, at + origin.size())) {
            expected.replace(at, kFixedOrigin.size(), origin);
        }
        EXPECT_EQ(res->body, expected);
    }
    // Every route the other tests use must appear in routes.json.
    for (const std::string& path : needed) EXPECT_TRUE(routed.count(path)) << path;
}

TEST_F(DemoDataTest, ListPagesChainAndEveryItemLiesInTheCity) {
    struct Case {
        const char* name;
        const char* path;
        size_t atLeast;
        const char* telephoneKey;
    };
    // Attractions carry their phone number under phone, hotels under orderPhone.
    const std::vector<Case> cases = {
        {"attractions", kAttractions, 20, "phone"},
        {"hotels", kHotels, 10, "orderPhone"},
    };
    std::set<std::string> ids;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::vector<json> list = pages(c.path);
        ASSERT_FALSE(list.empty());
        size_t count = 0;
        for (size_t p = 0; p < list.size(); ++p) {
            const size_t rows = list[p]["list"].size();
            // Every page but the last must be full.
            if (p + 1 < list.size()) {
                EXPECT_EQ(rows, kPageSize) << "page " << p + 1;
            } else {
                EXPECT_GE(rows, 1u);
                EXPECT_LE(rows, kPageSize);
            }
            for (const json& item : list[p]["list"]) {
                SCOPED_TRACE(item.dump().substr(0, 80));
                ++count;
                ASSERT_TRUE(isText(item, "id"));
                // ids is shared across both lists, so an id may not appear among both attractions
                // and hotels.
                EXPECT_TRUE(ids.insert(item["id"].get<std::string>()).second) << "id used twice";
                EXPECT_TRUE(isText(item, "title"));
                ASSERT_TRUE(isText(item, "titleImg"));
                // rfind(origin, 0) == 0 is a prefix test: the picture address must start with this
                // server's origin.
                EXPECT_EQ(item["titleImg"].get<std::string>().rfind(origin, 0), 0u);
                ASSERT_TRUE(item.contains("attr") && item["attr"].is_object());
                const json& attr = item["attr"];
                ASSERT_TRUE(isText(attr, "lat") && isText(attr, "lng"));
                // The coordinates are strings in the answers and are parsed as doubles.
                const double lat = std::stod(attr["lat"].get<std::string>()), lng = std::stod(attr["lng"].get<std::string>());
                EXPECT_LE(distanceKm(kCentreLat, kCentreLng, lat, lng), kRadiusKm);
                EXPECT_TRUE(isText(attr, "addr"));
                EXPECT_TRUE(isText(attr, c.telephoneKey));
                if (std::string(c.path) == kHotels) {
                    ASSERT_TRUE(isText(attr, "hotelType"));
                    const std::string cls = attr["hotelType"];
                    // hotelType is one of the four class codes "1" to "4".
                    EXPECT_TRUE(cls == "1" || cls == "2" || cls == "3" || cls == "4") << cls;
                }
            }
        }
        EXPECT_GE(count, c.atLeast);
        // A request without a page number (a filter choice) answers the first page.
        EXPECT_EQ(postJson(c.path, {}), list.front());
    }
}

TEST_F(DemoDataTest, EveryListedItemHasADetailAnswer) {
    // Both lists are filled before the cases are built, because Case holds references to them.
    const std::vector<json> attractions = items(kAttractions);
    const std::vector<json> hotels = items(kHotels);
    struct Case {
        const char* name;
        const std::vector<json>& list;
        // Each kind's details must carry this modelId: "10" for attractions and "11" for hotels.
        const char* modelId;
        const char* telephoneKey;
    };
    const std::vector<Case> cases = {
        {"attractions", attractions, "10", "phone"},
        {"hotels", hotels, "11", "orderPhone"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_FALSE(c.list.empty());
        for (const json& item : c.list) {
            const std::string id = item["id"];
            SCOPED_TRACE(id);
            // Each listed id must return a detail whose id, title and coordinates match the list
            // entry.
            const json d = postJson(kDetail, {{"id", id}});
            ASSERT_TRUE(d.is_object());
            EXPECT_EQ(d.value("id", ""), id);
            EXPECT_EQ(d.value("title", ""), item["title"].get<std::string>());
            EXPECT_EQ(d.value("modelId", ""), c.modelId);
            EXPECT_TRUE(isText(d, "desc"));
            EXPECT_TRUE(isText(d, "txt"));
            ASSERT_TRUE(d.contains("attr") && d["attr"].is_object());
            EXPECT_EQ(d["attr"].value("lat", ""), item["attr"]["lat"].get<std::string>());
            EXPECT_EQ(d["attr"].value("lng", ""), item["attr"]["lng"].get<std::string>());
            EXPECT_TRUE(isText(d["attr"], c.telephoneKey));
            ASSERT_TRUE(d.contains("pictures") && d["pictures"].is_array());
            // Each detail has two to four pictures, each with an address at this origin and a
            // description.
            EXPECT_GE(d["pictures"].size(), 2u);
            EXPECT_LE(d["pictures"].size(), 4u);
            for (const json& pic : d["pictures"]) {
                ASSERT_TRUE(isText(pic, "imgPath"));
                EXPECT_EQ(pic["imgPath"].get<std::string>().rfind(origin, 0), 0u);
                EXPECT_TRUE(isText(pic, "desc"));
            }
            ASSERT_TRUE(d.contains("tags") && d["tags"].is_array());
            EXPECT_FALSE(d["tags"].empty());
            for (const json& tag : d["tags"]) EXPECT_TRUE(isText(tag, "tagName"));
        }
    }
    // An id that is not in the city has no answer.
    auto res = post(kDetail, {{"id", "999999"}});
    ASSERT_TRUE(res);
    // An unknown id answers 404 rather than an empty object.
    EXPECT_EQ(res->status, 404);
}

TEST_F(DemoDataTest, SubAttractionListsNameAttractionsWithDetails) {
    std::set<std::string> known;
    for (const json& item : items(kAttractions)) known.insert(item["id"].get<std::string>());
    size_t parents = 0;
    for (const std::string& id : known) {
        SCOPED_TRACE(id);
        // With type=jingqd, the detail route answers the item's sub-attraction list. An item
        // without children answers an empty list.
        const json answer = postJson(kDetail, {{"type", "jingqd"}, {"id", id}});
        ASSERT_TRUE(answer.is_object() && answer.contains("list") && answer["list"].is_array());
        if (!answer["list"].empty()) ++parents;
        for (const json& child : answer["list"]) {
            ASSERT_TRUE(isText(child, "id"));
            const std::string childId = child["id"];
            // Each child must itself be a listed attraction other than its parent, and its own
            // detail must answer with its id.
            EXPECT_TRUE(known.count(childId)) << childId;
            EXPECT_NE(childId, id);
            EXPECT_TRUE(isText(child, "title"));
            EXPECT_TRUE(isText(child, "titleImg"));
            EXPECT_TRUE(isText(child["attr"], "addr"));
            EXPECT_TRUE(isText(child["attr"], "lat"));
            EXPECT_TRUE(isText(child["attr"], "lng"));
            EXPECT_EQ(postJson(kDetail, {{"id", childId}}).value("id", ""), childId);
        }
    }
    // At least one attraction must have children.
    EXPECT_GE(parents, 1u);
}

TEST_F(DemoDataTest, EveryAddressInEveryAnswerIsServedAtThisServersOrigin) {
    std::vector<json> answers;
    // Collects every answer the app can receive: all list pages, each item's detail and sub-list,
    // the slideshow and both tag sets.
    for (const char* path : {kAttractions, kHotels}) {
        for (const json& page : pages(path)) answers.push_back(page);
    }
    for (const json& item : allItems()) {
        answers.push_back(postJson(kDetail, {{"id", item["id"].get<std::string>()}}));
        answers.push_back(postJson(kDetail, {{"type", "jingqd"}, {"id", item["id"].get<std::string>()}}));
    }
    // Tag type 2 holds the attraction filters and type 3 the hotel filters, as
    // FilterTagAnswersHoldNamedValuesForEveryArea pairs them.
    answers.push_back(postJson(kSlides, {{"type", "2"}}));
    answers.push_back(postJson(kTags, {{"type", "2"}}));
    answers.push_back(postJson(kTags, {{"type", "3"}}));

    std::set<std::string> addresses;
    for (const json& answer : answers) {
        eachText(answer, [&](const std::string& text) {
            if (text.rfind("http://", 0) == 0 || text.rfind("https://", 0) == 0) {
                EXPECT_EQ(text.rfind(origin, 0), 0u) << text;
                addresses.insert(text);
            }
        });
        // Relative image paths are served from the origin's root as well.
        if (answer.is_object() && isText(answer, "contentImg")) addresses.insert(origin + answer["contentImg"].get<std::string>());
    }
    // On any port other than 8790, no answer may still hold the fixed origin. On 8790 the two
    // origins are the same text, so the check is skipped.
    if (server.port() != 8790) {
        for (const json& answer : answers) EXPECT_EQ(answer.dump().find(kFixedOrigin), std::string::npos);
    }
    // Expects at least 60 distinct addresses from all answers together.
    ASSERT_GE(addresses.size(), 60u);

    size_t images = 0;
    for (const std::string& address : addresses) {
        SCOPED_TRACE(address);
        // Addresses from another origin were already reported above and are not fetched.
        if (address.rfind(origin, 0) != 0) continue;
        // Turns an address into a path, putting back the slash that origin ends with; for example,
        // origin + "upload/a.jpg" becomes "/upload/a.jpg".
        const std::string path = "/" + address.substr(origin.size());
        auto res = get(path);
        ASSERT_TRUE(res);
        EXPECT_EQ(res->status, 200);
        const std::string type = res->get_header_value("Content-Type");
        if (path.size() > 4 && path.substr(path.size() - 4) == ".jpg") {
            ++images;
            EXPECT_EQ(type, "image/jpeg");
            QImage image;
            ASSERT_TRUE(image.loadFromData(reinterpret_cast<const uchar*>(res->body.data()), static_cast<int>(res->body.size()), "JPG"));
            const bool slide = path.find("/upload/ad/") != std::string::npos;
            // Item pictures must be 640 × 400; slideshow pictures under /upload/ad/ must be 640 ×
            // 300.
            EXPECT_EQ(image.width(), 640);
            EXPECT_EQ(image.height(), slide ? 300 : 400);
        } else if (path.rfind("/audio/", 0) == 0) {
            // Audio guides: MP3 frames from the start (no tag before them).
            EXPECT_EQ(type, "audio/mpeg");
            ASSERT_GE(res->body.size(), 2u);
            // 0xFF followed by a byte with its top three bits set is the 11-bit MPEG audio frame
            // sync.
            EXPECT_EQ(static_cast<unsigned char>(res->body[0]), 0xFF);
            EXPECT_EQ(static_cast<unsigned char>(res->body[1]) & 0xE0, 0xE0);
        } else if (path.rfind("/video/", 0) == 0) {
            // Attractions' own videos: the demo clips, AVI files.
            EXPECT_EQ(type, "video/x-msvideo");
            ASSERT_GE(res->body.size(), 12u);
            // A RIFF header with form type "AVI " at bytes 8 to 11. Bytes 4 to 7 hold the size and
            // are not checked.
            EXPECT_EQ(res->body.substr(0, 4), "RIFF");
            EXPECT_EQ(res->body.substr(8, 4), "AVI ");
        } else {
            EXPECT_EQ(type, "text/html") << "only pictures, audio guides, videos and pages are linked";
        }
    }
    // At least 60 of the fetched addresses must be JPEG pictures.
    EXPECT_GE(images, 60u);
}

TEST_F(DemoDataTest, SlideshowSlidesCarryImagesModelsAndLinks) {
    std::map<std::string, std::string> modelOf;
    // Maps each listed id to its list entry's modelId, or to an empty string when the entry has
    // none.
    for (const json& item : allItems()) modelOf[item["id"].get<std::string>()] = item.value("modelId", "");
    const json answer = postJson(kSlides, {{"type", "2"}});
    ASSERT_TRUE(answer.is_object() && answer.contains("list") && answer["list"].is_array());
    const json& slides = answer["list"];
    // The slideshow holds four or five slides.
    EXPECT_GE(slides.size(), 4u);
    EXPECT_LE(slides.size(), 5u);
    for (const json& slide : slides) {
        SCOPED_TRACE(slide.dump().substr(0, 120));
        ASSERT_TRUE(isText(slide, "imgKey"));
        EXPECT_EQ(slide["imgKey"].get<std::string>().rfind(origin, 0), 0u);
        ASSERT_TRUE(isText(slide, "modelId"));
        ASSERT_TRUE(slide.contains("attr") && slide["attr"].is_array() && !slide["attr"].empty());
        // Only the first attr entry's linkKey is read, and it must name a listed item.
        ASSERT_TRUE(isText(slide["attr"][0], "linkKey"));
        const std::string link = slide["attr"][0]["linkKey"];
        ASSERT_TRUE(modelOf.count(link)) << "links to " << link;
        // The model routes to the detail screen of the linked item's kind.
        EXPECT_EQ(slide["modelId"].get<std::string>(), modelOf[link]);
    }
}

TEST_F(DemoDataTest, FilterTagAnswersHoldNamedValuesForEveryArea) {
    struct Case {
        const char* type;
        const char* listPath;
    };
    // Tag type 2 goes with the attraction list and type 3 with the hotel list.
    const std::vector<Case> cases = {{"2", kAttractions}, {"3", kHotels}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string("type ") + c.type);
        const json answer = postJson(kTags, {{"type", c.type}});
        ASSERT_TRUE(answer.is_object());
        // The answer is written to a property list, which holds no null.
        EXPECT_FALSE(hasNull(answer));
        for (const char* key : {"areaList", "feaList", "tagList"}) {
            SCOPED_TRACE(key);
            ASSERT_TRUE(answer.contains(key) && answer[key].is_array());
            EXPECT_FALSE(answer[key].empty());
            std::set<std::string> values;
            for (const json& entry : answer[key]) {
                EXPECT_TRUE(isText(entry, "name"));
                ASSERT_TRUE(isText(entry, "value"));
                // Values must be unique within each of areaList, feaList and tagList.
                EXPECT_TRUE(values.insert(entry["value"].get<std::string>()).second) << "value used twice";
            }
        }
        std::set<std::string> areas;
        for (const json& entry : answer["areaList"]) areas.insert(entry["name"].get<std::string>());
        // Each listed item's attr.area must match the name of an areaList entry.
        for (const json& item : items(c.listPath)) EXPECT_TRUE(areas.count(item["attr"].value("area", ""))) << item["title"];
    }
    // The attraction and hotel tag answers must differ.
    EXPECT_NE(postJson(kTags, {{"type", "2"}}), postJson(kTags, {{"type", "3"}}));
}

// The server writes its own origin over the fixed one in the bodies of routes, and leaves static
// files as they are.
TEST(DemoOriginRewrite, RouteBodiesGetTheServersOriginStaticFilesDoNot) {
    // A temporary data folder with three routes: one answered from a file, one with an inline
    // body, and one whose addresses differ from the fixed origin only in port or scheme.
    QTemporaryDir dir;
    writeFile(dir.filePath("routes.json"), R"([
        {"method": "POST", "path": "/api/file.jspx", "file": "answers/a.json"},
        {"method": "POST", "path": "/api/inline.jspx", "body": {"imgKey": "http://127.0.0.1:8790/upload/ad/1.jpg"}},
        {"method": "POST", "path": "/api/other.jspx", "body": {"a": "http://127.0.0.1:87901/x.jpg", "b": "https://127.0.0.1:8790/x.jpg"}}
    ])");
    writeFile(dir.filePath("answers/a.json"),
              R"({"titleImg":"http://127.0.0.1:8790/upload/a.jpg","pictures":[{"imgPath":"http://127.0.0.1:8790/upload/b.jpg"}]})");
    // The file under static/ is served at /page.html.
    writeFile(dir.filePath("static/page.html"), R"(<img src="http://127.0.0.1:8790/upload/a.jpg">)");
    DevServer server;
    server.setDataDir(dir.path().toStdString());
    ASSERT_GT(server.start(), 0);
    const std::string o = server.origin() + "/";

    struct Case {
        const char* method;
        const char* path;
        std::string body;
    };
    const std::vector<Case> cases = {
        {"POST", "/api/file.jspx", R"({"titleImg":")" + o + R"(upload/a.jpg","pictures":[{"imgPath":")" + o + R"(upload/b.jpg"}]})"},
        {"POST", "/api/inline.jspx", R"({"imgKey":")" + o + R"(upload/ad/1.jpg"})"},
        {"POST", "/api/other.jspx", R"({"a":"http://127.0.0.1:87901/x.jpg","b":"https://127.0.0.1:8790/x.jpg"})"},
        {"GET", "/page.html", R"(<img src="http://127.0.0.1:8790/upload/a.jpg">)"},
    };
    httplib::Client c("127.0.0.1", server.port());
    for (const Case& k : cases) {
        SCOPED_TRACE(k.path);
        // POSTs are sent with an empty form body.
        auto res = std::string(k.method) == "GET" ? c.Get(k.path) : c.Post(k.path, "", "application/x-www-form-urlencoded");
        ASSERT_TRUE(res);
        EXPECT_EQ(res->status, 200);
        EXPECT_EQ(res->body, k.body);
    }
    server.stop();
}

}  // namespace
