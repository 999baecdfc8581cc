// The "search" route of the demo folder: keyword pages computed from an index file, for every
// request (an empty keyword lists everything), narrowed by the keys sent, with the server's origin.
#include "devserver/DevServer.h"

#include "tests/support/Fixture.h"

#include <httplib.h>
#include <nlohmann/json.hpp>

#include <QDir>
#include <QTemporaryDir>

#include <fstream>

namespace {

using json = nlohmann::json;

// Creates the parent folders, then writes the text in binary mode so the file holds exactly these
// bytes. The stream closes at the end of the statement.
void writeFile(const QString& path, const std::string& text) {
    QDir().mkpath(QFileInfo(path).absolutePath());
    std::ofstream(path.toStdString(), std::ios::binary) << text;
}

class SearchRouteTest : public lqtest::Fixture {
protected:
    void SetUp() override {
        Fixture::SetUp();
        // Two GET routes each name a search index. The second index is not JSON.
        writeFile(dir.filePath("routes.json"), R"([
            {"method": "GET", "path": "/api/home/search.jspx", "search": "answers/search.json"},
            {"method": "GET", "path": "/api/broken.jspx", "search": "answers/broken.json"}
        ])");
        // queryField and pageField name the request parameters, keys lists the parameters that
        // narrow results, and a pageSize of 2 splits four items into two pages. Item 3's channelId
        // is a number, while requests send it as text.
        writeFile(dir.filePath("answers/search.json"), R"({
            "queryField": "q", "pageField": "pageNo", "keys": ["channelId", "modelId"], "pageSize": 2,
            "items": [
              {"record": {"id": "1", "titleImg": "http://127.0.0.1:8790/a.jpg"}, "text": "渠湖 Lake Walk",
               "keys": {"modelId": ["10"]}},
              {"record": {"id": "2"}, "text": "渠湖国际大酒店", "keys": {"modelId": ["11"]}},
              {"record": {"id": "3"}, "text": "渠湖 新闻", "keys": {"modelId": ["1"], "channelId": [103]}},
              {"record": {"id": "4"}, "text": "岚山 攻略 a+b&c=d", "keys": {"modelId": ["12"]}}
            ]})");
        writeFile(dir.filePath("answers/broken.json"), "{not json");
        server.setDataDir(dir.path().toStdString());
        // start() must return a positive value before any request is made.
        ASSERT_GT(server.start(), 0);
    }
    void TearDown() override {
        server.stop();
        Fixture::TearDown();
    }
    // Returns null when there is no answer or the status is not 200. When asked, it stores the
    // status, using 0 when there was no answer.
    json get(const std::string& target, int* status = nullptr) {
        httplib::Client c("127.0.0.1", server.port());
        auto res = c.Get(target);
        if (status) *status = res ? res->status : 0;
        if (!res || res->status != 200) return nullptr;
        return json::parse(res->body, nullptr, false);
    }

    QTemporaryDir dir;
    devserver::DevServer server;
};

TEST_F(SearchRouteTest, AnswersThePageOfTheItemsThatHoldEveryWordAndPassEveryKey) {
    struct Case {
        const char* name;
        std::string query;
        std::vector<std::string> ids;
        int pageNo, totalPage, totalCount;
    };
    // With a page size of 2, all four items give pages {1,2} and {3,4}, so totalPage is 2. Page 9
    // lies past the end and gets an empty list, yet it keeps pageNo 9 and the totals. No match
    // gives totalPage 1 with totalCount 0.
    const std::vector<Case> cases = {
        {"no keyword: everything", "", {"1", "2"}, 1, 2, 4},
        {"an empty keyword and page 2", "q=&pageNo=2", {"3", "4"}, 2, 2, 4},
        {"a keyword", "q=%E6%B8%A0%E6%B9%96", {"1", "2"}, 1, 2, 3},
        {"a keyword and a model", "q=%E6%B8%A0%E6%B9%96&modelId=11", {"2"}, 1, 1, 1},
        {"a channel sent as text matches a number", "q=&channelId=103", {"3"}, 1, 1, 1},
        {"every word must be there", "q=%E6%B8%A0%E6%B9%96%20walk", {"1"}, 1, 1, 1},
        {"Latin letters in any case", "q=LAKE", {"1"}, 1, 1, 1},
        {"encoded signs are text", "q=a%2Bb%26c%3Dd", {"4"}, 1, 1, 1},
        {"past the end", "q=&pageNo=9", {}, 9, 2, 4},
        {"nothing passes", "q=%E4%B8%8D%E5%AD%98%E5%9C%A8", {}, 1, 1, 0},
        {"an empty key is not a filter", "q=%E5%B2%9A%E5%B1%B1&modelId=", {"4"}, 1, 1, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const json answer = get("/api/home/search.jspx?" + c.query);
        ASSERT_TRUE(answer.is_object());
        std::vector<std::string> ids;
        for (const auto& record : answer["list"]) ids.push_back(record["id"].get<std::string>());
        EXPECT_EQ(ids, c.ids);
        EXPECT_EQ(answer["pager"]["pageNo"], c.pageNo);
        EXPECT_EQ(answer["pager"]["totalPage"], c.totalPage);
        EXPECT_EQ(answer["pager"]["totalCount"], c.totalCount);
    }
    // Whole addresses carry the server's own origin.
    EXPECT_EQ(get("/api/home/search.jspx?q=walk")["list"][0]["titleImg"], server.origin() + "/a.jpg");
}

TEST_F(SearchRouteTest, AnIndexThatIsNotJsonIsAServerError) {
    int status = 0;
    // A broken index answers 500, so get returns null and reports that status.
    EXPECT_TRUE(get("/api/broken.jspx?q=a", &status).is_null());
    EXPECT_EQ(status, 500);
}

}  // namespace
