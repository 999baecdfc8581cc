// The map point, route search and route screens against the demo city's map service.
#include "platform/foundation/UrlOpener.h"
#include "src/config/AppCache.h"
#include "src/map/RouteAnnotation+Addons.h"
#include "src/routes/MapNavViewController.h"
#include "src/routes/MapPointController.h"
#include "src/routes/MapSearchController.h"
#include "src/routes/SurroundingNavViewController.h"
#include "tests/src/routes/RouteFixture.h"

#include <QUrl>
#include <QUrlQuery>

#include <algorithm>
#include <condition_variable>
#include <mutex>
#include <optional>

using namespace routetest;

namespace {

// Collects the titles in list order, so comparing the result also checks the order of the
// annotations, not just which ones are present.
std::vector<QString> titlesOf(const std::vector<std::shared_ptr<RouteAnnotation>>& list) {
    std::vector<QString> out;
    for (const auto& a : list) out.push_back(a->title());
    return out;
}

class RouteScreenTest : public RouteFixture {
protected:
    // Builds a route screen whose start-point field carries the destination's name and whose title
    // text is the mode, then pushes it with show. The destination defaults to kOldTown and its
    // name.
    std::shared_ptr<MapNavViewController> routeScreen(const QString& mode, pf::LocationCoordinate2D to = kOldTown,
                                                      const QString& name = "渠江古镇") {
        auto screen = std::make_shared<MapNavViewController>();
        screen->setStartPoint(name);
        screen->setCoordinate(to);
        screen->setTitleText(mode);
        return show(screen);
    }
    // The first fix arrives and every answer after it.
    bool locateAndAnswer() {
        advance(pf::LocationSource::firstFixDelay);
        return answered();
    }
    // The map service requests other than tiles, as "route", "plan" and "reverse", in the order
    // the server saw them.
    std::vector<std::string> mapRequests() const {
        std::vector<std::string> out;
        for (const auto& r : server.requests()) {
            // A prefix match via rfind at position 0. Tile requests and any path matching none of
            // the three prefixes add nothing, so the list holds only route, plan and reverse
            // calls.
            if (r.path.rfind("/map/osrm/", 0) == 0) out.push_back("route");
            if (r.path.rfind("/map/otp/", 0) == 0) out.push_back("plan");
            if (r.path.rfind("/map/nominatim/reverse", 0) == 0) out.push_back("reverse");
        }
        return out;
    }
    static pf::Polyline* line(MapNavViewController& screen) {
        const auto overlays = screen.mapView()->overlays();
        // Only the first overlay is examined; the result is nullptr both when the map has no
        // overlays and when the first one is not a Polyline.
        return overlays.empty() ? nullptr : dynamic_cast<pf::Polyline*>(overlays.front().get());
    }
};

}  // namespace

