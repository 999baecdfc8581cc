// The editorial requests against the loopback server: the path and form of each, what each hands
// on, what the news, topic and search answers leave in the store, and the search's query encoding.
#include "platform/foundation/Json.h"
#include "src/gallery/BeautyService.h"
#include "src/guides/RaidersService.h"
#include "src/media/AudioService.h"
#include "src/news/NewsService.h"
#include "src/search/SearchService.h"
#include "src/store/HotspotAll.h"
#include "src/store/HotspotPic.h"
#include "src/store/SpecialTopic.h"
#include "src/topics/SpecialTopicService.h"
#include "tests/src/guides/EditorialFixture.h"

using namespace editorialtest;

namespace {

using devserver::Answer;

// Adds to the shared editorial fixture only a lookup of an entity's stored records, keyed by sid,
// so tests can count distinct ids and read one record by its id.
class EditorialRequestsTest : public EditorialFixture {
protected:
    // The records of an entity, by id.
    static std::map<QString, std::shared_ptr<BaseDomain>> stored(const char* entity) {
        std::map<QString, std::shared_ptr<BaseDomain>> out;
        // A map keyed by sid keeps one entry per id, so the size of the result is the number of
        // distinct ids that the one-record-per-id checks rely on.
        for (const auto& r : BaseDao::selectByName(QString::fromLatin1(entity))) out[r->value("sid").toString()] = r;
        return out;
    }
};

// Table-driven: each case pairs a service call with the path it must POST to, the exact form it
// must send, the body the server answers with, and the JSON its success callback must receive.
TEST_F(EditorialRequestsTest, EachRequestPostsItsPathAndFormAndHandsOnItsAnswer) {
    // Where handedOn differs from answer, the service hands on only the answer's list rather than
    // the whole body, as the tips, any-guide-path and topic-list cases show.
    const struct {
        const char* name;
        std::function<void(WebHttpService::Success)> send;
        const char* path;
        // Compared whole, so an extra field fails a case as surely as a missing one: the news list
        // sends no page although given 3, and the whole-city gallery sends no qid when given an
        // empty id.
        Fields form;
        const char* answer;
        const char* handedOn;  // the JSON of what the callback gets
    } cases[] = {
        {"food and shopping", [](auto done) { RaidersService::requestFoodShoppingWithPage(2, 1, done); },
         "/api/raiders/fs/list.jspx", {{"page", "2"}, {"type", "1"}}, R"({"list":[{"id":"1"}]})", R"({"list":[{"id":"1"}]})"},
        {"humanities", [](auto done) { RaidersService::requestHumanWithPage(1, 3, done); },
         "/api/raiders/humane_watch.jspx", {{"page", "1"}, {"type", "3"}}, R"({"a":1})", R"({"a":1})"},
        {"content channel", [](auto done) { RaidersService::requestHumanAndTipsListWithPage(1, 171, done); },
         "/api/content/list.jspx", {{"page", "1"}, {"channelIds", "171"}}, R"({"a":1})", R"({"a":1})"},
        {"guide article by text id", [](auto done) { RaidersService::requestFoodShoppingInfoWithID(pf::Value("101470"), done); },
         "/api/raiders/fs/detail.jspx", {{"id", "101470"}}, R"({"title":"t"})", R"({"title":"t"})"},
        {"tips: the list", [](auto done) { RaidersService::requestNewsWithPage(4, done); },
         "/api/raiders/tips.jspx", {{"page", "4"}}, R"({"list":[1,2]})", "[1,2]"},
        {"survey", [](auto done) { RaidersService::requestSurveyWithPage(1, done); },
         "/api/raiders/survey.jspx", {{"page", "1"}}, R"({"a":1})", R"({"a":1})"},
        {"any guide path: the list", [](auto done) { RaidersService::requestAllWithPage(2, "food", done); },
         "/api/raiders/food.jspx", {{"page", "2"}}, R"({"list":["x"]})", R"(["x"])"},
        {"news: no page is sent", [](auto done) { NewsService::requestNewsWithPage(3, done); },
         "/api/info/list.jspx", {}, R"({"list":[]})", R"({"list":[]})"},
        {"news article", [](auto done) { NewsService::requestNewsWithId(pf::Value("4001"), done); },
         "/api/info/detail.jspx", {{"id", "4001"}}, R"({"id":"4001"})", R"({"id":"4001"})"},
        {"topic", [](auto done) { SpecialTopicService::requestSpecialTopicWithId(pf::Value("5001"), done); },
         "/api/topic/detail.jspx", {{"id", "5001"}}, R"({"name":"n"})", R"({"name":"n"})"},
        {"topics without a list: no records", [](auto done) { SpecialTopicService::requestSpecialTopicWithPage(1, done); },
         "/api/topic/list.jspx", {{"page", "1"}}, R"({"list":[]})", "[]"},
        {"gallery of the whole city", [](auto done) { BeautyService::requestBeautyPic(1, pf::Value(""), done); },
         "/api/member/meidu.jspx", {{"page", "1"}}, R"({"a":1})", R"({"a":1})"},
        {"gallery of one spot", [](auto done) { BeautyService::requestBeautyPic(2, pf::Value("2001"), done); },
         "/api/member/meidu.jspx", {{"page", "2"}, {"qid", "2001"}}, R"({"a":1})", R"({"a":1})"},
        {"videos", [](auto done) { AudioService::requestAudio({}, done); },
         "/api/member/video.jspx", {}, R"({"list":[]})", R"({"list":[]})"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Requests are cleared for each case because the two gallery cases share a path, and
        // without clearing the second case would see two forms there.
        server.clearRequests();
        server.answer("POST", c.path, Answer::json(c.answer));
        Answers got;
        // The callback is handed the collector's success callback; got.values must end with
        // exactly one value, so a service that called back twice or not at all fails the case.
        c.send(got.success());
        ASSERT_TRUE(answered(c.path));
        // A vector of one form: exactly one request reached the path, carrying exactly these
        // fields.
        EXPECT_EQ(forms(c.path), std::vector<Fields>{c.form});
        ASSERT_EQ(got.values.size(), 1u);
        pf::Value handed = got.values[0];
        // A non-empty array whose first element is an object is taken as a list of records and
        // compared as a null value instead; [1,2] and [] pass through unchanged because their
        // first element is not an object or they are empty.
        if (handed.isArray() && !handed.toArray().empty() && handed.at(0).isObject()) handed = pf::Value();  // records
        EXPECT_EQ(handed, *pf::json::decode(c.handedOn));
    }
}

// The news list answers twice in order: first with ids 1 and 2, then with id 1 alone under a new
// title and without its releaseDate.
TEST_F(EditorialRequestsTest, NewsAndTopicsAreStoredOneRecordPerId) {
    server.answerSequence("POST", "/api/info/list.jspx",
                          {Answer::json(R"({"list":[{"id":"1","title":"旧","releaseDate":"2014-01-01"},{"id":"2","title":"二"}]})"),
                           Answer::json(R"({"list":[{"id":"1","title":"新"}]})")});
    // answered is given the running count, 1 then 2, so each round waits on its own request rather
    // than passing on the first one's.
    for (int i = 0; i < 2; ++i) {
        // An empty callback: the store is filled even when no caller takes the result.
        NewsService::requestNewsWithPage(1, {});
        ASSERT_TRUE(answered("/api/info/list.jspx", i + 1));
    }
    auto news = stored("News");
    // Ids 1 and 2 from the first answer plus id 1 again from the second make two records, not
    // three.
    ASSERT_EQ(news.size(), 2u);
    EXPECT_EQ(news["1"]->value("title").toString(), "新");
    EXPECT_TRUE(news["1"]->value("releaseDate").isNothing());  // an update replaces every attribute

    // A news article is stored; a failed answer stores nothing.
    server.answerSequence("POST", "/api/info/detail.jspx",
                          {Answer::json(R"({"id":"7","title":"文","txt":"<p>x</p>","link":""})"), Answer::text("busy", "text/html", 500)});
    Answers articles;
    NewsService::requestNewsWithId(pf::Value("7"), articles.success());
    // Id 8 meets the 500 answer; the success callback is still called for it, as the count of two
    // below shows, but nothing is stored.
    NewsService::requestNewsWithId(pf::Value("8"), articles.success());
    ASSERT_TRUE(answered("/api/info/detail.jspx", 2));
    ASSERT_EQ(articles.values.size(), 2u);
    // Only the article that came from the JSON answer is stored, with its HTML text kept as sent.
    EXPECT_EQ(stored("NewsDetail").size(), 1u);
    EXPECT_EQ(stored("NewsDetail")["7"]->value("txt").toString(), "<p>x</p>");

    server.answer("POST", "/api/topic/list.jspx",
                  Answer::json(R"({"list":[{"id":"5","name":"春","shortName":"s","titleImg":"http://a/b.jpg"},{"id":"6","name":"夏"}]})"));
    Answers topics;
    SpecialTopicService::requestSpecialTopicWithPage(1, topics.success());
    ASSERT_TRUE(answered("/api/topic/list.jspx"));
    // One callback value holding the two topics as records, in the answer's order, each readable
    // as a SpecialTopic.
    ASSERT_EQ(topics.values.size(), 1u);
    ASSERT_EQ(topics.values[0].count(), 2);
    EXPECT_EQ(topics.values[0].at(0).as<SpecialTopic>()->value("name").toString(), "春");
    EXPECT_EQ(stored("SpecialTopic").size(), 2u);
}

// Search is a GET, so its parameters travel in the query string; the keyword mixes non-ASCII text
// with &, =, #, + and %, each of which would split or change a query value if sent unencoded.
TEST_F(EditorialRequestsTest, SearchSendsEachValueAsOneQueryComponentAndKeepsOnlyPicturesInTheStore) {
    server.answer("GET", "/api/home/search.jspx", Answer::json(R"({"pager":{"pageNo":1,"totalPage":2},"list":[
        {"id":"2001","title":"渠湖","desc":"d","modelId":"10","ticket":"免费","attr":{"lat":"30.2","title":"别名","ticket":"x"},
         "pictures":[{"imgPath":"http://a/1.jpg"},{"imgPath":"http://a/2.jpg"}]},
        {"id":"6001","modelId":"11","attr":{"title":"只在属性里"},"pictures":[{"imgPath":"http://a/3.jpg"},{"imgPath":"http://a/4.jpg"}]}]})"));
    const QString keyword = QStringLiteral("岚渠 a&b=c#d+e%f");
    Answers got;
    // pageNo and modelId are given as numbers and must arrive as the strings "1" and "10".
    SearchService::requestSearchResult({{"q", keyword}, {"pageNo", 1}, {"modelId", 10}}, nullptr, got.success());
    ASSERT_TRUE(answered("/api/home/search.jspx"));
    // Matching the keyword exactly, with three fields and no more, shows no character split it
    // into extra fields or cut it short.
    EXPECT_EQ(queries("/api/home/search.jspx"),
              (std::vector<Fields>{{{"q", keyword.toStdString()}, {"pageNo", "1"}, {"modelId", "10"}}}));
    ASSERT_EQ(got.values.size(), 1u);
    const pf::Value& result = got.values[0];
    // The pager passes through as plain JSON, while each list item becomes a record.
    EXPECT_EQ(result["pager"]["totalPage"], pf::Value(2));
    ASSERT_EQ(result["list"].count(), 2);
    auto first = result["list"].at(0).as<BaseDomain>();
    auto second = result["list"].at(1).as<BaseDomain>();
    EXPECT_EQ(first->value("sid").toString(), "2001");
    EXPECT_EQ(first->value("modelId").toString(), "10");
    EXPECT_EQ(first->value("title").toString(), "渠湖");
    // lat exists only inside attr, so attr's fields are copied onto the record.
    EXPECT_EQ(first->value("lat").toString(), "30.2");
    EXPECT_EQ(first->value("ticket").toString(), "x");  // the item's own ticket is not copied over the attr's
    EXPECT_TRUE(second->value("title").isNothing());  // a top-level field the item lacks removes the attr's
    // Search items are not kept as HotspotAll records; only their pictures are stored, one
    // HotspotPic per imgPath, two per item here.
    EXPECT_TRUE(stored("HotspotAll").empty());
    const auto pictures = BaseDao::selectByName("HotspotPic");
    ASSERT_EQ(pictures.size(), 4u);
    std::multiset<QString> titles;
    for (const auto& p : pictures) titles.insert(p->value("title").toString());
    // Each picture takes its item's top-level title: the first item's two get its title, while the
    // second item, titled only inside attr, leaves its two with an empty title.
    EXPECT_EQ(titles, (std::multiset<QString>{"渠湖", "渠湖", "", ""}));

    // An answer that is not JSON calls nothing back.
    server.answer("GET", "/api/home/search.jspx", Answer::text("<html>502</html>", "text/html", 502));
    // Given the same collector, the count staying at one shows the 502 page brought no second
    // value.
    SearchService::requestSearchResult({{"q", "x"}}, nullptr, got.success());
    ASSERT_TRUE(answered("/api/home/search.jspx", 2));
    EXPECT_EQ(got.values.size(), 1u);
}

}  // namespace
