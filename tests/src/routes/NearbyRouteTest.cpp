// The nearby route screen (from the last stored location, its mode chosen in the popover menu)
// and the step list, against the demo city's map service.
#include "platform/ui/controllers/Storyboard.h"
#include "src/app/MainStoryboard.h"
#include "src/config/AppCache.h"
#include "src/routes/RouteScreens.h"
#include "src/routes/StepInfoCell.h"
#include "src/routes/StepInfoViewController.h"
#include "src/routes/SurroundingNavViewController.h"
#include "src/widgets/ToolNavigationController.h"
#include "tests/src/routes/RouteFixture.h"

#include <algorithm>

using namespace routetest;

namespace {

std::vector<QString> titlesOf(const std::vector<std::shared_ptr<RouteAnnotation>>& list) {
    std::vector<QString> out;
    for (const auto& a : list) out.push_back(a->title());
    return out;
}

// Every test in this fixture starts with a stored last location equal to userFix(), so a newly
// shown nearby screen can search at once; a test that needs no location overwrites it after SetUp,
// as the {0, 0} test does.
class NearbyRouteTest : public RouteFixture {
protected:
    void SetUp() override {
        RouteFixture::SetUp();
        storeLastLocation(userFix());
    }
    // Each coordinate is rounded through float before it is stored. The first test applies the
    // same rounding when it compares userLocal(), so storing the raw double would break that
    // equality.
    static void storeLastLocation(pf::LocationCoordinate2D at) {
        AppCache::setCurrentLocationLat(pf::Value(static_cast<double>(static_cast<float>(at.latitude))));
        AppCache::setCurrentLocationLng(pf::Value(static_cast<double>(static_cast<float>(at.longitude))));
    }
    std::shared_ptr<SurroundingNavViewController> nearbyScreen() {
        // Each call builds a new screen whose destination is kOldTown under that place's title,
        // pushes it with show() and returns it. Tests pop it themselves when they need a fresh
        // one.
        auto screen = std::make_shared<SurroundingNavViewController>();
        screen->setCoordinate(kOldTown);
        screen->setTitleText("渠江古镇");
        return show(screen);
    }
    // The map service requests other than tiles: "route", "plan", "reverse".
    std::vector<std::string> mapRequests() const {
        std::vector<std::string> out;
        // Each request the server has seen since the last clearRequests() is classified by its
        // path prefix. Route server paths count as "walk" when they contain "/walking/" and as
        // "drive" otherwise. Paths under no listed prefix, tiles among them, are dropped.
        for (const auto& r : server.requests()) {
            if (r.path.rfind("/map/osrm/", 0) == 0) out.push_back(r.path.find("/walking/") != std::string::npos ? "walk" : "drive");
            if (r.path.rfind("/map/otp/", 0) == 0) out.push_back("plan");
            if (r.path.rfind("/map/nominatim/reverse", 0) == 0) out.push_back("reverse");
        }
        // The list is sorted so the order in which answers arrive does not matter. For example,
        // the first search gives {"drive", "reverse"} whichever request went out first.
        std::sort(out.begin(), out.end());
        return out;
    }
    // The centre of the view's bounds is converted to window coordinates (nullptr as target),
    // which is the space window->tap() expects.
    static pf::Point centreOf(const pf::View& view) { return view.convertPoint(view.bounds().center(), nullptr); }
    // The step list, opened with the bar button at the right.
    StepInfoViewController* openStepList(SurroundingNavViewController& screen) {
        window->tap(centreOf(*screen.navigationItem()->rightBarButtonItem()->customView()));
        advance(1);
        auto* stack = dynamic_cast<ToolNavigationController*>(screen.presentedViewController());
        // A null result means no ToolNavigationController was presented, so callers ASSERT_NE on
        // it. The layout pass before returning makes sure the list's table has cells to inspect.
        if (!stack) return nullptr;
        window->layoutIfNeeded();
        return dynamic_cast<StepInfoViewController*>(stack->topViewController());
    }
    // Opens the mode menu with the bar's mode button and taps the menu's row `index`.
    void chooseMode(SurroundingNavViewController& screen, int index) {
        // The menu must exist right after the tap, before any time passes. The 0.3 s advance lets
        // it appear. `index` is not checked, so it must be a row of the menu; the tests use 0 to
        // 2.
        window->tap(centreOf(*screen.screening()));
        ASSERT_NE(screen.fiterPopview(), nullptr);
        advance(0.3);
        window->tap(centreOf(*screen.fiterPopview()->subviewsArray()[static_cast<size_t>(index)]));
    }
};

}  // namespace

