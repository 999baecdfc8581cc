// The site search: the first request as the screen opens, a search taking its keyword and filter
// when it starts (editing the field later does not change it), a new search starting at page 1
// with the answers of the one before dropped, the toasts of an empty keyword and an empty page, a
// page that never answered asked again, the rows (distance order, the keyword picked out) and what
// a row opens; and the result screen of one keyword with each kind's telephone, stars and distance.
#include "platform/ui/overlays/ProgressHUD.h"
#include "src/config/AppCache.h"
#include "src/guides/RaudersDetailsViewController.h"
#include "src/screens/ContentModelRouting.h"
#include "src/news/NewsDetailViewController.h"
#include "src/search/SearchCell.h"
#include "src/search/SearchResultViewController.h"
#include "src/search/SearchViewController.h"
#include "src/widgets/ImageTitleContentCell.h"
#include "tests/src/guides/EditorialFixture.h"
#include "tests/support/FailureKinds.h"
#include "tests/support/Pull.h"

#include <nlohmann/json.hpp>

using namespace editorialtest;

namespace {

using devserver::Answer;
constexpr const char* kSearch = "/api/home/search.jspx";

// Two results "Q|MODEL|P.i" of page P of three, each holding the keyword in its description.
Answer resultPage(const devserver::Request& r) {
    // The row titles are built from the request's own q and modelId, so a test can see which
    // search a page answered. With both empty, page 1 reads "||1.0" and "||1.1".
    const std::string q = r.queryValue("q"), model = r.queryValue("modelId");
    // std::stoi throws on a missing pageNo, so only requests that carry a page can use this
    // answerer; the result screen's request gets a fixed answer instead.
    const int page = std::stoi(r.queryValue("pageNo"));
    nlohmann::json list = nlohmann::json::array();
    for (int i = 0; i < 2; ++i) {
        // Ids are page × 10 + i, so page 2 gives "20" and "21" and no two pages share an id.
        list.push_back({{"id", std::to_string(page * 10 + i)},
                        {"title", q + "|" + model + "|" + std::to_string(page) + "." + std::to_string(i)},
                        {"desc", "关于" + q + "的介绍"},
                        {"modelId", "12"},
                        {"attr", nlohmann::json::object()}});
    }
    // totalPage is fixed at 3, so the footer hides after page 3 and a later pull sends nothing.
    return Answer::json(nlohmann::json{{"list", list}, {"pager", {{"pageNo", page}, {"totalPage", 3}}}}.dump());
}

// Each helper acts as a user would and then drains, so the request it causes and the answer to
// that request are handled before the test checks anything.
class SearchTest : public EditorialFixture {
protected:
    // Clears the TourLineDetail maker that the row test registers, so it does not outlive that
    // test.
    void TearDown() override {
        ContentModelRouting::registerMaker(ContentModelRouting::Destination::TourLineDetail, {});
        EditorialFixture::TearDown();
    }
    // Each test that opens the screen this way starts with one request to kSearch already
    // answered, and the request counts below build on it.
    std::shared_ptr<SearchViewController> open() {
        auto screen = show(std::make_shared<SearchViewController>());
        drain();
        EXPECT_TRUE(answered(kSearch));
        return screen;
    }
    // Titles come in the screen's result order, so comparing them checks both the order and which
    // search's answers are showing.
    static QStringList titles(SearchViewController& screen) {
        QStringList out;
        for (const pf::Value& r : screen.results()) out << r.as<BaseDomain>()->value("title").toString();
        return out;
    }
    // The screen reads the keyword when the button is tapped, so text typed into the field
    // afterwards does not reach this search.
    void search(SearchViewController& screen, const QString& keyword) {
        screen.inputView()->setText(keyword);
        screen.searchButton()->sendActionsForControlEvents(pf::ControlEventTouchUpInside);
        drain();
    }
    // Taps each view in the filter bar whose tag equals the given filter; when none matches,
    // nothing is tapped but the run loop still drains.
    void filter(SearchViewController& screen, int tag) {
        for (const auto& v : screen.filterView()->subviews()) {
            if (v->tag() == tag) dynamic_cast<pf::Button*>(v.get())->sendActionsForControlEvents(pf::ControlEventTouchUpInside);
        }
        drain();
    }
    // A finger pulls the results past their end, where the footer starts.
    void pull(SearchViewController& screen) {
        lqtest::pullPastEnd(*window, *screen.tableView());
        drain();
    }
    // The footer started from code, as reaching the end starts it.
    void startFooter(SearchViewController& screen) {
        screen.footer()->beginRefreshing();
        drain();
    }
    // Returns the label only while the HUD is showing, so an empty string means no toast is up.
    static QString toast(SearchViewController& screen) {
        pf::ProgressHUD* hud = pf::ProgressHUD::HUDForView(screen.view());
        return hud && hud->isShowing() ? hud->labelText() : QString();
    }
};

TEST_F(SearchTest, ASearchTakesItsKeywordAndFilterWhenItStartsAndPagesToItsLastPage) {
    server.answerWith("GET", kSearch, resultPage);
    auto screen = open();
    EXPECT_EQ(shownTitle(*screen), "搜索");
    // The opening request sends an empty q at page 1 with no filter key, which matches the "all"
    // filter that starts out selected.
    EXPECT_EQ(queries(kSearch), (std::vector<Fields>{{{"q", ""}, {"pageNo", "1"}}}));
    EXPECT_EQ(titles(*screen), (QStringList{"||1.0", "||1.1"}));
    EXPECT_TRUE(screen->allDataBtn()->isSelected());

    // A filter with an empty field: an empty table, nothing sent.
    filter(*screen, SearchViewController::Hotels);
    EXPECT_TRUE(screen->results().empty());
    EXPECT_EQ(server.requestsTo(kSearch).size(), 1u);
    EXPECT_FALSE(screen->allDataBtn()->isSelected());

    // Characters that split or encode query parameters must arrive as one intact q value.
    search(*screen, "古镇 & = # + %");
    ASSERT_TRUE(answered(kSearch, 2));
    EXPECT_EQ(queries(kSearch).back(), (Fields{{"q", "古镇 & = # + %"}, {"pageNo", "1"}, {"modelId", "11"}}));

    // Editing the field does not change the search that the footer pages through.
    screen->inputView()->setText("别的");
    // Page 2 of 3 leaves the footer up; page 3 reaches totalPage and hides it.
    const struct {
        const char* page;
        bool footerHidden;
    } pages[] = {{"2", false}, {"3", true}};
    size_t sent = 2;
    for (const auto& p : pages) {
        SCOPED_TRACE(p.page);
        pull(*screen);
        ASSERT_TRUE(answered(kSearch, ++sent));
        EXPECT_EQ(queries(kSearch).back(), (Fields{{"q", "古镇 & = # + %"}, {"pageNo", p.page}, {"modelId", "11"}}));
        EXPECT_EQ(screen->footer()->isHidden(), p.footerHidden);
    }
    // Three pages of two rows each.
    EXPECT_EQ(screen->results().size(), 6u);
    pull(*screen);
    EXPECT_EQ(server.requestsTo(kSearch).size(), sent);

    // Each filter's key; "all" sends none.
    const struct {
        int tag;
        Fields extra;
    } filters[] = {{SearchViewController::Channel, {{"channelId", "103"}}},
                   {SearchViewController::Attractions, {{"modelId", "10"}}},
                   {SearchViewController::Guides, {{"modelId", "12"}}},
                   {SearchViewController::All, {}}};
    for (const auto& f : filters) {
        SCOPED_TRACE(f.tag);
        filter(*screen, f.tag);  // the field holds "别的": a new search
        ASSERT_TRUE(answered(kSearch, ++sent));
        // Each filter restarts the search at page 1 with the field's current text and adds its own
        // key on top.
        Fields expected{{"q", "别的"}, {"pageNo", "1"}};
        expected.insert(f.extra.begin(), f.extra.end());
        EXPECT_EQ(queries(kSearch).back(), expected);
        // Each new search starts again at page 1 of 3, so the footer that was hidden after the
        // last page comes back.
        EXPECT_FALSE(screen->footer()->isHidden());
    }
}

TEST_F(SearchTest, ANewSearchStartsAtPage1AndDropsTheAnswersOfTheOneBefore) {
    // Only page 2 of the "甲" search is held at the server; every other request is answered at once
    // by resultPage.
    holdAnswers("GET", kSearch, [](const devserver::Request& r) { return r.queryValue("q") == "甲" && r.queryValue("pageNo") == "2"; },
                resultPage);
    auto screen = open();
    search(*screen, "甲");
    ASSERT_TRUE(answered(kSearch, 2));
    startFooter(*screen);
    ASSERT_TRUE(heldWaiting());

    search(*screen, "乙");
    ASSERT_TRUE(waitFor([&] { return titles(*screen) == QStringList{"乙||1.0", "乙||1.1"}; }));
    EXPECT_EQ(queries(kSearch).back(), (Fields{{"q", "乙"}, {"pageNo", "1"}}));
    // The late "甲" page arrives now, and the titles staying on "乙" show that the screen dropped
    // it.
    release();
    ASSERT_TRUE(answered(kSearch, 4));
    EXPECT_EQ(titles(*screen), (QStringList{"乙||1.0", "乙||1.1"}));
    // The next request asks for page 2 of "乙", so the page count restarted with the new search.
    startFooter(*screen);
    ASSERT_TRUE(answered(kSearch, 5));
    EXPECT_EQ(queries(kSearch).back(), (Fields{{"q", "乙"}, {"pageNo", "2"}}));
}

TEST_F(SearchTest, EmptyKeywordsEmptyPagesAndFailedPagesLeaveTheSearchWhereItWas) {
    // The answerer holds the flag through a shared_ptr, and exchange(false) returns true only
    // once, so only the first "断" request fails.
    auto failOnce = std::make_shared<std::atomic<bool>>(true);
    server.answerWith("GET", kSearch, [failOnce](const devserver::Request& r) {
        if (r.queryValue("q") == "无") return Answer::json(R"({"list":[],"pager":{"pageNo":1,"totalPage":1}})");
        if (r.queryValue("q") == "断" && failOnce->exchange(false)) return Answer::text("<html>502</html>", "text/html", 502);
        return resultPage(r);
    });
    auto screen = open();

    // An empty keyword shows its toast and sends nothing, so the count stays at the opening
    // request.
    search(*screen, "");
    EXPECT_EQ(toast(*screen), "搜索内容不能为空");
    EXPECT_EQ(server.requestsTo(kSearch).size(), 1u);
    advance(1.5);

    search(*screen, "无");
    ASSERT_TRUE(answered(kSearch, 2));
    EXPECT_EQ(toast(*screen), "搜索关键字有误");
    advance(1.5);
    pull(*screen);  // the same page again
    ASSERT_TRUE(answered(kSearch, 3));
    // The empty page did not move the page count on, so the pull repeats page 1 and does not ask
    // for page 2.
    EXPECT_EQ(queries(kSearch).back(), (Fields{{"q", "无"}, {"pageNo", "1"}}));

    // A page whose answer is not JSON is a failure, which the screen says; the next pull asks for
    // it again.
    search(*screen, "断");
    ASSERT_TRUE(answered(kSearch, 4));
    // One more drain lets the screen finish handling the failed answer before its results and
    // toast are read.
    drain();
    EXPECT_TRUE(screen->results().empty());
    EXPECT_EQ(toast(*screen), "网络异常，请稍后再试");
    advance(1.5);  // the failure's toast goes
    pull(*screen);
    ASSERT_TRUE(answered(kSearch, 5));
    // The failed page is asked for again at page 1, and this time its answer fills the table.
    EXPECT_EQ(queries(kSearch).back(), (Fields{{"q", "断"}, {"pageNo", "1"}}));
    EXPECT_EQ(titles(*screen), (QStringList{"断||1.0", "断||1.1"}));
}

TEST_F(SearchTest, RowsAreInDistanceOrderPickOutTheKeywordAndOpenTheirDetails) {
    AppCache::setCurrentLocationLat(pf::Value(30.25));
    AppCache::setCurrentLocationLng(pf::Value(120.16));
    server.answer("GET", kSearch, Answer::json(R"({"pager":{"pageNo":1,"totalPage":1},"list":[
        {"id":"4001","title":"花朝节","desc":"茶与花，茶与湖","modelId":"1","attr":{}},
        {"id":"2008","title":"茶村","desc":"远处","modelId":"10","attr":{"lat":"30.30","lng":"120.10"}},
        {"id":"2001","title":"渠湖","desc":"近处的茶","modelId":"10","attr":{"lat":"30.251","lng":"120.161"}},
        {"id":"3031","title":"云雾茶","desc":"","modelId":"12","attr":{}},
        {"id":"7005","title":"茶乡二日游","modelId":"13","attr":{}}]})"));
    auto screen = open();
    // Rows with coordinates come first, nearest first; rows without coordinates follow in the
    // order the server sent them.
    EXPECT_EQ(titles(*screen), (QStringList{"渠湖", "茶村", "花朝节", "云雾茶", "茶乡二日游"}));
    // 茶村 lies 0.05° of latitude north of the location, about 5.6 km from latitude alone, so the
    // check against 5000 holds for a distance in metres.
    EXPECT_GT(screen->results()[1].as<BaseDomain>()->value("distance").toDouble(), 5000);

