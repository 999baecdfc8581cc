// The demo city's searched and filtered list pages: every filter key of both lists selects the
// master file's items, a title search finds its item, and the records are those of the plain pages.
#include "devserver/DevServer.h"

#include "tests/support/Fixture.h"

#include <httplib.h>
#include <nlohmann/json.hpp>

#include <fstream>
#include <map>
#include <set>
#include <sstream>

namespace {

using json = nlohmann::json;

// Same folder for the server's data and for city.json, the master file that the expected ids come
// from.
std::string demoDir() { return std::string(LQ_SOURCE_DIR) + "/resources/demo"; }

// Parsing throws on a missing or malformed file, failing SetUp.
json readJson(const std::string& path) {
    std::ifstream in(path);
    std::stringstream ss;
    ss << in.rdbuf();
    return json::parse(ss.str());
}

class FilteredPagesTest : public lqtest::Fixture {
protected:
    void SetUp() override {
        Fixture::SetUp();
        server.setDataDir(demoDir());
        ASSERT_GT(server.start(), 0);
        city = readJson(demoDir() + "/city.json");
    }
    void TearDown() override {
        server.stop();
        Fixture::TearDown();
    }

    // Every record of the query, page after page until "pageNo" equals "totalPage".
    std::vector<json> records(const std::string& path, httplib::Params form) {
        std::vector<json> out;
        httplib::Client c("127.0.0.1", server.port());
        for (int page = 1; page <= 20; ++page) {
            form.erase("pageNo");
            form.emplace("pageNo", std::to_string(page));
            auto res = c.Post(path, form);
            if (!res || res->status != 200) {
                ADD_FAILURE() << path << " page " << page;
                break;
            }
            const json answer = json::parse(res->body);
            for (const json& r : answer["list"]) out.push_back(r);
            if (answer["pager"]["pageNo"] == answer["pager"]["totalPage"]) break;
        }
        return out;
    }
    // A set, so the comparisons ignore order and treat a repeated record as one.
    static std::set<std::string> ids(const std::vector<json>& records) {
        std::set<std::string> out;
        for (const json& r : records) out.insert(r["id"].get<std::string>());
        return out;
    }

    devserver::DevServer server;
    json city;
};

TEST_F(FilteredPagesTest, EachFilterKeySelectsTheItemsOfTheMasterFile) {
    struct List {
        std::string path, items;
        std::map<std::string, std::string> keys;  // request key -> the items' field (an id or a list of ids)
    };
    const std::vector<List> lists = {
        {"/api/hotspot/list.jspx", "attractions", {{"areaIds", "area"}, {"ryIds", "level"}, {"tagIds", "types"}}},
        {"/api/tools/yp/hotel_list.jspx", "hotels",
         {{"areaIds", "area"}, {"ryIds", "types"}, {"tagIds", "surroundings"}}},
    };
    for (const List& list : lists) {
        std::map<std::string, json> plain;
        // The unfiltered records by id. Each filtered record must equal its plain one, so
        // filtering changes which records come back but not their content.
        for (const json& r : records(list.path, {})) plain[r["id"].get<std::string>()] = r;
        for (const auto& [key, field] : list.keys) {
            std::set<std::string> values;
            for (const json& item : city[list.items]) {
                const json& v = item[field];
                // A field holds either one id or an array of ids. Wrapping a single value in a
                // one-element array lets both be read the same way. The values collected are every
                // id the master file uses for this field.
                for (const json& id : v.is_array() ? v : json::array({v})) values.insert(id.get<std::string>());
            }
            for (const std::string& value : values) {
                SCOPED_TRACE(list.items + " " + key + "=" + value);
                std::set<std::string> expected;
                for (const json& item : city[list.items]) {
                    const json& v = item[field];
                    const json all = v.is_array() ? v : json::array({v});
                    // An item is expected when its field holds the value, either as its only id or
                    // as one of its ids; the json elements are compared with the string directly.
                    if (std::find(all.begin(), all.end(), value) != all.end()) {
                        expected.insert(item["id"].get<std::string>());
                    }
                }
                const auto found = records(list.path, {{key, value}});
                EXPECT_EQ(ids(found), expected);
                // operator[] on the map inserts a null record for an id missing from the plain
                // pages, so such a filtered record fails the comparison.
                for (const json& r : found) EXPECT_EQ(r, plain[r["id"].get<std::string>()]);
            }
        }
        for (const json& item : city[list.items]) {
            // A title search must include its own item; other items matching the same text may
            // come back too.
            const auto found = records(list.path, {{"search", item["title"].get<std::string>()}});
            EXPECT_TRUE(ids(found).count(item["id"].get<std::string>())) << item["title"];
        }
    }
}

}  // namespace