TEST_F(NearbyRouteTest, ItSearchesFromTheStoredLocationAndEachChosenModeReplacesTheRoute) {
    auto screen = nearbyScreen();
    EXPECT_EQ(screen->navigationItem()->title(), "导航");
    EXPECT_EQ(screen->screening()->title(), "驾车");
    EXPECT_EQ(screen->navigationItem()->titleView()->frame().size(), (pf::Size{60, 44}));
    // The search goes at once, from the stored location, with no fix to wait for.
    EXPECT_EQ(screen->userLocal().latitude, static_cast<double>(static_cast<float>(userFix().latitude)));
    // These are checked before answered(). Once the server's replies are handled, the search stops
    // and the mask stops animating, as the loop checks for every case.
    EXPECT_TRUE(screen->routeSearch()->isSearching());
    EXPECT_TRUE(screen->mask()->isAnimating());
    ASSERT_TRUE(answered());

    // Each case is one state of the screen: the menu row tapped to reach it, the word the mode
    // button shows, the expected point titles, the type of the last step, the time and distance
    // texts, and the sorted map requests it causes.
    struct Case {
        int menuIndex;  // -1: the first search, by car
        QString mode;
        std::vector<QString> points;
        int stepType;
        QString spendTime, distance;
        std::vector<std::string> requests;
    };
    // The cases run in order on one screen: the first car search, then walking, then transit, then
    // car again from row 0. The last case shows that car replaces a transit route and asks only
    // for the route, because the city is already known.
    const Case cases[] = {
        {-1, "驾车",
         {"起点(当前位置)", "沿鼓楼大街向西行驶260米", "左转，沿岚渠大道向南行驶4.7公里", "左转，沿古镇路向东行驶240米", "到达终点"},
         RouteAnnotation::DrivingStep, "10", "5.21公里", {"drive", "reverse"}},
        {1, "步行",
         {"起点", "沿鼓楼大街向西步行260米", "左转，沿岚渠大道向南步行4.7公里", "左转，沿古镇路向东步行240米", "到达终点"},
         RouteAnnotation::WalkingStep, "62", "5.21公里", {"walk"}},
        {2, "公交",
         {"起点", "步行290米到达鼓楼大街口站", "在鼓楼大街口站乘坐2路（开往渠江古镇站），经过3站，到达渠江古镇站", "步行140米到达终点"},
         RouteAnnotation::TransitStep, "25", "5.29公里", {"plan"}},
        {0, "驾车",
         {"起点(当前位置)", "沿鼓楼大街向西行驶260米", "左转，沿岚渠大道向南行驶4.7公里", "左转，沿古镇路向东行驶240米", "到达终点"},
         RouteAnnotation::DrivingStep, "10", "5.21公里", {"drive"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mode.toStdString() + " " + std::to_string(c.menuIndex));
        if (c.menuIndex >= 0) {
            // Requests are cleared before the tap so that mapRequests() sees only what this choice
            // sent.
            server.clearRequests();
            chooseMode(*screen, c.menuIndex);
            // The bar shows the chosen word; the menu closes and the button is no longer selected.
            EXPECT_EQ(screen->screening()->title(), c.mode);
            // The chosen word is set for the selected state as well as the normal one. After the
            // answer and another 0.3 s, the menu is gone and the button is deselected.
            EXPECT_EQ(screen->screening()->title(pf::ControlStateSelected), c.mode);
            ASSERT_TRUE(answered());
            advance(0.3);
            EXPECT_EQ(screen->fiterPopview(), nullptr);
            EXPECT_FALSE(screen->screening()->isSelected());
        }
        // The same drawing as the route screen: points, end, one line, the shared views.
        EXPECT_EQ(titlesOf(screen->allArray()), c.points);
        EXPECT_EQ(screen->allArray().back()->type, c.stepType);
        const auto shown = screen->mapView()->annotations();
        // The map holds one annotation more than there are points. The second-to-last is the
        // destination, titled like the screen. The first shows the start icon, and the last is
        // drawn as a waypoint node. For example, the five driving points give six annotations.
        ASSERT_EQ(shown.size(), c.points.size() + 1);
        EXPECT_EQ(shown[shown.size() - 2]->title(), "渠江古镇");
        EXPECT_EQ(screen->mapView()->viewForAnnotation(shown.front().get())->image()->name(), "icon_nav_start");
        EXPECT_EQ(screen->mapView()->viewForAnnotation(shown.back().get())->reuseIdentifier(), "waypoint_node");
        // Exactly one overlay after every choice means the new route line replaces the previous
        // one rather than being added beside it.
        ASSERT_EQ(screen->mapView()->overlays().size(), 1u);
        auto* view = screen->mapView()->viewForOverlay(screen->mapView()->overlays().front().get());
        ASSERT_NE(view, nullptr);
        EXPECT_EQ(view->strokeColor(), (pf::Color{0, 0, 1, 0.7}));
        // The time text is whole minutes and has no unit: "10" by car against "62" on foot over
        // the same 5.21 km.
        EXPECT_EQ(screen->spendTime(), c.spendTime);
        EXPECT_EQ(screen->distance(), c.distance);
        EXPECT_FALSE(screen->mask()->isAnimating());
        // The city came once, from the first search's reverse geocoding, and stays.
        EXPECT_EQ(screen->loctionCity(), "岚渠市");
        EXPECT_EQ(mapRequests(), c.requests);
    }
    // No bottom panel and no hand-off on this screen; nothing stored from the map's own fixes.
    EXPECT_TRUE(pf::urls::opened().isEmpty());
}

TEST_F(NearbyRouteTest, WithoutAStoredLocationItSaysSoAndSearchesNothing) {
    // A stored {0, 0} counts as no location: the screen shows one toast, starts no search and runs
    // no mask.
    storeLastLocation({0, 0});
    auto screen = nearbyScreen();
    ASSERT_TRUE(answered());
    EXPECT_EQ(toasts(*screen), (std::vector<QString>{"暂无当前位置信息"}));
    EXPECT_FALSE(screen->routeSearch()->isSearching());
    EXPECT_FALSE(screen->mask()->isAnimating());
    // A mode from the menu searches nothing either.
    chooseMode(*screen, 1);
    ASSERT_TRUE(answered());
    EXPECT_TRUE(mapRequests().empty());
    EXPECT_TRUE(screen->allArray().empty());
    EXPECT_EQ(screen->screening()->title(), "步行");

    // The step list before any route: no time to sum up, no rows.
    StepInfoViewController* list = openStepList(*screen);
    ASSERT_NE(list, nullptr);
    // Before any route, the summary row shows the no-result text and the steps section has no
    // rows.
    EXPECT_EQ(list->tableView()->cellForRowAtIndexPath({0, 0})->textLabel()->text(), "暂无线路查询结果");
    EXPECT_EQ(list->tableView()->numberOfRowsInSection(1), 0);
}

TEST_F(NearbyRouteTest, ATransitSearchWithoutATripSaysSoAndTheStepListKeepsNothingOfTheCarRoute) {
    const struct {
        const char* name;
        devserver::Answer plan;
    } cases[] = {
        {"no trip", devserver::Answer::json(R"({"error": {"id": 404, "msg": "No trip found.", "message": "PATH_NOT_FOUND", "noPath": true}})")},
        {"a failed planner", devserver::Answer::text("<html>busy</html>", "text/html", 500)},
    };
    // Tiles are switched on so that the screenshots show a map. mapRequests() ignores tile paths,
    // but this test counts only plan requests.
    configureMap({}, true);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Only the first case writes screenshots, so each file name is written once.
        const bool shots = &c == &cases[0];
        auto screen = nearbyScreen();
        ASSERT_TRUE(answered());
        ASSERT_EQ(screen->spendTime(), "10") << "the car route is drawn";
        // The planner's answer is overridden only after the car route is drawn. The failing
        // transit search then has to remove that drawn route.
        server.answer("GET", "/map/otp/plan", c.plan);
        chooseMode(*screen, 2);
        ASSERT_TRUE(answered());
        EXPECT_EQ(server.requestsTo("/map/otp/plan").size(), 1u);
        EXPECT_EQ(toasts(*screen), std::vector<QString>{"暂无线路查询结果"});
        // The car route's annotations, line, time and distance are all cleared, not kept beside
        // the failure toast.
        EXPECT_TRUE(screen->mapView()->annotations().empty());
        EXPECT_TRUE(screen->mapView()->overlays().empty());
        EXPECT_FALSE(screen->mask()->isAnimating());
        EXPECT_TRUE(screen->spendTime().isEmpty());
        EXPECT_TRUE(screen->distance().isEmpty());
        if (shots) writeShot("nearby-route-no-trip.png");

        StepInfoViewController* list = openStepList(*screen);
        ASSERT_NE(list, nullptr);
        EXPECT_EQ(list->tableView()->cellForRowAtIndexPath({0, 0})->textLabel()->text(), "暂无线路查询结果");
        EXPECT_EQ(list->tableView()->numberOfRowsInSection(1), 0);
        if (shots) writeShot("nearby-route-no-trip-steps.png");
        // Cleanup for the next case: the list is closed, the overridden answer and recorded
        // requests are cleared, and the screen is popped so the next case builds a fresh one.
        list->back();
        advance(1);
        server.clearAnswers();
        server.clearRequests();
        nav->popViewController(false);
        advance(1);
    }
}