    // The server returns the same fixed list here; only the keyword used to pick out text changes.
    search(*screen, "茶");
    ASSERT_TRUE(answered(kSearch, 2));
    // The frame is made tall enough that row 2 is laid out and has a cell to fetch.
    screen->tableView()->setFrame({0, 154, 320, 700});
    window->layoutIfNeeded();
    auto* cell = dynamic_cast<SearchCell*>(screen->tableView()->cellForRowAtIndexPath({0, 2}));
    ASSERT_NE(cell, nullptr);
    EXPECT_EQ(cell->name()->text(), "花朝节");
    EXPECT_EQ(cell->desc()->attributedText(), SearchCell::highlighted("茶与花，茶与湖", "茶"));
    EXPECT_EQ(screen->tableView()->rectForRowAtIndexPath({0, 0}).height, 120);

    // Each run is a start, a length and the attributes, counted in characters. Only the first "茶",
    // at 0, is picked out even though another sits at 4. The two-character keyword gives one run
    // of length 2 at 2, and no match or an empty keyword gives no runs.
    const struct {
        const char* text;
        const char* keyword;
        std::vector<pf::AttributedString::Run> runs;
    } highlights[] = {
        {"茶与花，茶与湖", "茶", {{0, 1, {pf::Color::rgb(255, 0, 0), pf::Font::systemFont(15), std::nullopt}}}},
        {"近处的茶", "的茶", {{2, 2, {pf::Color::rgb(255, 0, 0), pf::Font::systemFont(15), std::nullopt}}}},
        {"远处", "茶", {}},
        {"远处", "", {}},
    };
    for (const auto& h : highlights) {
        SCOPED_TRACE(h.text);
        EXPECT_EQ(SearchCell::highlighted(QString::fromUtf8(h.text), QString::fromUtf8(h.keyword)).runs(), h.runs);
    }