TEST_F(RouteScreenTest, EachModeDrawsItsStepsInOrderAndOneLine) {
    struct Case {
        QString mode;
        std::vector<QString> points;  // allArray: the start, then the steps
        int stepType;
        std::vector<int> degrees;
        QString spendTime, distance;
        bool panel;
    };
    // Each mode lists the start followed by its steps. The walking and driving cases share the
    // same degrees and length but differ in wording and time format, and only driving has the
    // bottom panel.
    const Case cases[] = {
        {"驾车",
         {"起点(当前位置)", "沿鼓楼大街向西行驶260米", "左转，沿岚渠大道向南行驶4.7公里", "左转，沿古镇路向东行驶240米", "到达终点"},
         RouteAnnotation::DrivingStep, {0, 270, 180, 90, 90}, "0小时10分钟", "5.21公里", true},
        {"步行",
         {"起点", "沿鼓楼大街向西步行260米", "左转，沿岚渠大道向南步行4.7公里", "左转，沿古镇路向东步行240米", "到达终点"},
         RouteAnnotation::WalkingStep, {0, 270, 180, 90, 90}, "1小时2分钟", "5.21公里", false},
        {"公交",
         {"起点", "步行290米到达鼓楼大街口站", "在鼓楼大街口站乘坐2路（开往渠江古镇站），经过3站，到达渠江古镇站", "步行140米到达终点"},
         RouteAnnotation::TransitStep, {0, 0, 0, 0}, "25", "5.29公里", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mode.toStdString());
        // Requests from the previous case are cleared, so mapRequests below sees only this
        // screen's calls.
        server.clearRequests();
        auto screen = routeScreen(c.mode);
        EXPECT_EQ(screen->navigationItem()->title(), c.mode);
        ASSERT_TRUE(locateAndAnswer());
        EXPECT_EQ(titlesOf(screen->allArray()), c.points);
        // gotoArray holds the steps without the start, so it is one shorter than allArray; for
        // driving that is 5 points and 4 steps.
        ASSERT_EQ(screen->gotoArray().size(), c.points.size() - 1);
        for (size_t i = 0; i < screen->allArray().size(); ++i) {
            // Index 0 is always the Start annotation; every later entry carries the mode's step
            // type.
            EXPECT_EQ(screen->allArray()[i]->type, i == 0 ? RouteAnnotation::Start : c.stepType) << i;
            EXPECT_EQ(screen->allArray()[i]->degree, c.degrees[i]) << i;
        }
        // On the map: the start, the steps, and the end (just before the last step).
        const auto shown = screen->mapView()->annotations();
        // The map holds one more annotation than allArray: the End pin, placed second to last.
        // Driving has 5 points, so 6 annotations, with the End at index 4 and the last step at
        // index 5.
        ASSERT_EQ(shown.size(), c.points.size() + 1);
        EXPECT_EQ(shown[shown.size() - 2]->title(), "渠江古镇");
        EXPECT_EQ(dynamic_cast<RouteAnnotation*>(shown[shown.size() - 2].get())->type, RouteAnnotation::End);
        // Each kind gets its own look: the start and end use their nav icons, and step points use
        // linePoint under the waypoint_node reuse identifier.
        EXPECT_EQ(screen->mapView()->viewForAnnotation(shown.front().get())->image()->name(), "icon_nav_start");
        EXPECT_EQ(screen->mapView()->viewForAnnotation(shown[shown.size() - 2].get())->image()->name(), "icon_nav_end");
        EXPECT_EQ(screen->mapView()->viewForAnnotation(shown.back().get())->image()->name(), "linePoint");
        EXPECT_EQ(screen->mapView()->viewForAnnotation(shown.back().get())->reuseIdentifier(), "waypoint_node");

        // One line from the start to the destination, drawn blue.
        pf::Polyline* polyline = line(*screen);
        ASSERT_NE(polyline, nullptr);
        // The line has more vertices than there are steps, so it follows the road geometry rather
        // than joining the step points.
        EXPECT_GT(polyline->pointCount(), static_cast<int>(c.points.size()));
        auto metresTo = [](pf::MapPoint p, pf::LocationCoordinate2D c) {
            return pf::mercator::metersBetweenCoordinates(pf::mercator::coordinateForMapPoint(p), c);
        };
        // The first vertex must lie within 1 m of the start annotation, while the last vertex only
        // needs to be within 200 m of the destination.
        EXPECT_LT(metresTo(polyline->points().front(), screen->allArray().front()->coordinate()), 1);
        EXPECT_LT(metresTo(polyline->points().back(), kOldTown), 200);
        auto* view = screen->mapView()->viewForOverlay(polyline);
        ASSERT_NE(view, nullptr);
        EXPECT_EQ(view->strokeColor(), (pf::Color{0, 0, 1, 0.7}));
        EXPECT_EQ(view->lineWidth(), 3.0);

        // The map shows the steps' centre at their automatic level.
        const auto centre = getCenterCoordinateOfHotspots(screen->gotoArray());
        EXPECT_NEAR(screen->mapView()->centerCoordinate().latitude, centre.latitude, 1e-6);
        EXPECT_NEAR(screen->mapView()->centerCoordinate().longitude, centre.longitude, 1e-6);
        EXPECT_EQ(screen->mapView()->zoomLevel(), 13);

        // Driving always shows hours, even zero hours ("0小时10分钟"). Transit under an hour shows
        // bare minutes ("25"). The RouteTexts test pins these rules.
        EXPECT_EQ(screen->spendTime(), c.spendTime);
        EXPECT_EQ(screen->distance(), c.distance);
        // The loading mask stops once the answer is drawn.
        EXPECT_FALSE(screen->mask()->isAnimating());
        EXPECT_EQ(screen->loctionCity(), "岚渠市");
        // Only driving builds the bottom panel. Its frame starts at y 488, which is 568 minus the
        // panel's 80-point height on the four-inch screen.
        ASSERT_EQ(screen->navView() != nullptr, c.panel);
        if (c.panel) {
            EXPECT_EQ(screen->navView()->frame(), pf::Rect(0, 488, 320, 80));
            EXPECT_EQ(screen->timeLabel()->text(), c.spendTime);
            EXPECT_EQ(screen->distanceLabel()->text(), c.distance);
            EXPECT_EQ(screen->drivingRoute(), 3);
            EXPECT_EQ(screen->routeArray().size(), 1u);
        }
        // The fix is kept as the last location; a transit search waits for the city.
        const pf::LocationCoordinate2D fix = userFix();
        // The last location is stored at float precision, so the expected value is the fix rounded
        // through float and widened back to double.
        EXPECT_EQ(AppCache::getCurrentLocationLat().toDouble(), static_cast<double>(static_cast<float>(fix.latitude)));
        EXPECT_EQ(AppCache::getCurrentLocationLng().toDouble(), static_cast<double>(static_cast<float>(fix.longitude)));
        auto requests = mapRequests();
        // Transit needs the city from the reverse lookup before it can plan, so reverse must come
        // strictly before plan.
        if (c.mode == "公交") {
            EXPECT_EQ(requests, (std::vector<std::string>{"reverse", "plan"}));
        } else {
            // Sent together: the server may see them in either order.
            std::sort(requests.begin(), requests.end());
            EXPECT_EQ(requests, (std::vector<std::string>{"reverse", "route"}));
        }
        // Popping the screen after each case keeps the next case from finding this screen still on
        // the stack.
        nav->popViewController(false);
    }
}

