// The special topics: tab "专题" lists the topics and its back item selects the home tab; a topic
// shows its banner, which scrolls away with the rows, over its sections, drops the answer of an
// earlier request,
// and each item opens its detail screen by its model;
// a topic's text fills the page template with its description, short name and the fixed date.
#include "src/widgets/XJTabBarController.h"
#include "src/attractions/GoWhereDetailViewController.h"
#include "src/attractions/LiveWhereDetailViewController.h"
#include "src/guides/RaudersDetailsViewController.h"
#include "src/screens/ContentModelRouting.h"
#include "src/news/NewsDetailViewController.h"
#include "src/store/SpecialTopic.h"
#include "src/guides/ArticleTemplate.h"
#include "src/topics/SpecialTopicCell.h"
#include "src/topics/SpecialTopicInfoController.h"
#include "src/topics/SpecialTopicListCell.h"
#include "src/topics/SpecialTopicListViewController.h"
#include "src/topics/SpecialTopicViewController.h"
#include "tests/src/guides/EditorialFixture.h"
#include "tests/support/PageEngine.h"

using namespace editorialtest;

namespace {

using devserver::Answer;
constexpr const char* kTopics = "/api/topic/list.jspx";
constexpr const char* kTopic = "/api/topic/detail.jspx";

class TopicsTest : public EditorialFixture {
protected:
    void TearDown() override {
        ContentModelRouting::registerMaker(ContentModelRouting::Destination::TourLineDetail, {});
        pf::WebView::setEngineFactory({});
        EditorialFixture::TearDown();
    }
    static std::shared_ptr<SpecialTopic> topic(const char* id, const char* name, const QString& image = {}) {
        return SpecialTopic::initWithDictionary(pf::Dictionary{{"id", id}, {"name", name}, {"titleImg", image}});
    }
};

TEST_F(TopicsTest, TheTopicTabListsTheTopicsAndItsBackItemSelectsHome) {
    server.answer("POST", kTopics, Answer::json(R"({"list":[
        {"id":"5001","name":"春到渠湖","shortName":"s","titleImg":")" + server.origin() + R"(/none.jpg"},
        {"id":"5002","name":"老城慢时光"}]})"));
    ASSERT_NE(showApp(), nullptr);
    tabs->xjTabBar()->setSelectedIndex(1);
    window->layoutIfNeeded();
    auto* stack = dynamic_cast<pf::NavigationController*>(tabs->selectedViewController());
    ASSERT_NE(stack, nullptr);
    auto* root = dynamic_cast<SpecialTopicViewController*>(stack->topViewController());
    ASSERT_NE(root, nullptr);
    ASSERT_TRUE(answered(kTopics));
    EXPECT_EQ(forms(kTopics), (std::vector<Fields>{{{"page", "1"}}}));
    advance(1);
    EXPECT_TRUE(tabs->isXJTabBarHidden());
    EXPECT_EQ(root->mask(), nullptr);  // removed once the answer came
    ASSERT_EQ(root->tableView()->numberOfRowsInSection(0), 2);
    EXPECT_EQ(root->tableView()->rectForRowAtIndexPath({0, 1}).height, 190);
    auto* cell = dynamic_cast<SpecialTopicCell*>(root->tableView()->cellForRowAtIndexPath({0, 0}));
    ASSERT_NE(cell, nullptr);
    const pf::AttributedString& name = cell->title()->attributedText();
    EXPECT_EQ(name.string(), "春到渠湖");
    EXPECT_EQ(name.attributesAt(3).kernPoints, 5.0);

    // A row opens its topic; the root's back item selects the home tab.
    root->tableView()->tapRowAtIndexPath({0, 1});
    drain();
    auto* opened = dynamic_cast<SpecialTopicListViewController*>(stack->topViewController());
    ASSERT_NE(opened, nullptr);
    EXPECT_EQ(opened->ST()->value("sid").toString(), "5002");
    stack->popViewController(false);
    root->back();
    EXPECT_EQ(tabs->selectedIndex(), 0);
}

// A topic of three sections (3, 4 and 2 items).
const char* const kThreeSections = R"({"name":"老城慢时光","topicList":[
    {"colume":"地标","list":[{"id":"2021","title":"岚渠鼓楼","modelId":"10"},{"id":"2099","title":"旧馆","modelId":"99"},
                            {"id":"6007","title":"青石巷客栈","modelId":"11"}]},
    {"colume":"读一读","list":[{"id":"4007","title":"老街新貌","modelId":"1"},{"id":"3022","title":"知味观","modelId":"12"},
                              {"id":"3071","title":"日落","modelId":201},{"id":"3041","title":"古塔","modelId":"202"}]},
    {"colume":"走一走","list":[{"id":"7002","title":"老城人文一日游","modelId":"13"},{"id":"9","title":"别的","modelId":"7"}]}]})";