TEST_F(NearbyRouteTest, TransitChosenBeforeTheCityArrivesWaitsForIt) {
    auto screen = nearbyScreen();
    // The car search and the reverse geocoding are on their way; transit is chosen now.
    ASSERT_TRUE(screen->routeSearch()->isSearching());
    ASSERT_TRUE(screen->loctionCity().isEmpty());
    // The handlers are called directly instead of through taps, so no run-loop time passes.
    // Transit is therefore chosen while the car search and reverse geocoding are still unanswered.
    screen->lineBtnChick(screen->screening());
    ASSERT_NE(screen->fiterPopview(), nullptr);
    screen->popoverViewDidSelectItemAtIndex(*screen->fiterPopview(), 2);
    EXPECT_EQ(screen->screening()->title(), "公交");
    EXPECT_TRUE(screen->mask()->isAnimating());
    ASSERT_TRUE(answered());
    // The transit route is drawn with the city; the car answer that came first was not.
    EXPECT_EQ(screen->loctionCity(), "岚渠市");
    ASSERT_FALSE(screen->allArray().empty());
    EXPECT_EQ(screen->allArray().back()->type, RouteAnnotation::TransitStep);
    EXPECT_EQ(screen->spendTime(), "25");
    // One reverse request and one plan request: the transit search waited for the city instead of
    // planning without it or asking for it again.
    EXPECT_EQ(server.requestsTo("/map/nominatim/reverse").size(), 1u);
    EXPECT_EQ(server.requestsTo("/map/otp/plan").size(), 1u);
}