TEST_F(RouteScreenTest, TransitWithoutACityIsRefusedAndSaysSo) {
    // A fix far from the city: no address there, so no city, so the kit refuses the search.
    pf::LocationSource::shared().useFixed({39.9, 116.4});
    auto screen = routeScreen("公交");
    ASSERT_TRUE(locateAndAnswer());
    EXPECT_TRUE(screen->loctionCity().isEmpty());
    EXPECT_EQ(toasts(*screen), (std::vector<QString>{"暂无线路查询结果"}));
    EXPECT_FALSE(screen->mask()->isAnimating());
    // With the city empty, the search is refused before any plan request leaves.
    EXPECT_TRUE(server.requestsTo("/map/otp/plan").empty());
    EXPECT_TRUE(screen->mapView()->annotations().empty());
}

TEST_F(RouteScreenTest, AnswersForAnEarlierSearchOrAGoneScreenAreDropped) {
    auto screen = routeScreen("步行");
    ASSERT_TRUE(locateAndAnswer());
    const auto drawn = titlesOf(screen->allArray());
    ASSERT_FALSE(drawn.empty());
    // A driving answer reaches the walking screen: nothing changes.
    pf::RouteResult stale;
    // The result says Driving, while the screen was opened for walking.
    stale.mode = pf::RouteMode::Driving;
    stale.routes.push_back(pf::RouteLine{});
    stale.routes.back().steps.push_back(pf::RouteStep{});
    // Both callbacks are invoked directly with the screen's own search object, bypassing the
    // server. The walking callback is also ignored because no walking search is running any more.
    screen->onGetDrivingRouteResult(*screen->routeSearch(), &stale, pf::SearchNoError);
    screen->onGetWalkingRouteResult(*screen->routeSearch(), &stale, pf::SearchNoError);  // none under way
    EXPECT_EQ(titlesOf(screen->allArray()), drawn);
    // The counts and titles match the first drawing, so neither stale answer added or replaced
    // annotations; navView stays null as walking never builds one.
    EXPECT_EQ(screen->mapView()->annotations().size(), drawn.size() + 1);
    EXPECT_EQ(screen->navView(), nullptr);

    // The screen leaves while its search is under way (the server holds the route until then):
    // the answer reaches nobody.
    struct Gate {
        std::mutex mutex;
        std::condition_variable wake;
        bool open = false;
        // Counts handlers that have reached the server and are blocked, so the test can wait until
        // the request is truly under way.
        int waiting = 0;
        // The flag is set under the lock and the waiters are woken afterwards; wait's predicate
        // rechecks open, so a release before the handler waits is not lost.
        void release() {
            {
                std::lock_guard<std::mutex> lock(mutex);
                open = true;
            }
            wake.notify_all();
        }
    };
    auto gate = std::make_shared<Gate>();
    // An empty shared_ptr with a deleter still runs the deleter on scope exit. The gate therefore
    // opens even if an ASSERT returns early, and the server thread is never left blocked.
    const std::shared_ptr<void> releaseAtEnd(nullptr, [gate](void*) { gate->release(); });
    server.addService("/map/osrm/", [gate](const devserver::Request&) -> std::optional<devserver::Answer> {
        std::unique_lock<std::mutex> lock(gate->mutex);
        ++gate->waiting;
        // The server thread blocks here with the lock released until release sets open.
        gate->wake.wait(lock, [&] { return gate->open; });
        return std::nullopt;  // then the map service answers
    });
    auto second = routeScreen("驾车");
    advance(pf::LocationSource::firstFixDelay);
    // Waits until exactly one route request is parked in the handler before the screen is popped.
    ASSERT_TRUE(waitFor([&] {
        std::lock_guard<std::mutex> lock(gate->mutex);
        return gate->waiting == 1;
    }));
    ASSERT_TRUE(second->routeSearch()->isSearching());
    // The order matters: the screen leaves first, then the gate opens, so the answer arrives only
    // after the screen is gone.
    nav->popViewController(false);
    gate->release();
    // Waits for the held answer to complete, so the checks below see whatever it would have
    // changed.
    ASSERT_TRUE(answered());
    EXPECT_TRUE(second->allArray().empty());
    EXPECT_TRUE(second->mapView()->annotations().empty());
    EXPECT_EQ(second->navView(), nullptr);
}