    // News and guides open (a guide with its title); tour lines open nothing here, whatever exists.
    ContentModelRouting::registerMaker(ContentModelRouting::Destination::TourLineDetail,
                                       [](const pf::Value&, const QString&) { return std::make_shared<pf::ViewController>(); });
    const struct {
        int row;
        std::function<bool(pf::ViewController*)> opened;
    } taps[] = {
        {2, [](auto* s) { auto* n = dynamic_cast<NewsDetailViewController*>(s); return n && n->sid() == pf::Value("4001") && shownTitle(*n).isEmpty(); }},
        {3, [](auto* s) { auto* a = dynamic_cast<RaudersDetailsViewController*>(s); return a && a->ID() == pf::Value("3031") && shownTitle(*a) == "云雾茶"; }},
        {4, nullptr},
    };
    for (const auto& t : taps) {
        SCOPED_TRACE(t.row);
        screen->tableView()->tapRowAtIndexPath({0, t.row});
        drain();
        if (!t.opened) {
            EXPECT_EQ(top(), screen.get());
            continue;
        }
        EXPECT_TRUE(t.opened(top()));
        // Going back without animation and laying out again puts the next row on screen before it
        // is tapped.
        nav->popViewController(false);
        window->layoutIfNeeded();
    }
}

TEST_F(SearchTest, TheResultScreenAsksForItsKeywordAloneAndShowsEachKindsTelephoneStarsAndDistance) {
    AppCache::setCurrentLocationLat(pf::Value(30.25));
    AppCache::setCurrentLocationLng(pf::Value(120.16));
    server.answer("GET", kSearch, Answer::json(R"({"pager":{"pageNo":1,"totalPage":1},"list":[
        {"id":"2101","title":"湖滨饭店","modelId":"11","attr":{"addr":"湖滨路1号","orderPhone":"0571-1","hotelType":"4","lat":"30.26","lng":"120.16"}},
        {"id":"2001","title":"渠湖","modelId":"10","attr":{"addr":"湖滨","hotline":"12301","lat":"30.251","lng":"120.161"}},
        {"id":"2102","title":"青年旅舍","modelId":"11","attr":{"lat":"30.27","lng":"120.16"}},
        {"id":"3031","title":"云雾茶","modelId":"12","attr":{"lat":"30.35","lng":"120.16"}}]})"));
    auto screen = std::make_shared<SearchResultViewController>();
    screen->setKeyword("茶 & 湖");
    show(screen);
    ASSERT_TRUE(answered(kSearch));
    // Only q is sent, with no pageNo and no filter key, and the & stays inside the value.
    EXPECT_EQ(queries(kSearch), (std::vector<Fields>{{{"q", "茶 & 湖"}}}));
    EXPECT_EQ(shownTitle(*screen), "搜索结果");
    EXPECT_EQ(screen->mask(), nullptr);  // removed from the screen, and gone
    screen->tableView()->setFrame({0, 64, 320, 800});
    window->layoutIfNeeded();

    // Rows are in distance order. 0.01° of latitude is about 1.11 km, so the hotel at 30.26 shows
    // 1.1km, the hostel at 30.27 shows 2.2km and the guide at 30.35 shows 11.1km, each to one
    // decimal.
    const struct {
        const char* title;
        const char* tel;
        std::optional<int> stars;  // shown for hotels only
        const char* distance;
    } rows[] = {
        {"渠湖", "12301", std::nullopt, "距离0.1km"},
        {"湖滨饭店", "0571-1", 2, "距离1.1km"},  // class 4: 6 − 4 stars
        {"青年旅舍", "无", std::nullopt, "距离2.2km"},  // no class: no stars
        {"云雾茶", "", std::nullopt, "距离11.1km"},
    };
    ASSERT_EQ(screen->results().size(), std::size(rows));
    for (int i = 0; i < static_cast<int>(std::size(rows)); ++i) {
        SCOPED_TRACE(rows[i].title);
        auto* cell = dynamic_cast<ImageTitleContentCell*>(screen->tableView()->cellForRowAtIndexPath({0, i}));
        ASSERT_NE(cell, nullptr);
        EXPECT_EQ(screen->tableView()->rectForRowAtIndexPath({0, i}).height, 100);
        EXPECT_EQ(cell->lbName()->text(), QString::fromUtf8(rows[i].title));
        // The attraction shows its hotline and the hotel its orderPhone; a hotel with no telephone
        // shows a placeholder and the guide shows nothing.
        EXPECT_EQ(cell->lbTel()->text(), QString::fromUtf8(rows[i].tel));
        EXPECT_EQ(cell->lbDistance()->text(), QString::fromUtf8(rows[i].distance));
        // The star flag and the star view's visibility must agree.
        EXPECT_EQ(cell->showStar(), rows[i].stars.has_value());
        EXPECT_EQ(!cell->starView()->isHidden(), rows[i].stars.has_value());
        if (rows[i].stars) {
            EXPECT_EQ(cell->star(), *rows[i].stars);
        }
    }

    // No results: the toast, and the table as it was.
    server.answer("GET", kSearch, Answer::json(R"({"list":[]})"));
    screen->reloadData();
    ASSERT_TRUE(answered(kSearch, 2));
    pf::ProgressHUD* hud = pf::ProgressHUD::HUDForView(screen->view());
    ASSERT_NE(hud, nullptr);
    EXPECT_EQ(hud->labelText(), "搜索关键字有误");
    // The empty answer leaves the four earlier rows in place instead of clearing them.
    EXPECT_EQ(screen->results().size(), std::size(rows));
}

}  // namespace