TEST_F(NearbyRouteTest, TheStepListShowsTheSummaryAndOneCardPerPoint) {
    auto screen = nearbyScreen();
    ASSERT_TRUE(answered());
    ASSERT_EQ(screen->allArray().size(), 5u);
    // The bar button at the right presents the list in its own stack.
    auto item = screen->navigationItem()->rightBarButtonItem();
    ASSERT_NE(item, nullptr);
    // The step button's custom view is 30×64.
    EXPECT_EQ(item->customView()->frame().size(), (pf::Size{30, 64}));
    // The handler is called directly here, while openStepList() reaches it by a tap. Both paths
    // must present the same list.
    screen->stepBtnChick();
    advance(1);
    auto* stack = dynamic_cast<ToolNavigationController*>(screen->presentedViewController());
    ASSERT_NE(stack, nullptr);
    auto* list = dynamic_cast<StepInfoViewController*>(stack->topViewController());
    ASSERT_NE(list, nullptr);
    window->layoutIfNeeded();
    EXPECT_EQ(list->navigationItem()->title(), "线路信息");
    pf::TableView* table = list->tableView();
    ASSERT_NE(table, nullptr);
    EXPECT_EQ(table->separatorStyle(), pf::TableViewCellSeparatorStyle::None);
    ASSERT_EQ(table->numberOfSections(), 2);
    ASSERT_EQ(table->numberOfRowsInSection(1), 5);
    EXPECT_EQ(table->cellForRowAtIndexPath({0, 0})->textLabel()->text(), "总共 10分钟 5.21公里");

    // A row with a null image shows a number ("1、" and so on) and no start or end image.
    struct Row {
        const char* image;  // nothing: a number
        const char* index;
        StepCardView::Position card;
    };
    const Row rows[] = {
        {"icon_nav_start", "", StepCardView::Position::First},
        {nullptr, "1、", StepCardView::Position::Middle},
        {nullptr, "2、", StepCardView::Position::Middle},
        {nullptr, "3、", StepCardView::Position::Middle},
        {"icon_nav_end", "", StepCardView::Position::Last},
    };
    for (int r = 0; r < 5; ++r) {
        SCOPED_TRACE(r);
        // Each row is scrolled to the middle and laid out before its cell is fetched, so that
        // row's cell exists when it is read.
        table->scrollToRowAtIndexPath({1, r}, pf::TableViewScrollPosition::Middle, false);
        window->layoutIfNeeded();
        auto* cell = dynamic_cast<StepInfoCell*>(table->cellForRowAtIndexPath({1, r}));
        ASSERT_NE(cell, nullptr);
        EXPECT_EQ(cell->stepTitle()->text(), screen->allArray()[static_cast<size_t>(r)]->title());
        EXPECT_EQ(cell->index()->text(), rows[r].index);
        if (rows[r].image) {
            ASSERT_NE(cell->startFinishImage()->image(), nullptr);
            EXPECT_EQ(cell->startFinishImage()->image()->name(), rows[r].image);
        } else {
            EXPECT_EQ(cell->startFinishImage()->image(), nullptr);
        }
        EXPECT_EQ(cell->selectionStyle(), pf::TableViewCellSelectionStyle::None);
        auto* card = dynamic_cast<StepCardView*>(cell->backgroundView().get());
        ASSERT_NE(card, nullptr);
        EXPECT_EQ(card->position(), rows[r].card);
        // Every card but the last draws a separator.
        EXPECT_EQ(card->hasSeparator(), rows[r].card != StepCardView::Position::Last);
    }
    // The summary row sits alone in its section, so its card is Only: rounded at top and bottom,
    // with no separator.
    table->scrollToRowAtIndexPath({0, 0}, pf::TableViewScrollPosition::Top, false);
    window->layoutIfNeeded();
    auto* summaryCard = dynamic_cast<StepCardView*>(table->cellForRowAtIndexPath({0, 0})->backgroundView().get());
    ASSERT_NE(summaryCard, nullptr);
    EXPECT_EQ(summaryCard->position(), StepCardView::Position::Only);
    EXPECT_TRUE(summaryCard->roundsTop() && summaryCard->roundsBottom() && !summaryCard->hasSeparator());

    // Its back item closes the list; the route screen goes on answering mode choices.
    list->back();
    advance(1);
    EXPECT_EQ(screen->presentedViewController(), nullptr);
    chooseMode(*screen, 1);
    ASSERT_TRUE(answered());
    ASSERT_FALSE(screen->allArray().empty());
    EXPECT_EQ(screen->allArray().back()->type, RouteAnnotation::WalkingStep);
}