TEST_F(RouteScreenTest, WithoutAUsableFixNothingIsSearchedOrStoredAndAFailedFixSaysSo) {
    struct Case {
        const char* what;
        std::function<void()> source;
        bool storedLocation;
        std::vector<QString> toasts;
    };
    // Each case sets the location source and says whether a last location is stored beforehand;
    // only denial produces a toast.
    const Case cases[] = {
        {"a fix on the equator", [] { pf::LocationSource::shared().useFixed({0, 5}); }, false, {}},
        {"a fix on the meridian", [] { pf::LocationSource::shared().useFixed({5, 0}); }, true, {}},
        {"location denied, nothing stored", [] { pf::LocationSource::shared().useDenied(); }, false, {"暂无当前位置信息"}},
        // The stored last location is no stand-in for a fix on this screen.
        {"location denied, a last location stored", [] { pf::LocationSource::shared().useDenied(); }, true,
         {"暂无当前位置信息"}},
    };
    const pf::LocationCoordinate2D stored{30.2572, 120.1560};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        server.clearRequests();
        // Both values are written before every case so no case inherits a location from the one
        // before. Storing 0.0 is this test's way of leaving nothing stored.
        AppCache::setCurrentLocationLat(pf::Value(c.storedLocation ? stored.latitude : 0.0));
        AppCache::setCurrentLocationLng(pf::Value(c.storedLocation ? stored.longitude : 0.0));
        // The source is chosen before the screen is built, so the screen's first fix comes from
        // it.
        c.source();
        auto screen = routeScreen("驾车");
        ASSERT_TRUE(locateAndAnswer());
        // Not even the reverse lookup is sent, so no fix led to any map service call.
        EXPECT_EQ(mapRequests().size(), 0u);
        EXPECT_TRUE(screen->allArray().empty());
        EXPECT_TRUE(screen->mapView()->annotations().empty());
        EXPECT_EQ(screen->navView(), nullptr);
        EXPECT_FALSE(screen->mask()->isAnimating());
        EXPECT_EQ(toasts(*screen), c.toasts);
        // The last location is left as it was.
        EXPECT_EQ(AppCache::getCurrentLocationLat().toDouble(), c.storedLocation ? stored.latitude : 0.0);
        EXPECT_EQ(AppCache::getCurrentLocationLng().toDouble(), c.storedLocation ? stored.longitude : 0.0);
        nav->popViewController(false);
    }
}

