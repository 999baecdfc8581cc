// The "filter" route of the demo folder: searched and filtered pages computed from a list file,
// and requests without a search or a key left to the routes after it.
#include "devserver/DevServer.h"

#include "tests/support/Fixture.h"

#include <httplib.h>
#include <nlohmann/json.hpp>

#include <QDir>
#include <QTemporaryDir>

#include <fstream>

namespace {

using json = nlohmann::json;

void writeFile(const QString& path, const std::string& text) {
    QDir().mkpath(QFileInfo(path).absolutePath());
    std::ofstream(path.toStdString(), std::ios::binary) << text;
}

class FilterRouteTest : public lqtest::Fixture {
protected:
    // A filter route comes before a plain route for the same method and path, so a request the
    // filter declines falls through to {"plain": true}. The server is started here and stopped in
    // TearDown before the base class tears down.
    void SetUp() override {
        Fixture::SetUp();
        writeFile(dir.filePath("routes.json"), R"([
            {"method": "POST", "path": "/api/list.jspx", "filter": "answers/filter.json"},
            {"method": "POST", "path": "/api/list.jspx", "body": {"plain": true}}
        ])");
        // pageField, searchField and keys name the form fields the filter reads. Each item holds
        // the record to return, the text that search is matched against, and its key lists. Item 3
        // has a numeric 101 and an empty tagIds, and item 4 has no tagIds at all, so mixed and
        // missing keys are covered.
        writeFile(dir.filePath("answers/filter.json"), R"({
            "pageField": "pageNo", "searchField": "search", "keys": ["areaIds", "tagIds"], "pageSize": 2,
            "items": [
              {"record": {"id": "1", "img": "http://127.0.0.1:8790/a.jpg"}, "text": "渠湖 东岸",
               "keys": {"areaIds": ["101"], "tagIds": ["301", "302"]}},
              {"record": {"id": "2"}, "text": "岚山", "keys": {"areaIds": ["102"], "tagIds": ["302"]}},
              {"record": {"id": "3"}, "text": "渠湖 西岸", "keys": {"areaIds": [101], "tagIds": []}},
              {"record": {"id": "4"}, "text": "渠江", "keys": {"areaIds": ["103"]}}
            ]})");
        server.setDataDir(dir.path().toStdString());
        ASSERT_GT(server.start(), 0);
    }
    void TearDown() override {
        server.stop();
        Fixture::TearDown();
    }
    // Returns null for a failed request or a non-200 status. A body that is not JSON gives a
    // discarded value instead of an exception, because allow_exceptions is false, so the is_object
    // check fails cleanly.
    json post(const httplib::Params& form) {
        httplib::Client c("127.0.0.1", server.port());
        auto res = c.Post("/api/list.jspx", form);
        if (!res || res->status != 200) return nullptr;
        return json::parse(res->body, nullptr, false);
    }

    QTemporaryDir dir;
    devserver::DevServer server;
};

TEST_F(FilterRouteTest, AnswersThePageOfTheItemsThatPassTheSearchAndEveryKey) {
    struct Case {
        const char* name;
        httplib::Params form;
        std::vector<std::string> ids;
        int totalPage, totalCount;
    };
    // With pageSize 2, three matches give totalPage 2: page 2 holds only id 3, and page 3 is empty
    // but keeps the same totals. A comma list in one key matches any of its ids, every key given
    // must match, and no match still reports one page with totalCount 0.
    const std::vector<Case> cases = {
        {"search", {{"search", "渠湖"}}, {"1", "3"}, 1, 2},
        {"key", {{"areaIds", "101"}, {"pageNo", "1"}}, {"1", "3"}, 1, 2},
        {"key with several ids", {{"areaIds", "101,102"}}, {"1", "2"}, 2, 3},
        {"second page", {{"areaIds", "101,102"}, {"pageNo", "2"}}, {"3"}, 2, 3},
        {"past the end", {{"areaIds", "101,102"}, {"pageNo", "3"}}, {}, 2, 3},
        {"every key must pass", {{"areaIds", "101"}, {"tagIds", "302"}}, {"1"}, 1, 1},
        {"search and key", {{"search", "渠湖"}, {"tagIds", "301"}}, {"1"}, 1, 1},
        {"nothing passes", {{"search", "不存在"}}, {}, 1, 0},
        {"an empty key is not a filter", {{"areaIds", ""}, {"search", "渠江"}}, {"4"}, 1, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const json answer = post(c.form);
        ASSERT_TRUE(answer.is_object());
        std::vector<std::string> ids;
        for (const json& record : answer["list"]) ids.push_back(record["id"].get<std::string>());
        EXPECT_EQ(ids, c.ids);
        EXPECT_EQ(answer["pager"]["totalPage"], c.totalPage);
        EXPECT_EQ(answer["pager"]["totalCount"], c.totalCount);
        EXPECT_EQ(answer["pager"]["pageSize"], 2);
    }
    // Whole addresses get the server's own origin.
    EXPECT_EQ(post({{"search", "东岸"}})["list"][0]["img"], server.origin() + "/a.jpg");
}

// Passing no fields, only a page number, or empty search and key values with an unrelated field
// makes the filter decline, so each of these forms gets the plain route's body.
TEST_F(FilterRouteTest, RequestsWithoutSearchOrKeyGoOnToTheNextRoute) {
    for (const httplib::Params& form : {httplib::Params{}, httplib::Params{{"pageNo", "2"}},
                                        httplib::Params{{"search", ""}, {"tagIds", ""}, {"other", "1"}}}) {
        EXPECT_EQ(post(form), json({{"plain", true}}));
    }
}

}  // namespace