TEST_F(NearbyRouteTest, AStartAndOneStepListTwoRowsWithIconsOnly) {
    auto start = std::make_shared<RouteAnnotation>();
    start->setTitle("起点");
    auto step = std::make_shared<RouteAnnotation>();
    step->setTitle("到达终点");
    auto list = std::make_shared<StepInfoViewController>();
    // The list is built by hand with just a start and one step. The first row takes the start icon
    // and the last takes the end icon, so no row gets a number.
    list->setDataList({start, step});
    list->setSpendTime("65");
    list->setDistance("3.20公里");
    show(std::make_shared<ToolNavigationController>(list));
    window->layoutIfNeeded();
    pf::TableView* table = list->tableView();
    ASSERT_EQ(table->numberOfRowsInSection(1), 2);
    EXPECT_EQ(table->cellForRowAtIndexPath({0, 0})->textLabel()->text(), "总共 65分钟 3.20公里");
    for (int r = 0; r < 2; ++r) {
        auto* cell = dynamic_cast<StepInfoCell*>(table->cellForRowAtIndexPath({1, r}));
        ASSERT_NE(cell, nullptr);
        EXPECT_TRUE(cell->index()->text().isEmpty());
        EXPECT_EQ(cell->startFinishImage()->image()->name(), r == 0 ? "icon_nav_start" : "icon_nav_end");
    }
}