TEST_F(RouteScreenTest, TheNavigateButtonHandsTheRouteToTheAppOrTheWebPage) {
    struct Case {
        pf::Array installed;
        QString scheme;
    };
    // With nothing installed, the button falls back to an http page; with lanqumap listed as
    // installed, the URL uses that scheme.
    for (const Case& c : {Case{{}, "http"}, Case{{"lanqumap"}, "lanqumap"}}) {
        SCOPED_TRACE(c.scheme.toStdString());
        configureMap(c.installed);
        pf::urls::clearOpened();
        auto screen = routeScreen("驾车", kLakeHotel, "渠湖国际大酒店");
        ASSERT_TRUE(locateAndAnswer());
        ASSERT_NE(screen->navButton(), nullptr);
        // Layout runs first so the button's window rect is current when it is converted; the tap
        // then lands on its centre.
        window->layoutIfNeeded();
        const pf::Rect b = screen->navButton()->convertRect(screen->navButton()->bounds(), nullptr);
        window->tap({b.midX(), b.midY()});
        // Exactly one URL is opened per tap.
        ASSERT_EQ(pf::urls::opened().size(), 1);
        const QUrl url(pf::urls::opened().front());
        EXPECT_EQ(url.scheme(), c.scheme);
        const QUrlQuery q(url);
        const pf::LocationCoordinate2D fix = userFix();
        // The origin is the user's fix as latitude,longitude with six decimals each.
        EXPECT_EQ(q.queryItemValue("origin"), QString::asprintf("%.6f,%.6f", fix.latitude, fix.longitude));
        EXPECT_EQ(q.queryItemValue("origin_name", QUrl::FullyDecoded), "我的位置");
        EXPECT_EQ(q.queryItemValue("destination"), "30.257210,120.156030");
        EXPECT_EQ(q.queryItemValue("destination_name", QUrl::FullyDecoded), "渠湖国际大酒店");
        EXPECT_EQ(q.queryItemValue("src", QUrl::FullyDecoded), "lanqumapsdk://mapsdk.lanqu.example");
        nav->popViewController(false);
    }
}

TEST_F(RouteScreenTest, ZoomAndLocateButtonsAndTheSmallScreen) {
    for (bool fourInch : {true, false}) {
        SCOPED_TRACE(fourInch);
        pf::Screen::main().setFourInch(fourInch);
        auto screen = routeScreen("驾车");
        ASSERT_TRUE(locateAndAnswer());
        // The four-inch and smaller screens differ by 88 points in height. The locate button (430
        // against 342) and the panel (488 against 400) shift by that amount, while the zoom view
        // moves up by 80.
        EXPECT_EQ(screen->locateButton()->frame(), fourInch ? pf::Rect(20, 430, 50, 50) : pf::Rect(20, 342, 50, 50));
        EXPECT_EQ(screen->zoomView()->transform(), pf::AffineTransform::translation(0, fourInch ? 0 : -80));
        EXPECT_EQ(screen->mapView()->frame(), pf::Rect(0, 0, 320, fourInch ? 568 : 480));
        EXPECT_EQ(screen->navView()->frame().y, fourInch ? 488 : 400);
        // The route leaves the map at level 13. Tag 1 zooms in to 14, then tag 2 twice goes out to
        // 13 and 12; the pairs must run in this order.
        for (const auto& [tag, zoom] : {std::pair{1, 14.0}, std::pair{2, 13.0}, std::pair{2, 12.0}}) {
            auto* button = dynamic_cast<pf::Button*>(screen->zoomView()->viewWithTag(tag));
            ASSERT_NE(button, nullptr);
            // Layout is refreshed before each tap because the previous tap may have moved views.
            window->layoutIfNeeded();
            const pf::Rect b = button->convertRect(button->bounds(), nullptr);
            window->tap({b.midX(), b.midY()});
            EXPECT_EQ(screen->mapView()->zoomLevel(), zoom);
        }
        // Two fingers spread apart over the map: a level in, about their centre.
        const pf::Point between{160, 250};
        const pf::LocationCoordinate2D under = screen->mapView()->convertPointToCoordinate(between, nullptr);
        // A spread by a factor of 2 adds one level (log2 2 = 1): from 12 to 13. The coordinate
        // under the pinch centre must stay put to 1e-7 degrees.
        window->pinch(between, 2.0);
        EXPECT_NEAR(screen->mapView()->zoomLevel(), 13, 1e-9);
        EXPECT_NEAR(screen->mapView()->convertPointToCoordinate(between, nullptr).latitude, under.latitude, 1e-7);
        EXPECT_NEAR(screen->mapView()->convertPointToCoordinate(between, nullptr).longitude, under.longitude, 1e-7);
        const pf::Rect locate = screen->locateButton()->convertRect(screen->locateButton()->bounds(), nullptr);
        // The locate button sets level 14, centres on userLocal and turns on Follow tracking.
        window->tap({locate.midX(), locate.midY()});
        EXPECT_EQ(screen->mapView()->zoomLevel(), 14);
        EXPECT_NEAR(screen->mapView()->centerCoordinate().latitude, screen->userLocal().latitude, 1e-4);
        EXPECT_EQ(screen->mapView()->userTrackingMode(), pf::UserTrackingMode::Follow);
        nav->popViewController(false);
    }
}

