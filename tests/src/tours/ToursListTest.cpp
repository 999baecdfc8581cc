// The tour-line list: its pages, its day filter (a new result set at page 1, older answers
// dropped), its rows and what a row opens; and the home button that opens it.
#include "TourFixture.h"

#include "src/home/HomeRootViewController.h"
#include "src/tours/TourLineDetailController.h"
#include "src/tours/TourViewCell.h"
#include "src/tours/ToursViewController.h"
#include "tests/support/Pull.h"

#include <nlohmann/json.hpp>

#include <algorithm>

namespace {

using namespace tourstest;
using devserver::Answer;
using devserver::Request;
using pf::IndexPath;

// Two lines a page; a line's title names its page and its day filter ("p2.1 tag=3099").
Answer linesOf(const Request& r) {
    const int page = std::max(1, std::atoi(r.formValue("pageNo").c_str()));
    const std::string tag = r.hasForm("tagIds") ? " tag=" + r.formValue("tagIds") : "";
    nlohmann::json list = nlohmann::json::array();
    for (int i = 0; i < 2; ++i) {
        list.push_back({{"id", std::to_string(7000 + page * 10 + i)},
                        {"title", "p" + std::to_string(page) + "." + std::to_string(i) + tag},
                        {"titleImg", "http://127.0.0.1:1/none.jpg"}});
    }
    return Answer::json(nlohmann::json{{"list", list}, {"pager", {{"pageNo", page}, {"totalPage", 5}}}}.dump());
}

class ToursListTest : public TourFixture {
protected:
    void SetUp() override {
        TourFixture::SetUp();
        server.answerWith("POST", kList, linesOf);
    }
    ToursViewController* showList() {
        auto screen = show(std::make_shared<ToursViewController>());
        EXPECT_TRUE(answered(kList, 1));
        return screen.get();
    }
    // The footer's next page: a finger pulls the list past its end.
    void footerLoad(ToursViewController& screen) {
        const size_t before = server.requestsTo(kList).size();
        lqtest::pullPastEnd(*window, *screen.table());
        answered(kList, before + 1);
    }
    void tapDay(ToursViewController& screen, int row) {
        if (!screen.isShow()) {
            screen.filter();
            advance(0.5);
        }
        window->layoutIfNeeded();
        SeletionButton* b = screen.filterView()->itemAtIndexPath(IndexPath::forRow(row, 0));
        ASSERT_NE(b, nullptr);
        window->tap(b->convertPoint({b->bounds().width / 2, b->bounds().height / 2}, nullptr));
    }
    static QStringList titles(const ToursViewController& screen) {
        QStringList out;
        for (const pf::Value& item : screen.dataArray()) out << item["title"].toString();
        return out;
    }
};

}  // namespace

TEST_F(ToursListTest, TwoPagesAtMostTheFirstWithTheServicesOwnParameters) {
    ToursViewController* screen = showList();
    EXPECT_EQ(screen->mask(), nullptr);  // stopped and taken off the screen
    EXPECT_EQ(titles(*screen), (QStringList{"p1.0", "p1.1"}));
    EXPECT_EQ(screen->page(), 2);
    footerLoad(*screen);
    // A third load sends nothing.
    screen->footer()->beginRefreshing();
    pf::runloop::processEvents();
    ASSERT_TRUE(answered());
    EXPECT_EQ(forms(kList), (std::vector<Form>{
                                {{"channelIds", "169"}, {"modelIds", "13"}},
                                {{"channelIds", "169"}, {"modelIds", "13"}, {"pageNo", "2"}},
                            }));
    EXPECT_EQ(titles(*screen), (QStringList{"p1.0", "p1.1", "p2.0", "p2.1"}));
    EXPECT_EQ(toasts(*screen), (std::vector<QString>{"数据已加载完"}));
    EXPECT_FALSE(screen->footer()->isRefreshing());

    // Rows: 180 points, the picture (the placeholder until it loads) and the title.
    pf::TableView* table = screen->table();
    EXPECT_EQ(table->rectForRowAtIndexPath(IndexPath::forRow(1, 0)).height, 180);
    auto* cell = dynamic_cast<TourViewCell*>(table->cellForRowAtIndexPath(IndexPath::forRow(1, 0)));
    ASSERT_NE(cell, nullptr);
    EXPECT_EQ(cell->titleLabel()->text(), "p1.1");
    EXPECT_NE(cell->picView()->image(), nullptr);

    // A row opens the line's detail with its title and id.
    table->tapRowAtIndexPath(IndexPath::forRow(1, 0));
    auto* detail = dynamic_cast<TourLineDetailController*>(top());
    ASSERT_NE(detail, nullptr);
    EXPECT_EQ(detail->lineName(), "p1.1");
    EXPECT_EQ(detail->ID(), "7011");
}

