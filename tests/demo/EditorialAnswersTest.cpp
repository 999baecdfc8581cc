// The demo city's editorial answers: every guide grid pages through its guides to an empty page
// past the end, every listed guide, news item and topic item opens an article (or a detail) with its
// text and picture, linked news pages are served, the search index narrows by model and channel,
// and every address in these answers is served at the server's own origin.

#include "devserver/DevServer.h"

#include "tests/support/Fixture.h"

#include <httplib.h>
#include <nlohmann/json.hpp>

#include <fstream>
#include <functional>
#include <set>
#include <sstream>

namespace {

using json = nlohmann::json;

// Both the server's data directory and the expectation files read below come from this one folder,
// so every test compares the server's answers with the same files they are built from.
std::string demoDir() { return std::string(LQ_SOURCE_DIR) + "/resources/demo"; }

// Reads the whole file and parses it with the throwing parse. A missing file gives an empty string
// and a malformed one bad JSON, so either throws and fails SetUp instead of yielding an empty
// expectation.
json readJson(const std::string& path) {
    std::ifstream in(path);
    std::stringstream ss;
    ss << in.rdbuf();
    return json::parse(ss.str());
}

// Walks the value depth first and calls fn on every string it holds, inside arrays and object
// values. Iterating a json object yields its values, not its keys, so keys are never visited;
// numbers, booleans and null are skipped.
void eachText(const json& value, const std::function<void(const std::string&)>& fn) {
    if (value.is_string()) {
        fn(value.get<std::string>());
    } else if (value.is_structured()) {
        for (const auto& child : value) eachText(child, fn);
    }
}

class EditorialAnswersTest : public lqtest::Fixture {
protected:
    void SetUp() override {
        Fixture::SetUp();
        server.setDataDir(demoDir());
        ASSERT_GT(server.start(), 0);
        origin = server.origin() + "/";
        editorial = readJson(demoDir() + "/editorial.json");
    }
    void TearDown() override {
        server.stop();
        Fixture::TearDown();
    }
    // Parses with exceptions off, so a body that is not JSON becomes a discarded value, which then
    // fails the callers' is_object checks. Each parsed answer is kept in answers for the address
    // sweep at the end of the third test. When there is no response, it returns null and records
    // nothing.
    json post(const std::string& path, const httplib::Params& form) {
        httplib::Client c("127.0.0.1", server.port());
        auto res = c.Post(path, form);
        EXPECT_TRUE(res && res->status == 200) << path;
        if (!res) return nullptr;
        json j = json::parse(res->body, nullptr, false);
        answers.push_back(j);
        return j;
    }
    // The GET twin of post, used for search, whose parameters travel in the target's query string;
    // its answers are recorded the same way.
    json get(const std::string& target) {
        httplib::Client c("127.0.0.1", server.port());
        auto res = c.Get(target);
        EXPECT_TRUE(res && res->status == 200) << target;
        if (!res) return nullptr;
        json j = json::parse(res->body, nullptr, false);
        answers.push_back(j);
        return j;
    }
    // A guide article: the template's title, date and text with a picture.
    void expectArticle(const std::string& id, const std::string& detailPath) {
        SCOPED_TRACE(id);
        // The detail is requested by id alone, so the id echoed back proves the server picked the
        // right guide.
        const json a = post(detailPath, {{"id", id}});
        ASSERT_TRUE(a.is_object());
        EXPECT_EQ(a["id"], id);
        EXPECT_FALSE(a["title"].get<std::string>().empty());
        EXPECT_FALSE(a["releaseDate"].get<std::string>().empty());
        // The text must hold an image tag whose src begins with this server's origin, so a picture
        // at any other host fails.
        EXPECT_NE(a["txt"].get<std::string>().find("<img src=\"" + origin), std::string::npos);
    }