// A user on the move: the map keeps locating them after the route is drawn. Their dot moves with
// every fix, but the map stays on the route until they tap the locate button; from then on it
// follows them again.
TEST_F(RouteScreenTest, LaterFixesMoveTheDotButLeaveTheMapOnTheDrawnRoute) {
    // Log lines in "latitude longitude" form. The source replays one per logInterval after the
    // first fix.
    const QStringList walk{"30.25 120.16", "30.252 120.162", "30.254 120.164", "30.256 120.166", "30.258 120.168"};
    auto fix = [&](int i) {
        pf::LocationSource::Entry e;
        EXPECT_TRUE(pf::LocationSource::parseEntry(walk[i], &e));
        // Parses entry i of the walk and converts it from device coordinates, the same way the
        // map's user location is converted.
        return pf::CoordinateConverter::fromDevice(e.coordinate);
    };
    const struct {
        const char* what;
        std::function<std::shared_ptr<RouteMapScreen>()> open;
        int fixesBeforeTheRoute;  // the map's own fixes that came before the route was drawn
    } cases[] = {
        {"the route screen, planning from its first fix",
         [&]() -> std::shared_ptr<RouteMapScreen> {
             auto screen = routeScreen("驾车");
             advance(pf::LocationSource::firstFixDelay);
             return screen;
         },
         1},
        {"the nearby route screen, planning from the stored location",
         [&]() -> std::shared_ptr<RouteMapScreen> {
             // The stored location is written at float precision, the same rounding the route
             // screen applies when it saves a fix.
             AppCache::setCurrentLocationLat(pf::Value(static_cast<double>(static_cast<float>(userFix().latitude))));
             AppCache::setCurrentLocationLng(pf::Value(static_cast<double>(static_cast<float>(userFix().longitude))));
             auto screen = std::make_shared<SurroundingNavViewController>();
             screen->setCoordinate(kOldTown);
             screen->setTitleText("渠江古镇");
             return show(screen);
         },
         0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_TRUE(pf::LocationSource::shared().useLogLines(walk));
        auto screen = c.open();
        ASSERT_TRUE(answered());
        // Both screens draw four steps for this destination.
        ASSERT_EQ(screen->gotoArray().size(), 4u);
        pf::MapView& map = *screen->mapView();
        const pf::LocationCoordinate2D route = getCenterCoordinateOfHotspots(screen->gotoArray());
        int fixes = c.fixesBeforeTheRoute;
        for (int i = 0; i < 2; ++i) {
            advance(pf::LocationSource::logInterval);
            // fixes counts the entries consumed; the dot should sit on the latest one, walk[fixes
            // - 1]. On the route screen, the first advance moves from 1 to 2 fixes, so the dot is
            // at walk[1].
            ++fixes;
            SCOPED_TRACE(fixes);
            const pf::LocationCoordinate2D dot = map.userLocation().coordinate();
            EXPECT_NEAR(dot.latitude, fix(fixes - 1).latitude, 1e-9);
            EXPECT_NEAR(dot.longitude, fix(fixes - 1).longitude, 1e-9);
            // The centre and level 13 stay on the route's steps while the dot moves.
            EXPECT_NEAR(map.centerCoordinate().latitude, route.latitude, 1e-6);
            EXPECT_NEAR(map.centerCoordinate().longitude, route.longitude, 1e-6);
            EXPECT_EQ(map.zoomLevel(), 13);
        }
        // The locate button: the map goes to the user and follows the next fix.
        window->layoutIfNeeded();
        const pf::Rect locate = screen->locateButton()->convertRect(screen->locateButton()->bounds(), nullptr);
        window->tap({locate.midX(), locate.midY()});
        EXPECT_EQ(map.userTrackingMode(), pf::UserTrackingMode::Follow);
        advance(pf::LocationSource::logInterval);
        ++fixes;
        // After the tap, the next fix both moves the dot and recentres the map on it at level 14.
        EXPECT_NEAR(map.centerCoordinate().latitude, fix(fixes - 1).latitude, 1e-6);
        EXPECT_NEAR(map.centerCoordinate().longitude, fix(fixes - 1).longitude, 1e-6);
        EXPECT_EQ(map.zoomLevel(), 14);
        nav->popViewController(false);
    }
}

TEST_F(RouteScreenTest, MapPointShowsItsDestinationAndOpensTheRouteSearch) {
    for (bool fourInch : {true, false}) {
        SCOPED_TRACE(fourInch);
        pf::Screen::main().setFourInch(fourInch);
        auto screen = std::make_shared<MapPointController>();
        screen->setTitleText("渠湖国际大酒店");
        screen->setCoordinate(kLakeHotel);
        show(screen);
        EXPECT_EQ(screen->navigationItem()->title(), "导航");
        // On the four-inch screen the map fills the whole window; on the smaller one it starts 64
        // points down and is 480 tall.
        EXPECT_EQ(screen->mapView()->frame(), fourInch ? pf::Rect(0, 0, 320, 568) : pf::Rect(0, 64, 320, 480));
        EXPECT_EQ(screen->mapView()->zoomLevel(), 12);
        EXPECT_TRUE(screen->mapView()->showsScaleBar());
        const auto pins = screen->mapView()->annotations();
        ASSERT_EQ(pins.size(), 1u);
        EXPECT_EQ(pins[0]->title(), "渠湖国际大酒店");
        auto* pin = dynamic_cast<pf::PinAnnotationView*>(screen->mapView()->viewForAnnotation(pins[0].get()));
        ASSERT_NE(pin, nullptr);
        EXPECT_EQ(pin->image()->name(), "icon_nav_end");
        EXPECT_TRUE(pin->animatesDrop());
        // The pin starts selected, so its callout is open without a tap.
        EXPECT_EQ(screen->mapView()->selectedAnnotations().front(), pins[0]);
        ASSERT_NE(screen->mapView()->visibleCallout(), nullptr);
        // The user's dot comes with the first fix.
        advance(pf::LocationSource::firstFixDelay);
        EXPECT_TRUE(screen->mapView()->isUserLocationVisible());

        // The navigate button opens the route search; coming back adds the point again.
        screen->goNavigation();
        // The push to the route search completes only after a further tick.
        advance(1);
        auto* search = dynamic_cast<MapSearchController*>(nav->topViewController());
        ASSERT_NE(search, nullptr);
        // The route search receives the point's title and coordinate unchanged.
        EXPECT_EQ(search->titleText(), "渠湖国际大酒店");
        EXPECT_EQ(search->coordinate(), kLakeHotel);
        nav->popViewController(false);
        EXPECT_EQ(screen->mapView()->annotations().size(), 2u);
    }
}

TEST_F(RouteScreenTest, TheMapPointsCalloutIsWhollyInViewOnBothScreensAfterTheFirstFix) {
    // The map centres on the destination, then follows the user: the destination's callout stays
    // whole on screen, below the navigation bar, wherever the destination lies from the user.
    const struct {
        const char* title;
        pf::LocationCoordinate2D at;
    } places[] = {
        {"渠湖风景区", {30.246012, 120.142035}},   // west of the user
        {"渠湖国际大酒店", kLakeHotel},
        {"渠江古镇", kOldTown},                     // south
        {"城东湿地公园观鸟长廊", {30.262, 120.2}},  // east, a long title
    };
    for (bool fourInch : {true, false}) {
        for (const auto& place : places) {
            SCOPED_TRACE(std::string(fourInch ? "4-inch " : "3.5-inch ") + place.title);
            pf::Screen::main().setFourInch(fourInch);
            auto screen = std::make_shared<MapPointController>();
            screen->setTitleText(place.title);
            screen->setCoordinate(place.at);
            show(screen);
            // The first fix arrives, then one more tick lets the map settle on the user before the
            // callout is measured.
            advance(pf::LocationSource::firstFixDelay);
            advance(1);
            window->layoutIfNeeded();
            ASSERT_TRUE(screen->mapView()->isUserLocationVisible());
            const pf::View* callout = screen->mapView()->visibleCallout();
            ASSERT_NE(callout, nullptr);
            // The callout is measured in window coordinates and checked against the screen bounds
            // and the 64-point bar on every side.
            const pf::Rect r = callout->convertRect(callout->bounds(), nullptr);
            const pf::Rect screenRect = pf::Screen::main().bounds();
            EXPECT_GE(r.x, 0);
            EXPECT_LE(r.maxX(), screenRect.width);
            EXPECT_GE(r.y, 64);
            EXPECT_LE(r.maxY(), screenRect.height);
            nav->popViewController(false);
        }
    }
}

TEST_F(RouteScreenTest, TheRouteSearchSwapsItsFieldsAndOpensEachMode) {
    auto screen = std::make_shared<MapSearchController>();
    screen->setTitleText("渠江古镇");
    screen->setCoordinate(kOldTown);
    show(screen);
    EXPECT_EQ(screen->navigationItem()->title(), "路线搜索");
    EXPECT_EQ(screen->startPoint()->text(), "当前位置");
    EXPECT_EQ(screen->endPoint()->text(), "渠江古镇");
    // changePoint swaps the two fields' texts; a second call restores the original order.
    screen->changePoint(nullptr);
    EXPECT_EQ(screen->startPoint()->text(), "渠江古镇");
    EXPECT_EQ(screen->endPoint()->text(), "当前位置");
    screen->changePoint(nullptr);
    EXPECT_EQ(screen->startPoint()->text(), "当前位置");

    struct Case {
        int tag;
        const char* mode;  // nothing: no screen opens
    };
    // Tags 1 to 3 are the mode buttons (1 transit, 2 driving, 3 walking). Tags 0 and 7 open
    // nothing.
    for (const Case& c : {Case{1, "公交"}, Case{2, "驾车"}, Case{3, "步行"}, Case{0, nullptr}, Case{7, nullptr}}) {
        SCOPED_TRACE(c.tag);
        pf::Button* button = nullptr;
        if (c.tag >= 1 && c.tag <= 3) {
            button = dynamic_cast<pf::Button*>(screen->topView()->viewWithTag(c.tag));
            ASSERT_NE(button, nullptr);
            // The button is preselected so the check after the tap shows that the tap clears the
            // selection.
            button->setSelected(true);
            window->layoutIfNeeded();
            const pf::Rect b = button->convertRect(button->bounds(), nullptr);
            window->tap({b.midX(), b.midY()});
            EXPECT_FALSE(button->isSelected());
        } else {
            // Tags with no button on the screen are passed straight to trafficChange on a detached
            // button.
            auto other = pf::Button::create();
            other->setTag(c.tag);
            screen->trafficChange(other.get());
        }
        advance(1);
        auto* route = dynamic_cast<MapNavViewController*>(nav->topViewController());
        if (!c.mode) {
            EXPECT_EQ(route, nullptr);
            continue;
        }
        ASSERT_NE(route, nullptr);
        EXPECT_EQ(route->titleText(), c.mode);
        // As with routeScreen, the route screen's start-point field carries the destination's
        // name.
        EXPECT_EQ(route->startPoint(), "渠江古镇");
        EXPECT_EQ(route->coordinate(), kOldTown);
        nav->popViewController(false);
    }
}

TEST(RouteTexts, TimesAndLengthsKeepTheirFormats) {
    using pf::RouteMode;
    struct Case {
        int seconds;
        RouteMode mode;
        const char* text;
    };
    // Driving always shows hours and minutes, even 600 s gives "0小时10分钟". Walking and transit show
    // bare minutes under an hour, and 3599 s gives "59" because the leftover seconds are dropped.
    // From an hour on, they too show hours: 4500 s gives "1小时15分钟".
    const Case times[] = {
        {3900, RouteMode::Driving, "1小时5分钟"}, {600, RouteMode::Driving, "0小时10分钟"},
        {900, RouteMode::Walking, "15"},          {4500, RouteMode::Walking, "1小时15分钟"},
        {3599, RouteMode::Transit, "59"},         {7260, RouteMode::Transit, "2小时1分钟"},
    };
    for (const Case& c : times) {
        EXPECT_EQ(MapNavViewController::spendTimeText(pf::RouteDuration::fromSeconds(c.seconds), c.mode), c.text) << c.seconds;
    }
    // Below 1000 metres the length is whole metres; from 1000 it is kilometres with two decimals,
    // so 1234 gives "1.23公里".
    const std::pair<int, const char*> lengths[] = {{850, "850米"}, {999, "999米"}, {1000, "1.00公里"}, {1234, "1.23公里"}, {0, "0米"}};
    for (const auto& [metres, text] : lengths) EXPECT_EQ(MapNavViewController::distanceText(metres), text) << metres;
}