TEST_F(TopicsTest, ATopicShowsItsBannerAndSectionsAndRoutesEachItemByItsModel) {
    server.answer("POST", kTopic, Answer::json(kThreeSections));
    auto screen = std::make_shared<SpecialTopicListViewController>();
    screen->setST(topic("5002", "老城", server.origin().c_str() + QStringLiteral("/banner.jpg")));
    show(screen);
    ASSERT_TRUE(answered(kTopic));
    EXPECT_EQ(forms(kTopic), (std::vector<Fields>{{{"id", "5002"}}}));
    EXPECT_EQ(shownTitle(*screen), "老城慢时光");
    pf::TableView* table = screen->tableView();
    ASSERT_EQ(table->numberOfSections(), 3);
    EXPECT_EQ(table->numberOfRowsInSection(1), 4);
    // The banner (the picture and a gap) is the table's header; the first heading follows it, so the
    // first section's rows start 200 points down; the other headings are 40 points high.
    ASSERT_NE(table->tableHeaderView(), nullptr);
    EXPECT_EQ(table->tableHeaderView()->frame(), (pf::Rect{0, 0, 320, 155}));
    EXPECT_EQ(table->rectForHeaderInSection(0), (pf::Rect{0, 155, 320, 45}));
    EXPECT_EQ(table->rectForRowAtIndexPath({0, 0}).y, 200);
    EXPECT_EQ(table->rectForHeaderInSection(1).height, 40);
    EXPECT_EQ(table->rectForHeaderInSection(2).height, 40);
    auto* cell = dynamic_cast<SpecialTopicListCell*>(table->cellForRowAtIndexPath({1, 0}));
    ASSERT_NE(cell, nullptr);
    EXPECT_EQ(cell->titleText()->text(), "老街新貌");

    // The guide articles' answers are held back: an opened guide shows the title its opener gave
    // until its answer replaces it.
    holdAnswers("POST", "/api/raiders/fs/detail.jspx", [](const devserver::Request&) { return true; },
                [](const devserver::Request&) { return Answer::json("{}"); });
    // A stand-in for the tour-line screen that the tour screens register.
    std::vector<std::pair<QString, QString>> tourLines;
    ContentModelRouting::registerMaker(ContentModelRouting::Destination::TourLineDetail,
                                       [&](const pf::Value& id, const QString& title) {
                                           tourLines.emplace_back(id.toString(), title);
                                           return std::make_shared<pf::ViewController>();
                                       });
    const struct {
        pf::IndexPath row;
        std::function<bool(pf::ViewController*)> opened;  // null: nothing opens
    } cases[] = {
        {{0, 0}, [](auto* s) { auto* d = dynamic_cast<GoWhereDetailViewController*>(s); return d && d->ID() == "2021"; }},
        {{0, 1}, [](auto* s) { auto* d = dynamic_cast<GoWhereDetailViewController*>(s); return d && d->ID() == "2099"; }},
        {{0, 2}, [](auto* s) { auto* d = dynamic_cast<LiveWhereDetailViewController*>(s); return d && d->ID() == "6007"; }},
        {{1, 0}, [](auto* s) { auto* n = dynamic_cast<NewsDetailViewController*>(s); return n && n->sid() == pf::Value("4007") && shownTitle(*n) == "老街新貌"; }},
        {{1, 1}, [](auto* s) { auto* a = dynamic_cast<RaudersDetailsViewController*>(s); return a && a->ID() == pf::Value("3022") && shownTitle(*a) == "知味观"; }},
        {{1, 2}, [](auto* s) { auto* a = dynamic_cast<RaudersDetailsViewController*>(s); return a && a->ID() == pf::Value("3071"); }},
        {{1, 3}, [](auto* s) { auto* a = dynamic_cast<RaudersDetailsViewController*>(s); return a && a->ID() == pf::Value("3041"); }},
        {{2, 0}, [&](auto* s) { return s != screen.get() && tourLines == std::vector<std::pair<QString, QString>>{{"7002", "老城人文一日游"}}; }},
        {{2, 1}, nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.row.section * 10 + c.row.row);
        table->tapRowAtIndexPath(c.row);
        drain();
        if (!c.opened) {
            EXPECT_EQ(top(), screen.get());
            continue;
        }
        EXPECT_TRUE(c.opened(top()));
        nav->popViewController(false);
        window->layoutIfNeeded();
    }
}

