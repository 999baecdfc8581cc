// The guide menu and its grids: the seven rows and what each opens, the paging of a typed grid
// (the counter moves on only when a page has answered, a failed page is asked again, nothing past
// the last page), a page of a type asked for directly filling the grid like the footer's, a new type
// dropping the answers of the last one, and a guide opening its article.
#include "platform/ui/lists/CollectionView.h"
#include "src/attractions/LiveWhereViewController.h"
#include "src/guides/RaidersCollectionViewCell.h"
#include "src/guides/RaudersCategoryCell.h"
#include "src/guides/RaidersFoodViewController.h"
#include "src/guides/RaidersRootViewController.h"
#include "src/guides/RaudersCategoryViewController.h"
#include "src/guides/RaudersDetailsViewController.h"
#include "src/guides/RaudersHumanViewController.h"
#include "src/guides/RaudersTipsViewController.h"
#include "src/widgets/CustomNavigationTitleView.h"
#include "tests/src/guides/EditorialFixture.h"
#include "tests/support/FailureKinds.h"
#include "tests/support/Pull.h"

#include <nlohmann/json.hpp>

#include <atomic>

using namespace editorialtest;

namespace {

using devserver::Answer;
// The food and shopping list, humanities list, content channel list and guide article paths,
// answered on the loopback server by the tests below.
constexpr const char* kFoodList = "/api/raiders/fs/list.jspx";
constexpr const char* kHumanList = "/api/raiders/humane_watch.jspx";
constexpr const char* kContentList = "/api/content/list.jspx";
constexpr const char* kArticle = "/api/raiders/fs/detail.jspx";

// A page of two guides "T-P.0", "T-P.1" of type T, page P of `total`.
Answer guidePage(const std::string& type, int page, int total) {
    nlohmann::json list = nlohmann::json::array();
    for (int i = 0; i < 2; ++i) {
        const std::string title = type + "-" + std::to_string(page) + "." + std::to_string(i);
        // Ids are the type followed by page*10+i: type 1, page 2 gives ids 120 and 121, with
        // titles 1-2.0 and 1-2.1.
        list.push_back({{"id", type + std::to_string(page * 10 + i)}, {"title", title}, {"titleImg", ""}});
    }
    // The pager is what the footer checks hinge on: a page whose number equals total is the last.
    return Answer::json(nlohmann::json{{"list", list}, {"pager", {{"pageNo", page}, {"totalPage", total}}}}.dump());
}

class GuidesTest : public EditorialFixture {
protected:
    // Reads the titles of the items the grid holds, in order, for comparison with guidePage's
    // T-P.i names.
    static QStringList titles(RaidersGridViewController& grid) {
        QStringList out;
        for (const pf::Value& item : grid.list()) out << item["title"].toString();
        return out;
    }
    // The footer's next page: a finger pulls the grid past its end (its pages are shorter than
    // the screen).
    void pull(RaidersGridViewController& grid) {
        lqtest::pullPastEnd(*window, *grid.collectionView());
        // drain lets the pull's work run before the caller checks the server and the grid.
        drain();
    }
    // Lists of every type, pages of `total`; `failures` pages ("type/page") fail once with a server error.
    void answerPages(const char* path, int total, std::set<std::string> failures = {}) {
        // Kept in a shared_ptr so the handler, which outlives this call, still holds it; the mutex
        // guards it against handlers that run at once.
        auto failing = std::make_shared<std::pair<std::mutex, std::set<std::string>>>();
        failing->second = std::move(failures);
        server.answerWith("POST", path, [failing, total](const devserver::Request& r) {
            const std::string key = r.formValue("type") + "/" + r.formValue("page");
            {
                std::lock_guard<std::mutex> lock(failing->first);
                // erase returns 1 only the first time a key is met, so each listed page fails once
                // and its retry gets the page: "1/2" fails only the first request for type 1, page
                // 2.
                if (failing->second.erase(key)) return Answer::text("<html>busy</html>", "text/html", 500);
            }
            // Every other request gets two guides of its own type and page, out of total pages.
            return guidePage(r.formValue("type"), std::stoi(r.formValue("page")), total);
        });
    }
};

TEST_F(GuidesTest, TheMenuShowsSevenRowsThatOpenTheirScreens) {
    answerPages(kFoodList, 1);
    answerPages(kHumanList, 1);
    // The tips row posts to the content channel list, answered here with a fixed one-page list.
    server.answer("POST", kContentList, guidePage("tips", 1, 1));
    auto root = show(std::make_shared<RaidersRootViewController>());
    // The title is a custom view that must be present and show the menu's title text.
    auto* titleView = dynamic_cast<CustomNavigationTitleView*>(root->navigationItem()->titleView().get());
    ASSERT_NE(titleView, nullptr);
    EXPECT_EQ(titleView->label()->text(), "攻略");
    EXPECT_EQ(root->titles(), (QStringList{"岚渠概况", "住宿攻略", "岚渠美食", "交通说明", "特产购物", "不可错过", "岚渠人文"}));
    ASSERT_EQ(root->table()->numberOfRowsInSection(0), 7);
    EXPECT_EQ(root->table()->rectForRowAtIndexPath({0, 1}).height, 180);

    // Each row pairs a check on the screen pushed with the request it must make first; a null path
    // marks row 1, which makes no editorial request.
    const struct {
        int row;
        std::function<bool(pf::ViewController*)> opened;
        const char* path;
        Fields form;
    } cases[] = {
        {0, [](auto* s) { auto* a = dynamic_cast<RaudersDetailsViewController*>(s); return a && a->ID() == pf::Value("101470"); },
         kArticle, {{"id", "101470"}}},
        {1, [](auto* s) { return dynamic_cast<LiveWhereViewController*>(s) != nullptr; }, nullptr, {}},
        {2, [](auto* s) { return dynamic_cast<RaidersFoodViewController*>(s) != nullptr; }, kFoodList, {{"page", "1"}, {"type", "1"}}},
        {3, [](auto* s) { auto* a = dynamic_cast<RaudersDetailsViewController*>(s); return a && a->ID() == pf::Value("100370"); },
         kArticle, {{"id", "100370"}}},
        {4, [](auto* s) { auto* g = dynamic_cast<RaudersCategoryViewController*>(s); return g && g->index() == 4 && shownTitle(*g) == "特产购物"; },
         kFoodList, {{"page", "1"}, {"type", "2"}}},
        {5, [](auto* s) { auto* g = dynamic_cast<RaudersTipsViewController*>(s); return g && g->channelId() == 171; },
         kContentList, {{"page", "1"}, {"channelIds", "171"}}},
        {6, [](auto* s) { return dynamic_cast<RaudersHumanViewController*>(s) != nullptr; }, kHumanList, {{"page", "1"}, {"type", "1"}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.row);
        // Cleared per row so forms sees only this tap's request, as rows 2 and 4 share the food
        // list path.
        server.clearRequests();
        root->table()->tapRowAtIndexPath({0, c.row});
        drain();
        EXPECT_TRUE(c.opened(top()));
        if (c.path) {
            ASSERT_TRUE(answered(c.path));
            EXPECT_EQ(forms(c.path), std::vector<Fields>{c.form});
        }
        // The pushed screen is popped without animation and the window laid out again, so each row
        // is tapped from the menu.
        nav->popViewController(false);
        window->layoutIfNeeded();
    }
}

// Index 4 makes the category grid ask the food list for type 2, as titles 2-1.0 and 2-1.1 show;
// three pages are on offer, yet no footer exists and only one request is made.
TEST_F(GuidesTest, TheCategoryGridAsksForItsFirstPageOnly) {
    answerPages(kFoodList, 3);
    auto grid = std::make_shared<RaudersCategoryViewController>();
    grid->setIndex(4);
    show(grid);
    ASSERT_TRUE(answered(kFoodList));
    EXPECT_EQ(titles(*grid), (QStringList{"2-1.0", "2-1.1"}));
    EXPECT_EQ(grid->collectionView()->numberOfItemsInSection(0), 2);
    EXPECT_EQ(grid->footer(), nullptr);
    EXPECT_EQ(forms(kFoodList).size(), 1u);
}

TEST_F(GuidesTest, ATypedGridPagesOnOnlyWhenAPageHasAnsweredAndNeverPastTheLast) {
    // Type 1, page 2 fails once: the first pull's request for it gets a 500.
    answerPages(kFoodList, 3, {"1/2"});
    auto grid = show<RaidersFoodViewController>();
    ASSERT_TRUE(answered(kFoodList));
    EXPECT_TRUE(grid->gullFood()->isSelected());
    EXPECT_EQ(shownTitle(*grid), "美食");
    EXPECT_EQ(titles(*grid), (QStringList{"1-1.0", "1-1.1"}));

    struct Step {
        const char* page;  // the page the pull asks for
        QStringList shown;
        bool footerHidden;
    };
    // Each pull asks for the page after the last one that answered: after the failed page 2 the
    // next pull asks for 2 again, and once page 3 of 3 arrives the footer hides.
    const Step steps[] = {
        {"2", {"1-1.0", "1-1.1"}, false},                                 // fails: nothing moves on
        {"2", {"1-1.0", "1-1.1", "1-2.0", "1-2.1"}, false},               // asked again
        {"3", {"1-1.0", "1-1.1", "1-2.0", "1-2.1", "1-3.0", "1-3.1"}, true},  // the last page
    };
    // One request already went out for page 1 when the grid was shown; each step adds one more.
    size_t sent = 1;
    for (const Step& s : steps) {
        SCOPED_TRACE(s.page);
        pull(*grid);
        ASSERT_TRUE(answered(kFoodList, ++sent));
        EXPECT_EQ(forms(kFoodList).back(), (Fields{{"page", s.page}, {"type", "1"}}));
        EXPECT_EQ(titles(*grid), s.shown);
        EXPECT_EQ(grid->footer()->isHidden(), s.footerHidden);
        // The footer's loading text stays the same through failure, retry and the last page.
        EXPECT_EQ(grid->footer()->refreshingText(), "正在帮你加载数据...");
        advance(1.5);  // a failure's toast goes
    }
    EXPECT_EQ(grid->collectionView()->numberOfItemsInSection(0), 6);
    // A pull after the last page sends nothing, so the count stays where the steps left it.
    pull(*grid);
    EXPECT_EQ(server.requestsTo(kFoodList).size(), sent);

    // A guide opens its article.
    grid->collectionView()->tapItemAtIndexPath({0, 3});
    drain();
    auto* article = dynamic_cast<RaudersDetailsViewController*>(top());
    ASSERT_NE(article, nullptr);
    EXPECT_EQ(article->ID(), pf::Value("121"));
}

TEST_F(GuidesTest, ReloadDataAsksForAPageOfATypeAndItsAnswerFillsTheGrid) {
    answerPages(kFoodList, 3);
    auto grid = show<RaidersFoodViewController>();
    ASSERT_TRUE(answered(kFoodList));
    ASSERT_EQ(titles(*grid), (QStringList{"1-1.0", "1-1.1"}));
    pf::Button* snacks = grid->typeButtons().at(1);  // type 3

    struct Step {
        const char* name;
        std::function<void()> act;
        Fields sent;
        QStringList shown;
        pf::Button* selected;
        bool footerHidden;
    };
    // reloadData(type, page) with the shown type appends; with another type it replaces the list
    // and selects that type's button; with an earlier page of the same type it starts the list
    // again from that page.
    const Step steps[] = {
        {"the next page of the type shown goes on with it", [&] { grid->reloadData(pf::Value(1), 2); },
         {{"page", "2"}, {"type", "1"}}, {"1-1.0", "1-1.1", "1-2.0", "1-2.1"}, grid->gullFood(), false},
        {"another type starts from the page asked", [&] { grid->reloadData(pf::Value(3), 2); },
         {{"page", "2"}, {"type", "3"}}, {"3-2.0", "3-2.1"}, snacks, false},
        {"the footer goes on from there", [&] { pull(*grid); },
         {{"page", "3"}, {"type", "3"}}, {"3-2.0", "3-2.1", "3-3.0", "3-3.1"}, snacks, true},
        {"an earlier page of the type starts it again", [&] { grid->reloadData(pf::Value(3), 1); },
         {{"page", "1"}, {"type", "3"}}, {"3-1.0", "3-1.1"}, snacks, false},
    };
    // Page 1 of type 1 was already asked for when the grid was shown.
    size_t sent = 1;
    for (const Step& s : steps) {
        SCOPED_TRACE(s.name);
        s.act();
        ASSERT_TRUE(answered(kFoodList, ++sent));
        EXPECT_EQ(forms(kFoodList).back(), s.sent);
        EXPECT_EQ(titles(*grid), s.shown);
        EXPECT_EQ(grid->collectionView()->numberOfItemsInSection(0), s.shown.size());
        EXPECT_EQ(grid->selectedButton(), s.selected);
        EXPECT_EQ(grid->gullFood()->isSelected(), s.selected == grid->gullFood());
        EXPECT_EQ(grid->footer()->isHidden(), s.footerHidden);
        // A page asked for through reloadData leaves the middle spinner stopped.
        EXPECT_FALSE(grid->mask()->isAnimating());
    }
}

TEST_F(GuidesTest, AnotherTypeStartsAtPage1WithAnEmptyGridAndDropsTheLastTypesAnswers) {
    // Type 1's requests are held unanswered until release, so type 1's first page is still pending
    // when the second type is chosen.
    holdAnswers("POST", kHumanList, [](const devserver::Request& r) { return r.formValue("type") == "1"; },
                [](const devserver::Request& r) { return guidePage(r.formValue("type"), std::stoi(r.formValue("page")), 1); });
    auto grid = show<RaudersHumanViewController>();
    ASSERT_TRUE(heldWaiting());
    EXPECT_TRUE(grid->mask()->isAnimating());

    pf::Button* second = grid->typeButtons().at(1);
    second->sendActionsForControlEvents(pf::ControlEventTouchUpInside);
    // The second type's request goes out while type 1's is still held, so the server count is
    // awaited rather than an answer.
    ASSERT_TRUE(waitFor([&] { return server.requestsTo(kHumanList).size() == 2; }));
    EXPECT_EQ(forms(kHumanList).back(), (Fields{{"page", "1"}, {"type", "2"}}));
    EXPECT_TRUE(second->isSelected());
    EXPECT_FALSE(grid->protectionBtn()->isSelected());
    // The second type's single page fills the grid, and the footer hides because that page is its
    // last.
    ASSERT_TRUE(waitFor([&] { return grid->list().size() == 2; }));
    EXPECT_EQ(titles(*grid), (QStringList{"2-1.0", "2-1.1"}));
    EXPECT_TRUE(grid->footer()->isHidden());  // that type has one page

    // The held type-1 answer arrives after type 2 was chosen and is dropped; the titles stay type
    // 2's.
    release();
    ASSERT_TRUE(answered(kHumanList, 2));
    EXPECT_EQ(titles(*grid), (QStringList{"2-1.0", "2-1.1"}));

    // Back to the first type: its page 1 again, the footer shown again.
    grid->protectionBtn()->sendActionsForControlEvents(pf::ControlEventTouchUpInside);
    EXPECT_TRUE(grid->list().empty());
    ASSERT_TRUE(answered(kHumanList, 3));
    EXPECT_EQ(titles(*grid), (QStringList{"1-1.0", "1-1.1"}));
}

// The spinner in the grid's middle waits on a type's first page and ends with it whatever becomes
// of it: a server error ends it, and the late answer of a type left meanwhile neither keeps it nor
// starts it again.
TEST_F(GuidesTest, TheSpinnerWaitsOnATypesFirstPageAndEndsWithItOnEveryPath) {
    // true until the first type-2 request, which exchange turns false while answering it with a
    // 500; later type-2 requests get their page.
    auto failing = std::make_shared<std::atomic<bool>>(true);
    holdAnswers("POST", kHumanList, [](const devserver::Request& r) { return r.formValue("type") == "1"; },
                [failing](const devserver::Request& r) {
                    if (r.formValue("type") == "2" && failing->exchange(false)) return Answer::text("<html>busy</html>", "text/html", 500);
                    return guidePage(r.formValue("type"), std::stoi(r.formValue("page")), 1);
                });
    auto grid = show<RaudersHumanViewController>();
    ASSERT_TRUE(heldWaiting());
    EXPECT_TRUE(grid->mask()->isAnimating());

    // Taps land through the window at the button's centre, converted to window coordinates, after
    // a layout so the button's frame is current.
    auto tapType = [&](pf::Button* button) {
        window->layoutIfNeeded();
        window->tap(button->convertPoint({button->bounds().width / 2, button->bounds().height / 2}, nullptr));
    };
    pf::Button* second = grid->typeButtons().at(1);  // type 2: its first page fails once
    tapType(second);
    ASSERT_TRUE(waitFor([&] { return server.requestsTo(kHumanList).size() == 2; }));
    EXPECT_EQ(forms(kHumanList).back(), (Fields{{"page", "1"}, {"type", "2"}}));
    ASSERT_TRUE(waitFor([&] { return !grid->mask()->isAnimating(); })) << "the failure ends the wait";
    EXPECT_TRUE(grid->mask()->isHidden());
    EXPECT_TRUE(grid->list().empty());

    release();  // type 1's answer comes after it was left
    ASSERT_TRUE(answered(kHumanList, 2));
    // The late type-1 answer neither restarts the spinner nor fills the list.
    EXPECT_FALSE(grid->mask()->isAnimating());
    EXPECT_TRUE(grid->list().empty());

    advance(2);  // the failure's toast goes
    tapType(second);
    ASSERT_TRUE(answered(kHumanList, 3));
    ASSERT_TRUE(waitFor([&] { return grid->list().size() == 2; }));
    EXPECT_EQ(titles(*grid), (QStringList{"2-1.0", "2-1.1"}));
    EXPECT_FALSE(grid->mask()->isAnimating());
    // No busy indicator is left anywhere in the window.
    EXPECT_EQ(lqtest::busyIndicators(*window), QStringList());
}

TEST_F(GuidesTest, TheTipsGridAsksForItsChannelAtOnce) {
    // The first page is empty but says there are two pages, so a pull still asks for page 2, whose
    // answer is the last and hides the footer.
    server.answerSequence("POST", kContentList,
                          {Answer::json(R"({"list":[],"pager":{"pageNo":1,"totalPage":2}})"), guidePage("t", 2, 2)});
    auto grid = std::make_shared<RaudersTipsViewController>();
    // Index 5 gives channel 171 and the same title as the menu's row 5.
    grid->setIndex(5);
    show(grid);
    ASSERT_TRUE(answered(kContentList));
    EXPECT_EQ(shownTitle(*grid), "不可错过");
    EXPECT_EQ(forms(kContentList), (std::vector<Fields>{{{"page", "1"}, {"channelIds", "171"}}}));
    EXPECT_TRUE(grid->list().empty());
    pull(*grid);
    ASSERT_TRUE(answered(kContentList, 2));
    EXPECT_EQ(forms(kContentList).back(), (Fields{{"page", "2"}, {"channelIds", "171"}}));
    EXPECT_EQ(titles(*grid), (QStringList{"t-2.0", "t-2.1"}));
    EXPECT_TRUE(grid->footer()->isHidden());
}

}  // namespace

// The cell is built from its layout; each outlet must exist and lie inside a 320-wide cell of the
// class's height.
TEST(RaudersCategoryCellTest, LayoutWiresEveryOutletAndShareDoesNothing) {
    auto cell = RaudersCategoryCell::fromLayout();
    ASSERT_TRUE(cell);
    EXPECT_EQ(cell->reuseIdentifier(), QStringLiteral("RaudersCategoryCell"));
    ASSERT_TRUE(cell->titleLabel() && cell->favLabel() && cell->favBtn() && cell->text() && cell->shareBtn() && cell->imageV());
    for (pf::View* v : std::initializer_list<pf::View*>{cell->titleLabel(), cell->favLabel(), cell->favBtn(), cell->text(),
                                                        cell->shareBtn(), cell->imageV()}) {
        const pf::Rect f = v->frame();
        EXPECT_TRUE(f.x >= 0 && f.y >= 0 && f.x + f.width <= 320 && f.y + f.height <= RaudersCategoryCell::height)
            << f.x << "," << f.y;
    }
    cell->titleLabel()->setText(QStringLiteral("茶园"));
    // Tapping share leaves the title as it was, the only effect checked.
    cell->shareBtn()->sendActionsForControlEvents(pf::ControlEventTouchUpInside);
    EXPECT_EQ(cell->titleLabel()->text(), QStringLiteral("茶园"));
}