TEST_F(ToursListTest, ADayFilterStartsANewSetAtPage1AndDropsTheAnswersOfTheOldOne) {
    ToursViewController* screen = showList();
    ASSERT_EQ(screen->page(), 2);
    // The old set's second page is on its way when the day is chosen; its answer comes late.
    server.answerWith("POST", kList, [](const Request& r) {
        Answer a = linesOf(r);
        if (!r.hasForm("tagIds")) a.delaySeconds = 0.3;
        return a;
    });
    screen->footer()->beginRefreshing();
    tapDay(*screen, 2);  // 三日游: the text "3099"
    EXPECT_FALSE(screen->isShow());
    ASSERT_TRUE(answered(kList, 3));
    // The old page and the new set's first page are independent requests: either may arrive first.
    {
        const auto sent = forms(kList);
        const std::vector<Form> lastTwo(sent.end() - 2, sent.end());
        const Form filtered{{"channelIds", "169"}, {"modelIds", "13"}, {"tagIds", "3099"}, {"pageNo", "1"}};
        EXPECT_EQ(std::count(lastTwo.begin(), lastTwo.end(), filtered), 1);
    }
    EXPECT_EQ(titles(*screen), (QStringList{"p1.0 tag=3099", "p1.1 tag=3099"}));
    EXPECT_EQ(screen->page(), 2);

    // The filter stays for the next page, and two pages can be loaded again.
    footerLoad(*screen);
    EXPECT_EQ(forms(kList).back(), (Form{{"channelIds", "169"}, {"modelIds", "13"}, {"tagIds", "3099"}, {"pageNo", "2"}}));
    EXPECT_EQ(titles(*screen).size(), 4);

    struct Case {
        const char* name;
        int row;
        Form sent;
        QStringList shown;
    };
    const Case cases[] = {
        {"一日游 posts a number", 0, {{"channelIds", "169"}, {"modelIds", "13"}, {"tagIds", "1904"}, {"pageNo", "1"}},
         {"p1.0 tag=1904", "p1.1 tag=1904"}},
        {"deselecting drops the key", 0, {{"channelIds", "169"}, {"modelIds", "13"}, {"pageNo", "1"}}, {"p1.0", "p1.1"}},
    };
    server.answerWith("POST", kList, linesOf);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const size_t before = server.requestsTo(kList).size();
        tapDay(*screen, c.row);
        // The old rows go at once.
        EXPECT_EQ(screen->table()->numberOfRowsInSection(0), 0);
        ASSERT_TRUE(answered(kList, before + 1));
        EXPECT_EQ(forms(kList).back(), c.sent);
        EXPECT_EQ(titles(*screen), c.shown);
    }
}

TEST_F(ToursListTest, TheDayPanelSlidesInFromTheRightAndOut) {
    ToursViewController* screen = showList();
    FilterView* panel = screen->filterView();
    EXPECT_EQ(panel->frame().x, 320);
    EXPECT_TRUE(panel->isHidden());
    screen->filter();
    EXPECT_EQ(pf::View::lastAnimationDuration(), 0.5);
    EXPECT_EQ(panel->frame().x, 0);
    advance(0.5);
    window->layoutIfNeeded();
    EXPECT_EQ(panel->sectionTitleAt(0)->currentTitle(), "日程");
    EXPECT_EQ(panel->itemAtIndexPath(IndexPath::forRow(2, 0))->titleLabel()->text(), "三日游");
    screen->filter();
    advance(0.5);
    EXPECT_EQ(panel->frame().x, 320);
    EXPECT_TRUE(panel->isHidden());
}

TEST_F(ToursListTest, TheHomeButtonOpensTheListAndTourItemsOpenTheirDetail) {
    auto home = std::make_shared<HomeRootViewController>();
    show(home);
    home->ToursButtonClicked();
    auto* list = dynamic_cast<ToursViewController*>(top());
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->nibName(), "ToursView");

    ASSERT_TRUE(ContentModelRouting::open(nav.get(), pf::Value("13"), pf::Value(7004), "岚山访古二日游", true));
    auto* detail = dynamic_cast<TourLineDetailController*>(top());
    ASSERT_NE(detail, nullptr);
    EXPECT_EQ(detail->ID(), "7004");
    EXPECT_EQ(detail->lineName(), "岚山访古二日游");
}