    devserver::DevServer server;
    std::string origin;
    json editorial;
    std::vector<json> answers;
};

TEST_F(EditorialAnswersTest, GuideGridsPageThroughTheirGuidesAndEachOpensItsArticle) {
    const struct {
        const char* name;
        std::string path;
        httplib::Params form;  // without the page
        size_t guides;
    } grids[] = {
        {"特色美食", "/api/raiders/fs/list.jspx", {{"type", "1"}}, 6},
        {"风味小吃", "/api/raiders/fs/list.jspx", {{"type", "3"}}, 5},
        {"老字号", "/api/raiders/fs/list.jspx", {{"type", "4"}}, 3},
        {"特产购物", "/api/raiders/fs/list.jspx", {{"type", "2"}}, 5},
        {"文物古迹", "/api/raiders/humane_watch.jspx", {{"type", "1"}}, 5},
        {"非遗传承", "/api/raiders/humane_watch.jspx", {{"type", "2"}}, 4},
        {"名人故里", "/api/raiders/humane_watch.jspx", {{"type", "3"}}, 3},
        {"不可错过", "/api/content/list.jspx", {{"channelIds", "171"}}, 6},
    };
    // total is a ceiling division. With 6 guides and a page size of 4: (6 + 3) / 4 = 2 pages. The
    // loop also asks for page 3, which must be empty yet still report pageNo 3 and totalPage 2.
    const int size = editorial["guidePageSize"];
    for (const auto& g : grids) {
        SCOPED_TRACE(g.name);
        std::vector<std::string> ids;
        const int total = static_cast<int>((g.guides + size - 1) / size);
        for (int page = 1; page <= total + 1; ++page) {
            httplib::Params form = g.form;
            form.emplace("page", std::to_string(page));
            const json answer = post(g.path, form);
            ASSERT_TRUE(answer.is_object());
            EXPECT_EQ(answer["pager"]["pageNo"], page);
            EXPECT_EQ(answer["pager"]["totalPage"], total);
            // Full pages hold size items and the last holds the rest. With 5 guides and size 4,
            // page 2 holds min(4, 5 - 4) = 1, and any page past total holds 0.
            EXPECT_EQ(answer["list"].size(), page <= total ? std::min<size_t>(size, g.guides - (page - 1) * size) : 0u);
            for (const json& item : answer["list"]) {
                ids.push_back(item["id"]);
                EXPECT_EQ(item["titleImg"].get<std::string>().rfind(origin, 0), 0u);
            }
        }
        // The count and the set size together show that each guide appears exactly once across all
        // pages, with no item repeated on two pages.
        EXPECT_EQ(ids.size(), g.guides);
        EXPECT_EQ(std::set<std::string>(ids.begin(), ids.end()).size(), g.guides);
        // Every grid, including the humane_watch and content-list grids, opens its guides through
        // the same fs detail path.
        for (const std::string& id : ids) expectArticle(id, "/api/raiders/fs/detail.jspx");
    }
    // The menu's two fixed articles, and a type nobody has: no guides.
    expectArticle("101470", "/api/raiders/fs/detail.jspx");
    expectArticle("100370", "/api/raiders/fs/detail.jspx");
    // Type 9 is not among the grids' types, so its first page must have an empty list.
    EXPECT_TRUE(post("/api/raiders/fs/list.jspx", {{"type", "9"}, {"page", "1"}})["list"].empty());
}

TEST_F(EditorialAnswersTest, NewsAndTopicItemsOpenTheirArticlesAndLinkedPagesAreServed) {
    const json news = post("/api/info/list.jspx", {});
    // Six is the least number of news items the loop below must see.
    ASSERT_GE(news["list"].size(), 6u);
    int linked = 0;
    for (const json& item : news["list"]) {
        // The trace shows only the first 60 characters of the item, enough to tell items apart in
        // a failure.
        SCOPED_TRACE(item.dump().substr(0, 60));
        const json detail = post("/api/info/detail.jspx", {{"id", item["id"].get<std::string>()}});
        EXPECT_EQ(detail["title"], item["title"]);
        EXPECT_NE(detail["txt"].get<std::string>().find("<img"), std::string::npos);
        if (item.contains("link")) {
            ++linked;
            EXPECT_EQ(detail["link"], item["link"]);
            httplib::Client c("127.0.0.1", server.port());
            auto page = c.Get(item["link"].get<std::string>().substr(origin.size() - 1));
            ASSERT_TRUE(page && page->status == 200);
            EXPECT_EQ(page->get_header_value("Content-Type"), "text/html");
            // The served page must contain the news item's title, so the link leads to the page of
            // this item.
            EXPECT_NE(page->body.find(item["title"].get<std::string>()), std::string::npos);
        }
    }
    EXPECT_GE(linked, 1);

    const json topics = post("/api/topic/list.jspx", {{"page", "1"}});
    ASSERT_GE(topics["list"].size(), 3u);
    std::set<std::string> models;
    for (const json& topic : topics["list"]) {
        const json detail = post("/api/topic/detail.jspx", {{"id", topic["id"].get<std::string>()}});
        EXPECT_EQ(detail["name"], topic["name"]);
        ASSERT_FALSE(detail["topicList"].empty());
        for (const json& section : detail["topicList"]) {
            EXPECT_FALSE(section["colume"].get<std::string>().empty());
            for (const json& item : section["list"]) {
                // Each model id picks the detail path that serves it. Models 201 and 202 share the
                // guide path with 12. Any other model leaves target null, which the assertion
                // below reports.
                const std::string model = item["modelId"], id = item["id"];
                SCOPED_TRACE(model + " " + id);
                models.insert(model);
                json target;
                if (model == "1") target = post("/api/info/detail.jspx", {{"id", id}});
                else if (model == "12" || model == "201" || model == "202") target = post("/api/raiders/fs/detail.jspx", {{"id", id}});
                else if (model == "10" || model == "11") target = post("/api/content/detail.jspx", {{"id", id}});
                else if (model == "13") target = post("/api/tourist_line/detail.jspx", {{"id", id}});
                ASSERT_TRUE(target.is_object()) << "an unknown model";
                EXPECT_EQ(target["title"], item["title"]);
            }
        }
    }
    // Topics mix every kind of item.
    for (const char* model : {"1", "10", "11", "12", "13"}) EXPECT_TRUE(models.count(model)) << model;
}

TEST_F(EditorialAnswersTest, SearchNarrowsByModelAndChannelAndEveryAddressIsServedHere) {
    const struct {
        const char* filter;
        std::set<std::string> models;
    } cases[] = {
        {"", {"1", "10", "11", "12", "13", "201", "202"}},
        {"&modelId=10", {"10"}},
        {"&modelId=11", {"11"}},
        {"&modelId=12", {"12", "201", "202"}},
        {"&channelId=103", {"1"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.filter);
        std::set<std::string> seen;
        // Pages are read until the pager reports its last page; the check comes after collecting,
        // so the last page's items count. ASSERT_LT stops the loop after page 19 if the pager
        // never reaches its total.
        for (int page = 1;; ++page) {
            const json answer = get("/api/home/search.jspx?q=&pageNo=" + std::to_string(page) + c.filter);
            for (const json& item : answer["list"]) seen.insert(item["modelId"].get<std::string>());
            if (answer["pager"]["pageNo"] == answer["pager"]["totalPage"]) break;
            ASSERT_LT(page, 20);
        }
        EXPECT_EQ(seen, c.models);
    }
    // The session's keyword finds the tea village, its inn and the tea guide.
    std::set<std::string> titles;
    // The keyword is percent-encoded in the target, and the titles below are compared as UTF-8
    // strings.
    const json tea = get("/api/home/search.jspx?q=%E8%8C%B6&pageNo=1");
    for (const json& item : tea["list"]) titles.insert(item["title"].get<std::string>());
    for (const char* title : {"岚坞茶村", "岚坞茶香客栈", "岚坞云雾茶"}) EXPECT_TRUE(titles.count(title)) << title;

    // Gallery and video answers are there for their screens.
    EXPECT_FALSE(post("/api/member/meidu.jspx", {{"page", "1"}})["areaList"].empty());
    EXPECT_FALSE(post("/api/member/meidu.jspx", {{"page", "1"}, {"qid", "2001"}})["list"].empty());
    // The video list names clips with their posters; each clip is an AVI film served as one.
    const json videos = post("/api/member/video.jspx", {});
    ASSERT_GE(videos["list"].size(), 3u);
    for (const json& v : videos["list"]) {
        SCOPED_TRACE(v.dump());
        EXPECT_FALSE(v["name"].get<std::string>().empty());
        const std::string clip = v["videoPath"];
        // A hard assertion, since the substr below cuts the origin off on the assumption that the
        // path starts with it.
        ASSERT_EQ(clip.rfind(origin, 0), 0u);
        httplib::Client c("127.0.0.1", server.port());
        auto res = c.Get(clip.substr(origin.size() - 1));
        ASSERT_TRUE(res && res->status == 200);
        EXPECT_EQ(res->get_header_value("Content-Type"), "video/x-msvideo");
        // An AVI file is a RIFF container. Bytes 0–3 are "RIFF", 4–7 are the size, and 8–11 are
        // the form type "AVI ".
        EXPECT_EQ(res->body.substr(0, 4), "RIFF");
        EXPECT_EQ(res->body.substr(8, 4), "AVI ");
        // Each clip may be at most 300,000 bytes.
        EXPECT_LE(res->body.size(), 300u * 1000u);
    }

    // Every whole address in every answer so far is served at this server's origin.
    std::set<std::string> addresses;
    for (const json& a : answers) {
        eachText(a, [&](const std::string& text) {
            for (size_t at = text.find("http://"); at != std::string::npos; at = text.find("http://", at + 1)) {
                const size_t end = text.find_first_of("\"' <>", at);
                addresses.insert(text.substr(at, end == std::string::npos ? std::string::npos : end - at));
            }
        });
    }
    ASSERT_FALSE(addresses.empty());
    httplib::Client c("127.0.0.1", server.port());
    for (const std::string& address : addresses) {
        SCOPED_TRACE(address);
        // A hard assertion, since the next line cuts the origin off the address to form the
        // request path.
        ASSERT_EQ(address.rfind(origin, 0), 0u);
        auto res = c.Get(address.substr(origin.size() - 1));
        EXPECT_TRUE(res && res->status == 200);
    }
}

}  // namespace
