// The travel news: the list shows every stored news item, newest first, once an answer with a list
// has come; a row opens the article, which shows its web address when it has one (web addresses
// only) and the template otherwise; the article's web view is 416 points high off the 4-inch screen.
#include "src/guides/ArticleTemplate.h"
#include "src/news/NewsDetailViewController.h"
#include "src/news/NewsTableViewCell.h"
#include "src/news/NewsViewController.h"
#include "tests/src/guides/EditorialFixture.h"
#include "tests/support/FailureKinds.h"
#include "tests/support/PageEngine.h"

using namespace editorialtest;

namespace {

using devserver::Answer;
// The list request and the single-article request, each answered by the test server for POST.
constexpr const char* kNewsList = "/api/info/list.jspx";
constexpr const char* kNews = "/api/info/detail.jspx";

class NewsTest : public EditorialFixture {
protected:
    // Collects the "title" of each record the screen holds, in the screen's own order, so one
    // comparison checks both the items and their order.
    static QStringList titles(NewsViewController& screen) {
        QStringList out;
        for (const pf::Value& r : screen.news()) out << r.as<BaseDomain>()->value("title").toString();
        return out;
    }
};

TEST_F(NewsTest, TheListShowsEveryStoredNewsItemNewestFirstAndOpensTheArticle) {
    // The three answers are used one per request, in order. The first has ids 1 and 3, the second
    // only id 2, and the third has no "list" key.
    server.answerSequence("POST", kNewsList,
                          {Answer::json(R"({"list":[{"id":"1","title":"一月","releaseDate":"2014-01-05 08:00:00","desc":"d1"},
                                                   {"id":"3","title":"三月","releaseDate":"2014-03-05 08:00:00",
                                                    "titleImg":"http://127.0.0.1:1/x.jpg","desc":"正文摘要"}]})"),
                           Answer::json(R"({"list":[{"id":"2","title":"二月","releaseDate":"2014-02-05 08:00:00"}]})"),
                           Answer::json(R"({"flag":0})")});
    auto first = show(std::make_shared<NewsViewController>());
    ASSERT_TRUE(answered(kNewsList));
    // Exactly one list request was recorded, and it carried no form fields.
    EXPECT_EQ(forms(kNewsList), std::vector<Fields>{Fields{}});
    EXPECT_EQ(shownTitle(*first), "资讯");
    // The answer gives January before March, but March comes first, so the screen orders items by
    // releaseDate, newest first.
    EXPECT_EQ(titles(*first), (QStringList{"三月", "一月"}));

    auto second = show(std::make_shared<NewsViewController>());
    ASSERT_TRUE(answered(kNewsList, 2));
    // The second answer holds only item 2, yet three titles show: items from the first answer were
    // kept and merged in, still newest first.
    EXPECT_EQ(titles(*second), (QStringList{"三月", "二月", "一月"}));
    pf::TableView* table = second->table();
    // The first row, the item with a title image, is 430 points high.
    EXPECT_EQ(table->rectForRowAtIndexPath({0, 0}).height, 430);
    auto* cell = dynamic_cast<NewsTableViewCell*>(table->cellForRowAtIndexPath({0, 0}));
    ASSERT_NE(cell, nullptr);
    EXPECT_EQ(cell->imageTitleLabel()->text(), "三月");
    EXPECT_EQ(cell->timeLabel()->text(), "2014-03-05 08:00:00");
    // Both time labels show the releaseDate string exactly as it was sent.
    EXPECT_EQ(cell->dateTimeLabel()->text(), "2014-03-05 08:00:00");
    EXPECT_EQ(cell->descriptTextView()->text(), "正文摘要");
    EXPECT_EQ(cell->bgImageView()->layer().cornerRadius, 8);

    // Row 1 is the February item (id "2") once the list is sorted; its article should get sid "2"
    // as a string value.
    table->tapRowAtIndexPath({0, 1});
    drain();
    auto* article = dynamic_cast<NewsDetailViewController*>(top());
    ASSERT_NE(article, nullptr);
    EXPECT_EQ(article->sid(), pf::Value("2"));
    EXPECT_EQ(shownTitle(*article), "");

    // An answer without a list leaves the table empty, even with news in the store.
    auto third = show(std::make_shared<NewsViewController>());
    // The third answer has no "list" key, so the table is checked only after that request has been
    // answered.
    ASSERT_TRUE(answered(kNewsList, 3));
    EXPECT_TRUE(third->news().empty());
}