TEST(NearbyRouteTexts, TheTimeIsItsWholeMinutesAndTheSummaryAddsTheUnitOnce) {
    struct Case {
        int seconds;
        const char* time;
        const char* summary;  // with 3200 m
    };
    const Case cases[] = {
        {3900, "65", "总共 65分钟 3.20公里"},
        {600, "10", "总共 10分钟 3.20公里"},
        {4559, "75", "总共 75分钟 3.20公里"},
        {3599, "59", "总共 59分钟 3.20公里"},
        {90000, "1500", "总共 1500分钟 3.20公里"},
        {59, "0", "总共 0分钟 3.20公里"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.seconds);
        // The minutes are truncated, not rounded: 4559 s is 75.98 min and gives "75", 3599 s gives
        // "59", and 59 s gives "0". There is no change to hours, so 90000 s gives "1500".
        // summaryText() adds the minute unit once, and distanceText(3200) gives the "3.20" km
        // text.
        const QString time = SurroundingNavViewController::spendMinutesText(pf::RouteDuration::fromSeconds(c.seconds));
        EXPECT_EQ(time, c.time);
        EXPECT_EQ(StepInfoViewController::summaryText(time, RouteMapScreen::distanceText(3200)), c.summary);
    }
    // No route: no time, and the summary says so.
    EXPECT_EQ(StepInfoViewController::summaryText(QString(), QString()), "暂无线路查询结果");
}