TEST_F(TopicsTest, TheBannerScrollsAwayAndLeavesTheFirstSectionsRowsToTheFinger) {
    server.answer("POST", kTopic, Answer::json(kThreeSections));
    auto screen = std::make_shared<SpecialTopicListViewController>();
    screen->setST(topic("5002", "老城", server.origin().c_str() + QStringLiteral("/banner.jpg")));
    show(screen);
    ASSERT_TRUE(answered(kTopic));
    pf::TableView* table = screen->tableView();
    ASSERT_NE(table->tableHeaderView(), nullptr);
    const double tableTop = table->convertRect(table->bounds(), nullptr).y - table->contentOffset().y;

    // A slow drag up by 180 points, as a finger scrolls: past the banner, into the first section.
    window->drag({160, 420}, {160, 240}, 10, 1.0);
    advance(2);
    window->layoutIfNeeded();
    const double scrolled = table->contentOffset().y;
    ASSERT_GT(scrolled, 155);
    ASSERT_LT(scrolled, 200);

    // The banner went up with the rows, out of view; the first heading stays at the top, 45 points
    // high, and covers no more of the section than that.
    const pf::Rect banner = table->tableHeaderView()->convertRect(table->tableHeaderView()->bounds(), nullptr);
    EXPECT_DOUBLE_EQ(banner.y, tableTop - scrolled);
    EXPECT_LE(banner.maxY(), tableTop);
    pf::View* heading = table->headerViewForSection(0);
    ASSERT_NE(heading, nullptr);
    const pf::Rect headingOnScreen = heading->convertRect(heading->bounds(), nullptr);
    EXPECT_DOUBLE_EQ(headingOnScreen.y, tableTop);
    EXPECT_EQ(headingOnScreen.height, 45);

    // The second row shows whole below the heading, and a finger on it opens its attraction.
    const pf::Rect row = table->convertRect(table->rectForRowAtIndexPath({0, 1}), nullptr);
    ASSERT_GE(row.y, headingOnScreen.maxY());
    window->tap({row.midX(), row.midY()});
    drain();
    auto* detail = dynamic_cast<GoWhereDetailViewController*>(top());
    ASSERT_NE(detail, nullptr);
    EXPECT_EQ(detail->ID(), "2099");
}

TEST_F(TopicsTest, ANewRequestDropsTheAnswerOfTheOneBefore) {
    holdAnswers("POST", kTopic, [](const devserver::Request& r) { return r.formValue("id") == "5001"; },
                [](const devserver::Request& r) {
                    return Answer::json(r.formValue("id") == "5001" ? R"({"name":"旧","topicList":[{"colume":"a","list":[]}]})"
                                                                    : R"({"name":"新","topicList":[]})");
                });
    auto screen = std::make_shared<SpecialTopicListViewController>();
    screen->setST(topic("5001", "春"));
    show(screen);
    ASSERT_TRUE(heldWaiting());
    screen->setST(topic("5003", "夏"));
    screen->reloadData();
    ASSERT_TRUE(waitFor([&] { return shownTitle(*screen) == "新"; }));
    release();
    ASSERT_TRUE(answered(kTopic, 2));
    EXPECT_EQ(shownTitle(*screen), "新");
    EXPECT_TRUE(screen->sections().empty());
}

// A page engine that keeps the scripts the screen runs.
class ScriptEngine : public lqtest::PageEngine {
public:
    QString evaluateJavaScript(pf::WebView&, const QString& script) override {
        scripts << script;
        return {};
    }
    QStringList scripts;
};

TEST_F(TopicsTest, ATopicsTextShowsItsDescriptionAndShortNameWithTheFixedDate) {
    pf::WebView::setEngineFactory([] { return std::make_unique<ScriptEngine>(); });
    server.answer("POST", kTopic, Answer::json(R"({"name":"春到渠湖","shortName":"桃花'开'了","desc":"<p>湖边\r\n\"十里\"桃花</p>"})"));
    auto screen = std::make_shared<SpecialTopicInfoController>();
    screen->setSpecialTopic(topic("5001", "春到渠湖"));
    show(screen);
    ASSERT_TRUE(answered(kTopic));
    drain();
    EXPECT_EQ(forms(kTopic), (std::vector<Fields>{{{"id", "5001"}}}));
    EXPECT_EQ(shownTitle(*screen), "春到渠湖");
    auto* engine = dynamic_cast<ScriptEngine*>(screen->webView()->engine());
    ASSERT_NE(engine, nullptr);
    EXPECT_EQ(engine->html(), ArticleTemplate::withScriptPolicy(ArticleTemplate::templateHTML()));
    EXPECT_TRUE(screen->mask()->isHidden());
    EXPECT_FALSE(screen->webView()->scrollView()->bounces());
    // The description after the body's clean-up: its line end is gone.
    EXPECT_EQ(engine->scripts, (QStringList{ArticleTemplate::call("showContent", QStringLiteral("<p>湖边\"十里\"桃花</p>")),
                                            ArticleTemplate::call("showTitle", QStringLiteral("桃花'开'了")),
                                            ArticleTemplate::call("showTime", QStringLiteral("时间:  2014-6-27 11:44:59")),
                                            ArticleTemplate::imageHookScript()}));
}

}  // namespace