TEST_F(NewsTest, AnArticleWithAWebAddressShowsThatPageAndAnyOtherTheTemplate) {
    // The page lives on the test server's own origin, so it is a real web address.
    const QString page = QString::fromStdString(server.origin()) + "/news/4002.html";
    const struct {
        const char* name;
        std::string answer;
        QUrl shown;  // the address the web view shows
        // True when the web view was given HTML, in which case its current URL is the template's
        // base URL.
        bool template_;
    } cases[] = {
        {"a web address", R"({"id":"1","title":"t","link":")" + page.toStdString() + R"("})", QUrl(page), false},
        {"no link", R"({"id":"1","title":"t","txt":"<p>x</p>"})", ArticleTemplate::baseURL(), true},
        {"an empty link", R"({"id":"1","title":"t","link":" "})", ArticleTemplate::baseURL(), true},
        {"a local file", R"({"id":"1","title":"t","link":"file:///etc/hostname"})", ArticleTemplate::baseURL(), true},
        {"another scheme", R"j({"id":"1","title":"t","link":"javascript:alert(1)"})j", ArticleTemplate::baseURL(), true},
    };
    // Each case re-answers the article endpoint and opens a new screen with the number 1 as sid;
    // the request form must carry it as the string "1".
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        server.answer("POST", kNews, Answer::json(c.answer));
        auto article = std::make_shared<NewsDetailViewController>();
        article->setSid(pf::Value(1));
        show(article);
        // Waits for the detail record, then drains queued main-queue work so the web view holds
        // its final URL before the checks.
        ASSERT_TRUE(waitFor([&] { return article->newsDetail() != nullptr; }));
        drain();
        EXPECT_EQ(forms(kNews).back(), (Fields{{"id", "1"}}));
        EXPECT_EQ(article->webView()->currentUrl(), c.shown);
        // A shown web address leaves htmlString empty, while every template case fills it.
        EXPECT_EQ(article->webView()->htmlString().isEmpty(), !c.template_);
        EXPECT_TRUE(article->mask()->isHidden());
    }
}

// An article whose page cannot load ends its spinner and says so, once.
TEST_F(NewsTest, AnArticleWhosePageCannotLoadEndsItsSpinnerAndSaysSo) {
    pf::WebView::setEngineFactory(lqtest::PageEngine::factory());
    server.answer("POST", kNews, Answer::json(R"({"id":"1","title":"t","link":"http://127.0.0.1:1/news.html"})"));
    auto article = std::make_shared<NewsDetailViewController>();
    article->setSid(pf::Value(1));
    show(article);
    // The spinner must already turn right after show, before any waiting.
    ASSERT_FALSE(lqtest::busyIndicators(*window).isEmpty()) << "the spinner turns while the article and its page load";
    ASSERT_TRUE(waitFor([&] { return lqtest::busyIndicators(*window).isEmpty(); }));
    EXPECT_EQ(article->webView()->currentUrl(), QUrl("http://127.0.0.1:1/news.html"));
    // The failure is reported exactly once.
    EXPECT_EQ(lqtest::messagesShown(*window), QStringList{QStringLiteral("网络异常，请稍后再试")});
    pf::WebView::setEngineFactory({});
}

TEST_F(NewsTest, OffTheFourInchScreenTheArticleIs416PointsHigh) {
    // An answer with only an id is enough, because the web view's height does not depend on the
    // content.
    server.answer("POST", kNews, Answer::json(R"({"id":"1"})"));
    for (const bool fourInch : {true, false}) {
        SCOPED_TRACE(fourInch);
        pf::Screen::main().setFourInch(fourInch);
        auto article = show(std::make_shared<NewsDetailViewController>());
        // The two heights differ by 88 points.
        EXPECT_EQ(article->webView()->frame().height, fourInch ? 504 : 416);
    }
}

}  // namespace
