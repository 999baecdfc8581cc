// The attraction and hotel lists: waiting for the location, paging, the keyword search, the
// filter keys, dropped answers of a replaced query, the rows and the filter panel.
#include "HotSpotListFixture.h"

#include "devserver/HostilePictures.h"
#include "platform/foundation/FileWriter.h"
#include "platform/map/CoordinateConverter.h"
#include "platform/render/Renderer.h"
#include "platform/ui/Nib.h"
#include "platform/ui/controllers/Storyboard.h"
#include "src/attractions/GoWhereViewController.h"
#include "src/screens/HotSpotMapInput.h"
#include "src/content/HotSpotRow.h"
#include "src/attractions/LiveWhereViewController.h"
#include "src/config/AppCache.h"
#include "src/screens/ContentModelRouting.h"
#include "src/widgets/UIBarButtonItem+IW.h"
#include "src/widgets/UIImage+WB.h"
#include "tests/support/Pull.h"

#include <nlohmann/json.hpp>

#include <QFile>
#include <QFileInfo>

#include <functional>
#include <optional>

namespace {

using namespace liststest;
using devserver::Answer;
using devserver::Request;
using pf::IndexPath;

// The list server of these tests: `pages` pages of two records each. A record's title names its
// page and the query it answers ("p2.1 湖 areaIds=101").
Answer pageOf(const Request& r, int pages) {
    // A missing or non-numeric pageNo reads as 0 through atoi and is raised to page 1, so the
    // first request can leave it out.
    const int page = std::max(1, std::atoi(r.formValue("pageNo").c_str()));
    // The query text is built in a fixed order (search, then areaIds, ryIds and tagIds), each part
    // after a space, so a test can compare whole titles such as "p1.0 湖 areaIds=101".
    std::string query;
    if (r.hasForm("search")) query += " " + r.formValue("search");
    for (const char* key : {"areaIds", "ryIds", "tagIds"}) {
        if (r.hasForm(key)) query += std::string(" ") + key + "=" + r.formValue(key);
    }
    // Each page holds exactly two records with ids page*10+i: page 1 gives ids 10 and 11, which is
    // why the second row opens "attraction:11" or "hotel:11" further down.
    nlohmann::json list = nlohmann::json::array();
    for (int i = 0; i < 2; ++i) {
        const std::string name = "p" + std::to_string(page) + "." + std::to_string(i) + query;
        list.push_back({{"id", std::to_string(page * 10 + i)}, {"title", name},
                        {"attr", {{"lat", "30.25"}, {"lng", "120.16"}}}});
    }
    // totalPage is always the fixture's page count, whatever page was asked, so the screen reaches
    // its last page when the pageNo it asked equals `pages`.
    const nlohmann::json answer{{"list", list}, {"pager", {{"pageNo", page}, {"totalPage", pages}}}};
    return Answer::json(answer.dump());
}

// Every test here starts with a two-page server on both list paths and with the two tag files
// written into Documents.
class HotSpotListTest : public HotSpotListFixture {
protected:
    void SetUp() override {
        HotSpotListFixture::SetUp();
        servePages(2);
        // Section order in the attraction panel follows the file's list order: areas, then
        // features, then tags, sent as areaIds, ryIds and tagIds.
        writeTags("JDTags", {{"湖滨区", "101"}, {"岚山区", "102"}}, {{"5A景区", "201"}}, {{"山水风光", "301"}});
        // On the hotel panel the tag list ("商务酒店") shows second and is sent as ryIds, and the
        // feature list ("渠湖周边") shows third and is sent as tagIds, as the filter test checks.
        writeTags("ZHTags", {{"湖滨区", "101"}, {"岚山区", "102"}}, {{"渠湖周边", "501"}}, {{"商务酒店", "401"}});
    }
    // Calling this again replaces the route on both paths, so a test can change the page count
    // before it shows a screen.
    void servePages(int pages) {
        for (const char* path : {kAttractions, kHotels}) {
            server.answerWith("POST", path, [pages](const Request& r) { return pageOf(r, pages); });
        }
    }
    // Shows the screen and lets the first fix (the city centre) start the loading of page 1.
    template <class Screen>
    Screen* showLoaded(const char* path) {
        // The screen waits for the location source, so only after the first-fix delay does page 1
        // get asked; the check expects exactly one answered request to the path.
        Screen* screen = show<Screen>().get();
        advance(pf::LocationSource::firstFixDelay);
        EXPECT_TRUE(answered(path, 1));
        return screen;
    }
    // The footer's next page: a finger pulls the list past its end.
    void nextPage(BaseHotSpotViewController& screen, const char* path) {
        // The request count is taken first so the pull must add exactly one request, not merely
        // any.
        const size_t before = server.requestsTo(path).size();
        lqtest::pullPastEnd(*window, *screen.tableView());
        EXPECT_TRUE(answered(path, before + 1));
    }
    void searchFor(BaseHotSpotViewController& screen, const QString& text) {
        pf::TextField* field = screen.searchText();
        // The tap at (20, 15) in the field's own coordinates focuses it; deleting until empty
        // clears any earlier search before the new text is typed and the button tapped.
        window->tap(field->convertPoint({20, 15}, nullptr));
        while (!field->text().isEmpty()) window->deleteBackward();
        window->typeText(text);
        pf::Button* button = screen.searchButton();
        window->tap(button->convertPoint({10, 10}, nullptr));
    }
    void tapChoice(BaseHotSpotViewController& screen, IndexPath ip) {
        // A missing choice fails the test here instead of tapping a null view.
        SeletionButton* b = screen.filterView()->itemAtIndexPath(ip);
        ASSERT_NE(b, nullptr);
        window->tap(b->convertPoint({b->bounds().width / 2, b->bounds().height / 2}, nullptr));
    }
    static std::shared_ptr<pf::Image> filterItemImage(BaseHotSpotViewController& screen) {
        // The bar item's button image tells whether the panel is open ("filter_bg_do") or closed
        // ("shaixuan").
        return itemButton(*screen.navigationItem()->rightBarButtonItem())->currentImage();
    }
    void openFilter(BaseHotSpotViewController& screen) {
        // `filter()` toggles the panel; the half-second advance matches the 0.5-second slide
        // checked in the panel test, and layout then runs on the window.
        screen.filter();
        advance(0.5);
        window->layoutIfNeeded();
        window->layoutIfNeeded();
    }
};

TEST_F(HotSpotListTest, LoadingStartsOnceAtTheFirstFixOrFailureWithPage1AndNoSearch) {
    configure({{"WebAPI", api()}, {"Reachability Host", "127.0.0.1"}, {"Data File", "Net.sqlite"},
               {"Fallback Location", "31.5 121.5"}});
    // The fix is kept in the map service's coordinates; the fallback is used as configured.
    const pf::LocationCoordinate2D fix = pf::CoordinateConverter::fromDevice({30.3, 120.2});
    const pf::LocationCoordinate2D fallback{31.5, 121.5};
    struct Case {
        const char* name;
        std::function<void()> source;
        bool waits;                     // no request before the first fix or failure
        pf::LocationCoordinate2D user;  // where distances are measured from
        bool stored;                    // the fix is kept as the last location
    };
    // A failure first means loading starts on that failure with the fallback, and the later fix is
    // neither used nor stored; with services off no wait happens at all.
    const std::vector<Case> cases = {
        {"a fix", [] { pf::LocationSource::shared().useFixed({30.3, 120.2}); }, true, fix, true},
        {"a failure, then a fix", [] { pf::LocationSource::shared().useLogLines({"fail", "30.3 120.2"}); }, true,
         fallback, false},
        {"permission denied", [] { pf::LocationSource::shared().useDenied(); }, true, fallback, false},
        {"location services off", [] { pf::LocationSource::shared().useServicesOff(); }, false, fallback, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Requests are cleared and the cached position zeroed per case, so 0.0 afterwards proves
        // that nothing was stored.
        server.clearRequests();
        AppCache::setCurrentLocationLat(pf::Value(0.0));
        AppCache::setCurrentLocationLng(pf::Value(0.0));
        c.source();
        auto* screen = show<GoWhereViewController>().get();
        pf::runloop::processEvents();
        // Before the first-fix delay the waiting cases must have sent nothing and must show the
        // spinner.
        if (c.waits) {
            EXPECT_TRUE(server.requestsTo(kAttractions).empty());
            EXPECT_TRUE(screen->activityIndicator()->isAnimating());
            advance(pf::LocationSource::firstFixDelay);
        }
        ASSERT_TRUE(answered(kAttractions, 1));
        EXPECT_EQ(screen->userLocal(), c.user);
        EXPECT_EQ(AppCache::getCurrentLocationLat().toDouble(), c.stored ? fix.latitude : 0.0);
        EXPECT_EQ(AppCache::getCurrentLocationLng().toDouble(), c.stored ? fix.longitude : 0.0);
        EXPECT_EQ(titles(*screen), (QStringList{"p1.0", "p1.1"}));
        EXPECT_FALSE(screen->activityIndicator()->isAnimating());

        // Later location callbacks add no page.
        advance(3);
        pf::LocationManager other;
        screen->locationManagerDidUpdateLocations(other, {pf::Location({30.2, 120.1}, 10, QDateTime())});
        screen->locationManagerDidFailWithError(other, {});
        pf::runloop::processEvents();
        EXPECT_TRUE(answered(kAttractions, 1));
        EXPECT_EQ(forms(kAttractions), (std::vector<Form>{{{"pageNo", "1"}}}));
        EXPECT_EQ(screen->dataSource().size(), 2u);
    }
}

TEST_F(HotSpotListTest, TheFooterHidesWhenPageNoEqualsTotalPage) {
    // With one page the loop never runs and the footer hides right after page 1; with three pages
    // two pulls are needed.
    for (int pages : {1, 3}) {
        SCOPED_TRACE(pages);
        server.clearRequests();
        servePages(pages);
        auto* screen = showLoaded<GoWhereViewController>(kAttractions);
        for (int page = 1; page < pages; ++page) {
            EXPECT_FALSE(screen->footer()->isHidden()) << page;
            EXPECT_FALSE(screen->footer()->isRefreshing());
            nextPage(*screen, kAttractions);
        }
        EXPECT_TRUE(screen->footer()->isHidden());
        EXPECT_EQ(screen->dataSource().size(), 2u * pages);
        // pageNo is the next page to ask, so after the last page it is one past the total.
        EXPECT_EQ(screen->pageNo(), pages + 1);
        EXPECT_EQ(forms(kAttractions).back(), (Form{{"pageNo", std::to_string(pages)}}));
    }
}

TEST_F(HotSpotListTest, ASearchStartsAtPage1AndTheNextPagesKeepTheText) {
    auto* screen = showLoaded<GoWhereViewController>(kAttractions);
    // The two pages are read first so that the search is seen to start again at page 1 with the
    // footer visible.
    nextPage(*screen, kAttractions);
    ASSERT_TRUE(screen->footer()->isHidden());

    struct Step {
        const char* name;
        std::function<void()> act;
        Form sent;
        QStringList rows;
        bool footerHidden;
    };
    // An empty search after a cleared one asks the next page (pageNo 2) without a search key,
    // while text, even the same text again, always starts at page 1.
    const std::vector<Step> steps = {
        {"search", [&] { searchFor(*screen, "湖"); }, {{"search", "湖"}, {"pageNo", "1"}}, {"p1.0 湖", "p1.1 湖"}, false},
        {"next page", [&] { nextPage(*screen, kAttractions); }, {{"search", "湖"}, {"pageNo", "2"}},
         {"p1.0 湖", "p1.1 湖", "p2.0 湖", "p2.1 湖"}, true},
        {"same text again", [&] { searchFor(*screen, "湖"); }, {{"search", "湖"}, {"pageNo", "1"}},
         {"p1.0 湖", "p1.1 湖"}, false},
        {"text cleared", [&] { searchFor(*screen, ""); }, {{"pageNo", "1"}}, {"p1.0", "p1.1"}, false},
        {"still nothing to search for: the next page", [&] { searchFor(*screen, ""); }, {{"pageNo", "2"}},
         {"p1.0", "p1.1", "p2.0", "p2.1"}, true},
    };
    // Each step must send exactly one request and leave the search field without focus.
    for (const Step& s : steps) {
        SCOPED_TRACE(s.name);
        const size_t before = server.requestsTo(kAttractions).size();
        s.act();
        ASSERT_TRUE(answered(kAttractions, before + 1));
        EXPECT_EQ(forms(kAttractions).size(), before + 1);
        EXPECT_EQ(forms(kAttractions).back(), s.sent);
        EXPECT_EQ(titles(*screen), s.rows);
        EXPECT_EQ(screen->footer()->isHidden(), s.footerHidden);
        EXPECT_FALSE(screen->searchText()->isFirstResponder());
    }
}

// For both one and two pages the list is read to its end before the empty search.
TEST_F(HotSpotListTest, NothingToSearchForAsksForNothingOnceTheLastPageIsIn) {
    for (int pages : {1, 2}) {
        SCOPED_TRACE(pages);
        server.clearRequests();
        servePages(pages);
        auto* screen = showLoaded<GoWhereViewController>(kAttractions);
        for (int page = 1; page < pages; ++page) nextPage(*screen, kAttractions);
        ASSERT_TRUE(screen->footer()->isHidden());
        const QStringList rows = titles(*screen);
        const size_t before = server.requestsTo(kAttractions).size();

        searchFor(*screen, "");
        // A busy count of zero shows that the empty search sent nothing and scheduled nothing.
        EXPECT_EQ(pf::runloop::busyCount(), 0);  // nothing on its way
        EXPECT_EQ(titles(*screen), rows);
        EXPECT_TRUE(screen->footer()->isHidden());
        EXPECT_EQ(screen->pageNo(), pages + 1);

        // A search with text still starts at page 1; by the time its answer is in, a stray
        // request of the empty search would be in too.
        searchFor(*screen, "湖");
        ASSERT_TRUE(answered(kAttractions, before + 1));
        EXPECT_EQ(forms(kAttractions).size(), before + 1);
        EXPECT_EQ(forms(kAttractions).back(), (Form{{"search", "湖"}, {"pageNo", "1"}}));
        EXPECT_EQ(titles(*screen), (QStringList{"p1.0 湖", "p1.1 湖"}));
    }
}

// A choice is posted under the key of its section's position: section 0 as areaIds, 1 as ryIds, 2
// as tagIds.
TEST_F(HotSpotListTest, FilterChoicesPostTheKeyOfTheirSectionsPositionOnBothScreens) {
    struct Step {
        IndexPath tap;
        Form sent;  // besides "pageNo" 1
    };
    struct Case {
        const char* name;
        std::function<BaseHotSpotViewController*()> show;
        const char* path;
        QStringList titles;
        std::vector<QStringList> choices;
        std::vector<Step> steps;
    };
    // Another row in the same section replaces the earlier value (101 becomes 102), and tapping
    // the chosen row again drops the key: the last attraction step sends no areaIds.
    const std::vector<Case> cases = {
        {"attractions", [&] { return showLoaded<GoWhereViewController>(kAttractions); }, kAttractions,
         {"区域", "级别", "类型"}, {{"湖滨区", "岚山区"}, {"5A景区"}, {"山水风光"}},
         {{IndexPath::forRow(0, 0), {{"areaIds", "101"}}},
          {IndexPath::forRow(0, 1), {{"areaIds", "101"}, {"ryIds", "201"}}},
          {IndexPath::forRow(1, 0), {{"areaIds", "102"}, {"ryIds", "201"}}},
          {IndexPath::forRow(0, 2), {{"areaIds", "102"}, {"ryIds", "201"}, {"tagIds", "301"}}},
          {IndexPath::forRow(1, 0), {{"ryIds", "201"}, {"tagIds", "301"}}}}},
        {"hotels", [&] { return showLoaded<LiveWhereViewController>(kHotels); }, kHotels,
         {"区域", "类型", "周边"}, {{"湖滨区", "岚山区"}, {"商务酒店"}, {"渠湖周边"}},
         {{IndexPath::forRow(0, 0), {{"areaIds", "101"}}},
          {IndexPath::forRow(0, 1), {{"areaIds", "101"}, {"ryIds", "401"}}},
          {IndexPath::forRow(0, 0), {{"ryIds", "401"}}},
          {IndexPath::forRow(0, 2), {{"ryIds", "401"}, {"tagIds", "501"}}}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        server.clearRequests();
        BaseHotSpotViewController* screen = c.show();
        // A second page is read first so each choice is seen to restart the list at page 1 with
        // two rows.
        nextPage(*screen, c.path);
        openFilter(*screen);
        FilterView* panel = screen->filterView();
        for (int s = 0; s < 3; ++s) {
            EXPECT_EQ(panel->sectionTitleAt(s)->currentTitle(), c.titles[s]);
            for (int r = 0; r < c.choices[s].size(); ++r) {
                EXPECT_EQ(panel->itemAtIndexPath(IndexPath::forRow(r, s))->titleLabel()->text(), c.choices[s][r]);
            }
        }
        for (size_t i = 0; i < c.steps.size(); ++i) {
            SCOPED_TRACE(i);
            const size_t before = server.requestsTo(c.path).size();
            tapChoice(*screen, c.steps[i].tap);
            ASSERT_TRUE(answered(c.path, before + 1));
            Form sent = c.steps[i].sent;
            // Every choice restarts the list, so pageNo is always "1" besides the keys of the
            // step.
            sent["pageNo"] = "1";
            EXPECT_EQ(forms(c.path).back(), sent);
            EXPECT_EQ(screen->dataSource().size(), 2u);
        }
        // The next page keeps the whole query.
        screen->filter();
        advance(0.5);
        searchFor(*screen, "湖");
        // First page, one pull, one request per step and the search give steps+3 requests: 8 for
        // the five attraction steps, 7 for the four hotel steps.
        ASSERT_TRUE(answered(c.path, c.steps.size() + 3));
        nextPage(*screen, c.path);
        Form sent = c.steps.back().sent;
        sent["search"] = "湖";
        sent["pageNo"] = "2";
        // The next page keeps every filter key and the search text, with pageNo 2 and four rows.
        EXPECT_EQ(forms(c.path).back(), sent);
        EXPECT_EQ(screen->dataSource().size(), 4u);
    }
}

TEST_F(HotSpotListTest, AnswersOfAReplacedQueryAreDropped) {
    // Unfiltered pages arrive late, so the replaced query's answer comes last.
    server.answerWith("POST", kAttractions, [](const Request& r) {
        Answer a = pageOf(r, 2);
        // Only the unfiltered request is delayed by 0.3 seconds, so the filtered answer arrives
        // first and the replaced one last.
        if (!r.hasForm("areaIds")) a.delaySeconds = 0.3;
        return a;
    });
    auto* screen = show<GoWhereViewController>().get();
    advance(pf::LocationSource::firstFixDelay);
    // The filter is tapped only once the unfiltered request has been sent, so its late answer is
    // really in flight.
    ASSERT_TRUE(waitFor([&] { return server.requestsTo(kAttractions).size() == 1; }));
    openFilter(*screen);
    tapChoice(*screen, IndexPath::forRow(0, 0));
    ASSERT_TRUE(answered(kAttractions, 2));
    // The late unfiltered rows never show and pageNo stays at 2, the next page of the filtered
    // query.
    EXPECT_EQ(titles(*screen), (QStringList{"p1.0 areaIds=101", "p1.1 areaIds=101"}));
    EXPECT_EQ(screen->pageNo(), 2);
    screen->filter();  // the panel out of the way
    advance(0.5);
    nextPage(*screen, kAttractions);
    EXPECT_EQ(forms(kAttractions).back(), (Form{{"areaIds", "101"}, {"pageNo", "2"}}));
    EXPECT_EQ(screen->dataSource().size(), 4u);
}

TEST_F(HotSpotListTest, RowsShowDistanceTelephoneOrNoneAndTheHotelStars) {
    // Records are in the map service's coordinates, placed around where the device's fix lands.
    pf::LocationSource::shared().useFixed({30.25, 120.16});
    // Records sit at the converted fix plus offsets: 0.01 degrees of latitude gives 1.1 km, 0.01
    // of longitude at this latitude 1.0 km, and 0.1 of latitude 11.1 km.
    const pf::LocationCoordinate2D at = pf::CoordinateConverter::fromDevice({30.25, 120.16});
    auto lat = [&](double d) { return QString::number(at.latitude + d, 'f', 9); };
    auto lng = [&](double d) { return QString::number(at.longitude + d, 'f', 9); };
    // The arguments fill %1 with lat(0.01), %2 with lng(0), %3 with lat(0) and %4 with lat(0.1);
    // nine decimals keep the offsets exact enough for the distances.
    server.answer("POST", kHotels, Answer::json(QString(R"({"list":[
        {"id":"1","title":"甲","titleImg":"",
         "attr":{"addr":"湖滨路1号","orderPhone":"0571-1","phone":"x","lat":"%1","lng":"%2","hotelType":"1"}},
        {"id":"2","title":"乙","attr":{"addr":"湖滨路2号","lat":"%3","lng":"%2","hotelType":"4"}},
        {"id":"3","title":"丙","attr":{"addr":"湖滨路3号","orderPhone":" ","lat":"%4","lng":"%2","hotelType":"7"}}],
        "pager":{"pageNo":1,"totalPage":1}})").arg(lat(0.01), lng(0), lat(0), lat(0.1)).toStdString()));
    server.answer("POST", kAttractions, Answer::json(QString(R"({"list":[
        {"id":"4","title":"丁",
         "attr":{"addr":"湖滨路4号","phone":"0571-4","orderPhone":"x","lat":"%1","lng":"%2","hotelType":"1"}}],
        "pager":{"pageNo":1,"totalPage":1}})").arg(lat(0), lng(0.01)).toStdString()));
    struct Row {
        const char* name;
        const char* tel;
        const char* distance;
        int stars;  // 0: no rating shown
    };
    struct Case {
        const char* name;
        std::function<BaseHotSpotViewController*()> show;
        std::vector<Row> rows;
    };
    // Hotels show orderPhone, and a missing or blank one shows "无"; the attraction shows phone,
    // and its hotelType shows no rating.
    const std::vector<Case> cases = {
        {"hotels", [&] { return showLoaded<LiveWhereViewController>(kHotels); },
         {{"甲", "0571-1", "距离1.1km", 5}, {"乙", "无", "距离0.0km", 2}, {"丙", "无", "距离11.1km", 0}}},
        {"attractions", [&] { return showLoaded<GoWhereViewController>(kAttractions); },
         {{"丁", "0571-4", "距离1.0km", 0}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        BaseHotSpotViewController* screen = c.show();
        ASSERT_EQ(screen->dataSource().size(), c.rows.size());
        for (size_t i = 0; i < c.rows.size(); ++i) {
            SCOPED_TRACE(i);
            auto* cell = dynamic_cast<ImageTitleContentCell*>(
                screen->tableView()->cellForRowAtIndexPath(IndexPath::forRow(static_cast<int>(i), 0)));
            ASSERT_NE(cell, nullptr);
            EXPECT_EQ(cell->frame().height, 100);
            EXPECT_EQ(cell->lbName()->text(), c.rows[i].name);
            EXPECT_EQ(cell->lbTel()->text(), c.rows[i].tel);
            EXPECT_EQ(cell->lbDistance()->text(), c.rows[i].distance);
            // Records without a usable titleImg show the "zanwu" placeholder.
            EXPECT_EQ(cell->imageShow()->image(), imageWithNamed("zanwu"));
            const bool rated = c.rows[i].stars > 0;
            EXPECT_EQ(!cell->starView()->isHidden() && cell->starView()->alpha() == 1, rated);
            if (rated) {
                EXPECT_EQ(cell->oStar()->star(), c.rows[i].stars);
            }
            EXPECT_EQ(cell->selectionStyle(), pf::TableViewCellSelectionStyle::None);
        }
    }
}

TEST(HotSpotRow, OneRowShowsTheStarsOfEachHotelClassInTurn) {
    ImageTitleContentCell::registerLayout();
    // One cell is reused in a mixed order, so a case with no rating proves an earlier rating is
    // hidden again.
    auto cell = std::dynamic_pointer_cast<ImageTitleContentCell>(pf::Nib::load("ImageTitleContentCell", nullptr).at(0));
    ASSERT_NE(cell, nullptr);
    const struct {
        const char* hotelClass;
        int stars;  // 0: no rating
    } cases[] = {{"1", 5}, {"7", 0}, {"3", 3}, {"0", 0}, {"4", 2}, {"", 0}, {"2", 4}, {"5", 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.hotelClass);
        HotSpotRow::showHotelStars(*cell, pf::Value(QString::fromUtf8(c.hotelClass)));
        const bool shown = !cell->starView()->isHidden() && cell->starView()->alpha() == 1;
        EXPECT_EQ(shown, c.stars > 0);
        if (c.stars > 0) {
            EXPECT_EQ(cell->oStar()->star(), c.stars);
        }
    }
}

TEST_F(HotSpotListTest, TheFilterPanelSlidesInAndOutAndOpensAgain) {
    auto* screen = showLoaded<LiveWhereViewController>(kHotels);
    FilterView* panel = screen->filterView();
    // The panel waits just off the 320-point-wide screen at x 320, under the 64-point bar, and
    // fills the remaining 504 points of the 568-point height.
    EXPECT_EQ(panel->frame(), (pf::Rect{320, 64, 320, 504}));
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        screen->filter();
        EXPECT_TRUE(screen->isShow());
        EXPECT_EQ(pf::View::lastAnimationDuration(), 0.5);
        // The frame already holds its end position right after the toggle, while the slide itself
        // takes 0.5 seconds.
        EXPECT_EQ(panel->frame().x, 0);
        EXPECT_EQ(filterItemImage(*screen), imageWithNamed("filter_bg_do"));
        advance(0.5);
        screen->filter();
        EXPECT_FALSE(screen->isShow());
        EXPECT_EQ(panel->frame().x, 320);
        EXPECT_EQ(filterItemImage(*screen), imageWithNamed("shaixuan"));
        advance(0.5);
    }
}

// A finger that opens the panel again while it is still sliding out: the open panel must not be
// hidden when the earlier slide ends.
TEST_F(HotSpotListTest, APanelOpenedAgainWhileItSlidesOutStaysOnScreen) {
    auto* screen = showLoaded<LiveWhereViewController>(kHotels);
    FilterView* panel = screen->filterView();
    auto tapFilterItem = [&] {
        pf::Button* item = itemButton(*screen->navigationItem()->rightBarButtonItem());
        window->tap(item->convertPoint({item->bounds().width / 2, item->bounds().height / 2}, nullptr));
    };
    tapFilterItem();
    advance(0.5);
    ASSERT_TRUE(screen->isShow());
    tapFilterItem();  // closing
    // The second open comes 0.2 seconds into the close; after a further 0.5 seconds the earlier
    // slide's end has passed and must not hide the reopened panel.
    advance(0.2);
    tapFilterItem();  // open again before the close has ended
    advance(0.5);
    EXPECT_TRUE(screen->isShow());
    EXPECT_FALSE(panel->isHidden());
    EXPECT_EQ(panel->frame().x, 0);
    EXPECT_EQ(filterItemImage(*screen), imageWithNamed("filter_bg_do"));
    tapFilterItem();
    advance(0.5);
    EXPECT_TRUE(panel->isHidden());
}

TEST_F(HotSpotListTest, TheClosedFilterPanelLeavesNoTraceOnScreen) {
    // What the user sees with the panel and what they would see without it at all.
    auto looks = [this](FilterView* panel) {
        // The window is rendered with the panel, then without it; the copied subview list holds
        // the panel alive while it is removed.
        const QImage with = pf::Renderer::renderWindow(*window);
        auto keep = panel->superview()->subviews();
        pf::View* parent = panel->superview();
        size_t index = 0;
        while (keep[index].get() != panel) ++index;
        std::shared_ptr<pf::View> held = keep[index];
        panel->removeFromSuperview();
        const QImage without = pf::Renderer::renderWindow(*window);
        // Re-inserting at the found index restores the panel's place among its siblings for the
        // next rendering.
        parent->insertSubview(held, static_cast<int>(index));
        return std::make_pair(with, without);
    };
    for (bool hotels : {false, true}) {
        SCOPED_TRACE(hotels ? "hotels" : "attractions");
        BaseHotSpotViewController* screen =
            hotels ? static_cast<BaseHotSpotViewController*>(showLoaded<LiveWhereViewController>(kHotels))
                   : static_cast<BaseHotSpotViewController*>(showLoaded<GoWhereViewController>(kAttractions));
        FilterView* panel = screen->filterView();
        window->layoutIfNeeded();
        {
            const auto [with, without] = looks(panel);
            // Equal renderings mean nothing of the closed panel, not even a shadow, reaches the
            // screen.
            EXPECT_TRUE(with == without) << "the panel (or its shadow) shows before it was opened";
        }
        for (int round = 0; round < 2; ++round) {
            SCOPED_TRACE(round);
            openFilter(*screen);
            {
                const auto [with, without] = looks(panel);
                EXPECT_FALSE(with == without) << "the open panel is on screen";
            }
            screen->filter();
            advance(0.5);
            window->layoutIfNeeded();
            const auto [with, without] = looks(panel);
            EXPECT_TRUE(with == without) << "the panel (or its shadow) shows after it was closed";
        }
    }
}

// A stand-in for the nearby map scene: what the list handed it.
class MapScene : public pf::ViewController, public HotSpotMapInput {
public:
    // Each field stays at -1 until the list hands the matching value over.
    void setArray(const pf::Array& records) override { count = static_cast<int>(records.size()); }
    void setPhotoIndex(int index) override { photoIndex = index; }
    void setDistinguishIndex(int index) override { distinguish = index; }
    int count = -1, photoIndex = -1, distinguish = -1;
};

// A stand-in for a detail screen: the id it was opened with.
class DetailScene : public pf::ViewController {
public:
    explicit DetailScene(QString what) : what(std::move(what)) {}
    QString what;
};

TEST_F(HotSpotListTest, ARowOpensItsDetailAndTheMapButtonTheNearbyMapWithTheRecords) {
    using D = ContentModelRouting::Destination;
    for (D d : {D::AttractionDetail, D::HotelDetail}) {
        // Both detail destinations produce a scene named "kind:id", so the test can tell which
        // detail a row opened and with which id.
        ContentModelRouting::registerMaker(d, [d](const pf::Value& id, const QString&) {
            const char* kind = d == D::HotelDetail ? "hotel" : "attraction";
            return std::make_shared<DetailScene>(QString("%1:%2").arg(kind, id.toString()));
        });
    }
    pf::Storyboard::registerScene("Main", "SurroundingViewController", [](pf::Storyboard&) {
        return std::make_shared<MapScene>();
    });
    struct Case {
        const char* name;
        std::function<BaseHotSpotViewController*()> show;
        const char* detail;
        int kind;
    };
    const std::vector<Case> cases = {
        {"attractions", [&] { return showLoaded<GoWhereViewController>(kAttractions); }, "attraction:11", 2},
        {"hotels", [&] { return showLoaded<LiveWhereViewController>(kHotels); }, "hotel:11", 6},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        BaseHotSpotViewController* screen = c.show();
        window->layoutIfNeeded();
        window->tap({160, 108 + 150});  // the second row
        advance(1);
        auto* detail = dynamic_cast<DetailScene*>(nav->topViewController());
        ASSERT_NE(detail, nullptr);
        EXPECT_EQ(detail->what, c.detail);
        // The attraction list deselects the tapped row.
        EXPECT_EQ(screen->tableView()->indexPathForSelectedRow().has_value(), c.kind == 6);
        nav->popViewController(false);

        window->tap(screen->mapButton()->convertPoint({10, 10}, nullptr));
        advance(1);
        auto* map = dynamic_cast<MapScene*>(nav->topViewController());
        ASSERT_NE(map, nullptr);
        // The map gets both records of page 1, photo index 1 and the list's kind, 2 for
        // attractions and 6 for hotels.
        EXPECT_EQ(map->count, 2);
        EXPECT_EQ(map->photoIndex, 1);
        EXPECT_EQ(map->distinguish, c.kind);
    }
    // Without the "Main" storyboard the map button pushes nothing and the list stays on top.
    pf::Storyboard::unregisterStoryboard("Main");
    auto* screen = showLoaded<GoWhereViewController>(kAttractions);
    screen->mapShow();
    advance(1);
    EXPECT_EQ(nav->topViewController(), screen);
}

// The rows' pictures go through the picture disk cache: a whole one (a picture that carries a
// text chunk of megabytes, over many pieces of its transfer) shows and is kept whole; one cut
// short or one that never ends shows the placeholder and leaves nothing; on a full disk the whole
// one still shows and nothing is kept.
TEST_F(HotSpotListTest, RowPicturesShowWhenWholeAndOnlyWholeOnesAreKeptOnDisk) {
    // The whole picture carries a 3 MiB text chunk, so its transfer comes in many pieces; the cut
    // one stops halfway and the endless one never ends.
    const std::string whole = devserver::hostile::pngWithText(1024, 1024, 3LL << 20);
    Answer cut = Answer::text(whole, "image/png");
    cut.cutAfter = static_cast<long long>(whole.size() / 2);
    Answer endless = Answer::text(std::string(256 * 1024, 'x'), "image/png");
    endless.endless = true;
    endless.bytesPerSecond = 128.0 * 1024 * 1024;
    server.answer("GET", "/pic/whole.png", Answer::text(whole, "image/png"));
    server.answer("GET", "/pic/cut.png", cut);
    server.answer("GET", "/pic/endless.png", endless);
    const QString origin = QString::fromStdString(server.origin());
    server.answer("POST", kAttractions, Answer::json(QString(R"({"list":[
        {"id":"1","title":"整","titleImg":"%1/pic/whole.png","attr":{"lat":"30.25","lng":"120.16"}},
        {"id":"2","title":"断","titleImg":"%1/pic/cut.png","attr":{"lat":"30.25","lng":"120.16"}},
        {"id":"3","title":"无尽","titleImg":"%1/pic/endless.png","attr":{"lat":"30.25","lng":"120.16"}}],
        "pager":{"pageNo":1,"totalPage":1}})").arg(origin).toStdString()));
    const QDir cache(pf::RemoteImageLoader::diskCacheFolder());
    struct Case {
        const char* name;
        std::optional<qint64> room;
    };
    // The full-disk case holds an engaged optional of 0, so `if (c.room)` is true for it and false
    // for the case with room.
    for (const Case& c : {Case{"a disk with room", {}}, Case{"a full disk", 0}}) {
        SCOPED_TRACE(c.name);
        // Clearing the cache per case keeps files of the previous case out of the count.
        pf::RemoteImageLoader::shared().clearCache();
        if (c.room) pf::disk::setSpaceLeft(*c.room);
        BaseHotSpotViewController* screen = showLoaded<GoWhereViewController>(kAttractions);
        // The rows are laid out with the answer and load their pictures.
        ASSERT_TRUE(answered());
        window->layoutIfNeeded();
        ASSERT_TRUE(answered());
        // The disk limit is lifted only after the pictures have come.
        pf::disk::reset();
        const bool shown[] = {true, false, false};
        for (int row = 0; row < 3; ++row) {
            SCOPED_TRACE(row);
            auto* cell = dynamic_cast<ImageTitleContentCell*>(screen->tableView()->cellForRowAtIndexPath(IndexPath::forRow(row, 0)));
            ASSERT_NE(cell, nullptr);
            const std::shared_ptr<pf::Image> image = cell->imageShow()->image();
            ASSERT_NE(image, nullptr);
            EXPECT_EQ(image != imageWithNamed("zanwu"), shown[row]);
        }
        // Hidden and system files are listed too, so a partial or temporary file would be counted.
        const QStringList files = cache.entryList(QDir::Files | QDir::Hidden | QDir::System);
        if (c.room) {
            EXPECT_EQ(files, QStringList());
            continue;
        }
        // With room, exactly one file is kept, and it must hold the whole picture byte for byte.
        ASSERT_EQ(files.size(), 1) << files.join(",").toStdString();
        QFile kept(pf::RemoteImageLoader::diskCachePath(origin + "/pic/whole.png"));
        ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
        EXPECT_TRUE(kept.readAll().toStdString() == whole);
    }
}

}  // namespace

namespace {

// The disk as a meter of what has been written (room enough for anything).
constexpr qint64 kRoom = 1LL << 40;
// With no space figure value_or yields kRoom and the meter reads 0; after setSpaceLeft(kRoom) each
// written byte raises it by one.
qint64 bytesOnDisk() { return kRoom - pf::disk::spaceLeft().value_or(kRoom); }

// A row's picture on its way is written to the disk as its pieces come, so the list holds a piece
// of it, not its whole body; it shows and becomes a cache entry only once it is all there.
TEST_F(HotSpotListTest, ARowPictureOnItsWayGoesToTheDiskPieceByPieceAndIsKeptOnlyOnceWhole) {
    const std::string whole = devserver::hostile::pngWithText(512, 512, 3LL << 20);
    Answer slow = Answer::text(whole, "image/png");
    // At 1.5 MiB a second the picture of over 3 MiB takes about two seconds, long enough to look
    // at the disk mid-transfer.
    slow.bytesPerSecond = 1.5 * 1024 * 1024;
    server.answer("GET", "/pic/slow.png", slow);
    const QString origin = QString::fromStdString(server.origin());
    server.answer("POST", kAttractions, Answer::json(QString(R"({"list":[
        {"id":"1","title":"慢","titleImg":"%1/pic/slow.png","attr":{"lat":"30.25","lng":"120.16"}}],
        "pager":{"pageNo":1,"totalPage":1}})").arg(origin).toStdString()));
    const QString entry = pf::RemoteImageLoader::diskCachePath(origin + "/pic/slow.png");
    pf::RemoteImageLoader::shared().clearCache();
    pf::disk::setSpaceLeft(kRoom);

    // The list's answer comes at once; its row's picture takes two seconds.
    BaseHotSpotViewController* screen = show<GoWhereViewController>().get();
    advance(pf::LocationSource::firstFixDelay);
    ASSERT_TRUE(waitFor([&] {
        window->layoutIfNeeded();
        return screen->tableView()->cellForRowAtIndexPath(IndexPath::forRow(0, 0)) != nullptr;
    }));
    auto* cell = dynamic_cast<ImageTitleContentCell*>(screen->tableView()->cellForRowAtIndexPath(IndexPath::forRow(0, 0)));
    ASSERT_NE(cell, nullptr);

    // A megabyte has come: it is on the disk, while the row still shows the placeholder and the
    // cache has no entry.
    ASSERT_TRUE(waitFor([&] { return bytesOnDisk() >= (1 << 20); }))
        << bytesOnDisk() << " bytes on the disk while the picture was on its way";
    EXPECT_LT(bytesOnDisk(), static_cast<qint64>(whole.size()));
    EXPECT_EQ(cell->imageShow()->image(), imageWithNamed("zanwu"));
    EXPECT_FALSE(QFileInfo::exists(entry));

    // Once the transfer is answered, the row drops the placeholder and the cache entry holds the
    // whole picture.
    ASSERT_TRUE(answered());
    EXPECT_NE(cell->imageShow()->image(), imageWithNamed("zanwu"));
    QFile kept(entry);
    ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
    EXPECT_TRUE(kept.readAll().toStdString() == whole);
}

}  // namespace