TEST_F(NearbyRouteTest, TheMainStoryboardSceneGivesTheConfiguredDestination) {
    const struct {
        const char* text;
        std::optional<RouteDestination> parsed;
    } forms[] = {
        {"30.20456 120.16508 渠江古镇", RouteDestination{{30.20456, 120.16508}, "渠江古镇"}},
        {"30.2,120.1  渠湖 国际大酒店 ", RouteDestination{{30.2, 120.1}, "渠湖 国际大酒店"}},
        {"30.2 120.1", std::nullopt},
        {"north 120.1 渠江古镇", std::nullopt},
        {"95 120.1 渠江古镇", std::nullopt},
        {"nan nan 渠江古镇", std::nullopt},
        {"30.2 inf 渠江古镇", std::nullopt},
        {"", std::nullopt},
    };
    // A destination is a latitude and a longitude, separated by spaces or a comma, followed by a
    // title. Outer spaces are trimmed from the title and inner ones are kept. A missing title, a
    // non-number, latitude 95, nan, inf and the empty string are all rejected.
    for (const auto& f : forms) {
        SCOPED_TRACE(f.text);
        const auto parsed = parseRouteDestination(f.text);
        ASSERT_EQ(parsed.has_value(), f.parsed.has_value());
        if (parsed) {
            EXPECT_EQ(parsed->coordinate, f.parsed->coordinate);
            EXPECT_EQ(parsed->title, f.parsed->title);
        }
    }

    // The scenes are registered before "Main" is looked up. Without that, named() gives null.
    MainStoryboard::registerScenes();
    auto board = pf::Storyboard::named("Main");
    ASSERT_NE(board, nullptr);
    auto scene = std::dynamic_pointer_cast<SurroundingNavViewController>(board->instantiateViewController("SurroundingNavViewController"));
    ASSERT_NE(scene, nullptr);
    // Without the configuration's destination: the city's default centre.
    EXPECT_EQ(scene->coordinate(), (pf::LocationCoordinate2D{30.25, 120.16}));
    EXPECT_EQ(scene->titleText(), "市中心");
    EXPECT_TRUE(board->hasScene("BusViewController"));
    // With it: that place.
    configure({{"Nearby Route Destination", "30.20456 120.16508 渠江古镇"}});
    // The scene is instantiated again after configure(), and the new one is checked. The
    // configured destination appears in a scene instantiated after configure().
    scene = std::dynamic_pointer_cast<SurroundingNavViewController>(board->instantiateViewController("SurroundingNavViewController"));
    ASSERT_NE(scene, nullptr);
    EXPECT_EQ(scene->coordinate(), kOldTown);
    EXPECT_EQ(scene->titleText(), "渠江古镇");
    // Unregistering leaves no "Main" storyboard behind for later tests.
    pf::Storyboard::unregisterStoryboard("Main");
}

TEST_F(NearbyRouteTest, TheSmallScreenPutsTheMapUnderTheBar) {
    struct Case {
        bool fourInch;
        pf::Rect map, locate;
        double zoomShift;
    };
    // On the 4-inch screen the map fills the full 568 points from y 0. On the 3.5-inch screen it
    // starts under the 64-point bars and is 480 − 64 = 416 tall. The locate button is 118 points
    // above the bottom on both (568 − 450 and 480 − 362), and the zoom view moves up 80 on the
    // small screen.
    const Case cases[] = {
        {true, {0, 0, 320, 568}, {20, 450, 50, 50}, 0},
        {false, {0, 64, 320, 416}, {20, 362, 50, 50}, -80},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fourInch);
        pf::Screen::main().setFourInch(c.fourInch);
        auto screen = nearbyScreen();
        EXPECT_EQ(screen->mapView()->frame(), c.map);
        // The map is the first subview, below every control drawn over it.
        EXPECT_EQ(screen->view()->subviews().front().get(), screen->mapView());
        EXPECT_EQ(screen->locateButton()->frame(), c.locate);
        EXPECT_EQ(screen->zoomView()->transform().ty, c.zoomShift);
        ASSERT_TRUE(answered());
        // The locate button centres the map on the start at level 14.
        window->tap(centreOf(*screen->locateButton()));
        EXPECT_EQ(screen->mapView()->zoomLevel(), 14);
        EXPECT_NEAR(screen->mapView()->centerCoordinate().latitude, screen->userLocal().latitude, 1e-6);
        // Each case pops its screen, so the next case builds one for the new screen size.
        nav->popViewController(false);
    }
}