namespace {

// Pages of fifteen results out of six (89 results in all, as the demo's search for everything).
Answer longPage(const devserver::Request& r) {
    const int page = std::stoi(r.queryValue("pageNo"));
    nlohmann::json list = nlohmann::json::array();
    // 5 × 15 + 14 = 89 rows over the six pages.
    for (int i = 0; i < (page == 6 ? 14 : 15); ++i) {
        list.push_back({{"id", std::to_string(page * 100 + i)}, {"title", "r" + std::to_string(page * 100 + i)},
                        {"modelId", "12"}, {"attr", nlohmann::json::object()}});
    }
    return Answer::json(nlohmann::json{{"list", list}, {"pager", {{"pageNo", page}, {"totalPage", 6}}}}.dump());
}

TEST_F(SearchTest, DraggingTheResultsWhileAPageIsOnItsWayAsksForItOnceAndTheOverlayEndsWithIt) {
    // Page 2 waits at the server while the user keeps dragging at the end of the list, with the run
    // loop turning between the finger's moves as it does under a real window.
    holdAnswers("GET", kSearch, [](const devserver::Request& r) { return r.queryValue("pageNo") == "2"; }, longPage);
    auto screen = open();
    ASSERT_EQ(screen->results().size(), 15u);
    // Three drags. Each touches down at y = 500 and moves up 35 points twelve times, 420 in all,
    // with 0.05 s and a run-loop turn between moves. It then lifts, and a further second of turns
    // passes.
    for (int drag = 0; drag < 3; ++drag) {
        window->touchDown({160, 500});
        for (int step = 1; step <= 12; ++step) {
            advance(0.05);
            pf::runloop::processEvents();
            window->touchMove({160, 500 - step * 35.0});
        }
        window->touchUp({160, 80});
        for (int i = 0; i < 10; ++i) {
            advance(0.1);
            pf::runloop::processEvents();
        }
    }
    // Page 2 is still held after all three drags, so each footer the drags showed appeared while
    // that page was on its way.
    ASSERT_TRUE(heldWaiting());
    // Counts the page-2 requests among all those sent; at() would throw on a request without
    // pageNo.
    const auto pageTwo = [&] {
        size_t n = 0;
        for (const Fields& q : queries(kSearch)) n += q.at("pageNo") == "2";
        return n;
    };
    EXPECT_EQ(pageTwo(), 1u) << "one request for page 2, however often the footer showed";
    release();
    ASSERT_TRUE(waitFor([&] { return screen->results().size() == 30u && pf::runloop::busyCount() == 0; }));
    drain();
    // One more second lets any overlay timed to close do so before the window is checked.
    advance(1);
    EXPECT_EQ(pageTwo(), 1u);
    EXPECT_EQ(lqtest::busyIndicators(*window), QStringList()) << "no 正在加载... left up";
}

}  // namespace
