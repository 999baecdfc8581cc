// The map kit's searches against the devserver's map service (and a few canned answers), and the
// navigation hand-off.
#include "devserver/MapService.h"
#include "platform/map/GeoCodeSearch.h"
#include "platform/map/MapNavigation.h"
#include "platform/map/MapServices.h"
#include "platform/map/PoiSearch.h"
#include "platform/map/RouteSearch.h"
#include "platform/map/RouteText.h"
#include "tests/support/ServerFixture.h"
#include "tests/support/Printers.h"

#include <httplib.h>

#include <QUrl>
#include <QUrlQuery>

#include <optional>

using namespace pf;


namespace {

// Three points in the demo city used as the ends of routes and searches; the expected texts and
// distances below depend on the devserver's demo data around them.
const LocationCoordinate2D kCentre{30.2477, 120.1646};
const LocationCoordinate2D kLakeHotel{30.25721, 120.15603};
const LocationCoordinate2D kOldTown{30.2046, 120.1651};

// One listener for all three search kinds. Each callback appends its kind and its error code, so
// the lists show how many answers came and in what order.
struct Heard : RouteSearchDelegate, GeoCodeSearchDelegate, PoiSearchDelegate {
    void onGetDrivingRouteResult(RouteSearch&, const RouteResult* r, int e) override { keep("driving", r, e); }
    void onGetWalkingRouteResult(RouteSearch&, const RouteResult* r, int e) override { keep("walking", r, e); }
    void onGetTransitRouteResult(RouteSearch&, const RouteResult* r, int e) override { keep("transit", r, e); }
    void onGetReverseGeoCodeResult(GeoCodeSearch&, const ReverseGeoCodeResult* r, int e) override {
        calls.push_back("reverse");
        errors.push_back(e);
        // address and pois keep their last value when the callback passes null, which is why each
        // case starts from a fresh Heard.
        if (r) address = *r;
    }
    void onGetPoiResult(PoiSearch&, const PoiResult* r, int e) override {
        calls.push_back("poi");
        errors.push_back(e);
        if (r) pois = *r;
    }
    void keep(const char* kind, const RouteResult* r, int e) {
        calls.push_back(kind);
        errors.push_back(e);
        // Unlike address and pois, a null route result clears result, so has_value tells whether
        // the latest route callback carried one.
        result = r ? std::optional<RouteResult>(*r) : std::nullopt;
    }
    // Callback kinds in arrival order: "driving", "walking", "transit", "reverse" or "poi".
    std::vector<std::string> calls;
    std::vector<int> errors;
    std::optional<RouteResult> result;
    std::optional<ReverseGeoCodeResult> address;
    std::optional<PoiResult> pois;
};

class MapSearchTest : public lqtest::ServerFixture {
protected:
    void SetUp() override {
        ServerFixture::SetUp();
        // The devserver's map service answers routes, places and the navigation page from the demo
        // resources, over HTTP on the test server.
        ASSERT_TRUE(devserver::map::MapService::mount(server, LQ_SOURCE_DIR "/resources/demo"));
        const QString o = QString::fromStdString(server.origin());
        // Every endpoint points at the test server: the tile template with zooms 3 to 18, the
        // route, transit and place services, the app scheme and the web navigation page.
        MapServices::configure({o + "/map/tile/{z}/{x}/{y}.png", 3, 18, o + "/map/osrm/", o + "/map/otp/",
                                o + "/map/nominatim/", "lanqumap", o + "/map/navi", QString()});
        search.setDelegate(&heard);
        geocoder.setDelegate(&heard);
        places.setDelegate(&heard);
    }
    void TearDown() override {
        // MapServices keeps its configuration for the whole process, so it is reset after every
        // test.
        MapServices::reset();
        ServerFixture::TearDown();
    }
    // Waits until at least the given number of callbacks have arrived and the run loop has no busy
    // work left, so a stray extra callback would also show up in heard.
    bool answered(size_t calls = 1) {
        return waitFor([&] { return heard.calls.size() >= calls && runloop::busyCount() == 0; });
    }

    Heard heard;
    RouteSearch search;
    GeoCodeSearch geocoder;
    PoiSearch places;
};

}  // namespace

TEST_F(MapSearchTest, DrivingAndWalkingRoutesComeAsStepsWithDirectionsAndPoints) {
    struct Case {
        const char* mode;
        std::vector<QString> instructions;
        std::vector<int> directions;
    };
    const Case cases[] = {
        {"driving", {"沿鼓楼大街向西行驶910米", "右转，沿湖滨路向北行驶1.2公里", "到达终点"}, {9, 0, 0}},
        // On foot the pedestrian street is shorter.
        {"walking",
         {"沿鼓楼大街向西步行250米", "右转，沿岚渠大道向北步行970米", "左转，沿湖滨步行街向西步行600米",
          "右转，沿湖滨路向北步行150米", "到达终点"},
         {9, 0, 9, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mode);
        heard = Heard();
        // Both modes search between the same two ends; the third part of the option holds way
        // points and is empty here.
        const RouteSearchOption option{{kCentre, "我的位置"}, {kLakeHotel, "渠湖国际大酒店"}, {}};
        const bool driving = std::string(c.mode) == "driving";
        ASSERT_TRUE(driving ? search.drivingSearch(option) : search.walkingSearch(option));
        EXPECT_TRUE(search.isSearching());
        ASSERT_TRUE(answered());
        EXPECT_EQ(heard.calls, (std::vector<std::string>{c.mode}));
        EXPECT_EQ(heard.errors, (std::vector<int>{SearchNoError}));
        ASSERT_TRUE(heard.result);
        ASSERT_EQ(heard.result->routes.size(), 1u);
        const RouteLine& line = heard.result->routes[0];
        std::vector<QString> instructions;
        std::vector<int> directions;
        for (const RouteStep& s : line.steps) {
            instructions.push_back(s.entranceInstruction);
            // The direction is the step's heading in twelfths of a turn: 9 is 270°, west, and 0 is
            // north.
            directions.push_back(s.direction);
        }
        EXPECT_EQ(instructions, c.instructions);
        EXPECT_EQ(directions, c.directions);
        EXPECT_EQ(line.terminal.title, "渠湖国际大酒店");
        EXPECT_GT(line.distanceMetres, 1900);
        EXPECT_EQ(line.duration.totalSeconds() > 0, true);
        // The steps' points join up into one line from the start to the end.
        const MapPoint first = line.steps.front().points.front(), last = line.steps[line.steps.size() - 2].points.back();
        EXPECT_LT(mercator::metersBetweenCoordinates(mercator::coordinateForMapPoint(first), line.starting.location), 1);
        EXPECT_LT(mercator::metersBetweenCoordinates(mercator::coordinateForMapPoint(last), line.terminal.location), 1);
        // The start snaps to the road, so it lies within 50 m of kCentre rather than on it.
        EXPECT_LT(mercator::metersBetweenCoordinates(line.starting.location, kCentre), 50);
    }
}

TEST_F(MapSearchTest, ADrivingRouteGoesThroughItsWayPointsInOrderAndNamesThem) {
    const LocationCoordinate2D stationHotel{30.28853, 120.17452};
    const RouteSearchOption option{{kCentre, "起"},
                                   {kOldTown, "渠江古镇"},
                                   {{kLakeHotel, "渠湖国际大酒店"}, {stationHotel, "站前快捷酒店"}}};
    ASSERT_TRUE(search.drivingSearch(option));
    ASSERT_TRUE(answered());
    ASSERT_EQ(heard.errors, (std::vector<int>{SearchNoError}));
    // Every point goes to the service, in order.
    const auto asked = server.requests();
    ASSERT_FALSE(asked.empty());
    // Points go as longitude,latitude with six decimals: start first, then the way points in the
    // given order, then the end; kCentre 30.2477, 120.1646 becomes 120.164600,30.247700.
    EXPECT_EQ(asked.back().path, "/map/osrm/route/v1/driving/120.164600,30.247700;120.156030,30.257210;"
                                 "120.174520,30.288530;120.165100,30.204600");
    const RouteLine& line = heard.result->routes.at(0);
    ASSERT_EQ(line.wayPoints.size(), 2u);
    EXPECT_EQ(line.wayPoints[0].title, "渠湖国际大酒店");
    EXPECT_EQ(line.wayPoints[1].title, "站前快捷酒店");
    // Each where the route passes it: on the road nearest the point.
    EXPECT_LT(mercator::metersBetweenCoordinates(line.wayPoints[0].location, kLakeHotel), 600);
    EXPECT_LT(mercator::metersBetweenCoordinates(line.wayPoints[1].location, stationHotel), 600);
    // One arrival per leg: at each way point, then at the end.
    std::vector<QString> arrivals;
    for (const RouteStep& s : line.steps) {
        if (s.entranceInstruction.startsWith("到达")) arrivals.push_back(s.entranceInstruction);
    }
    EXPECT_EQ(arrivals, (std::vector<QString>{"到达途经点", "到达途经点", "到达终点"}));
    // Without way points a line names none.
    heard = Heard();
    // A second search without way points, to show that the list comes back empty and is not
    // carried over.
    ASSERT_TRUE(search.drivingSearch({{kCentre, ""}, {kOldTown, ""}, {}}));
    ASSERT_TRUE(answered());
    EXPECT_TRUE(heard.result->routes.at(0).wayPoints.empty());
}

TEST_F(MapSearchTest, TransitRoutesAreLegsOfWalkingAndRiding) {
    // A transit option starts with a city name; this trip begins at the station hotel, not at
    // kCentre.
    ASSERT_TRUE(search.transitSearch({"岚渠市", {{30.28853, 120.17452}, "站前快捷酒店"}, {kOldTown, "渠江古镇"}}));
    ASSERT_TRUE(answered());
    ASSERT_EQ(heard.errors, (std::vector<int>{SearchNoError}));
    const RouteLine& best = heard.result->routes.at(0);
    ASSERT_EQ(best.steps.size(), 3u);
    EXPECT_TRUE(best.steps[0].instruction.startsWith("步行"));
    // The riding step names the boarding stop, the line, its heading, the number of stops and the
    // stop where it ends.
    EXPECT_EQ(best.steps[1].instruction, "在火车站站乘坐2路（开往渠江古镇站），经过8站，到达渠江古镇站");
    EXPECT_EQ(best.steps[2].instruction.right(4), "到达终点");
    for (const RouteStep& s : best.steps) {
        EXPECT_EQ(s.direction, 0);
        EXPECT_GE(s.points.size(), 2u);
    }
    EXPECT_EQ(best.terminal.title, "渠江古镇");
    // totalSeconds must agree with the hours, minutes and seconds fields.
    EXPECT_EQ(best.duration.totalSeconds(), best.duration.hours * 3600 + best.duration.minutes * 60 + best.duration.seconds);
}

TEST_F(MapSearchTest, RefusedSearchesAnswerNoAtOnceAndCallNothing) {
    struct Case {
        const char* what;
        std::function<bool()> start;
    };
    const Case cases[] = {
        {"transit without a city", [&] { return search.transitSearch({"", {kCentre, ""}, {kOldTown, ""}}); }},
        {"transit with a blank city", [&] { return search.transitSearch({"  ", {kCentre, ""}, {kOldTown, ""}}); }},
        {"a point off the world", [&] { return search.drivingSearch({{{95, 0}, ""}, {kOldTown, ""}, {}}); }},
        {"a bad way point", [&] { return search.walkingSearch({{kCentre, ""}, {kOldTown, ""}, {{{0, 200}, ""}}}); }},
        {"an empty keyword", [&] { return places.poiSearchNearBy({" ", kCentre, 1000, 0, 10}); }},
        {"no radius", [&] { return places.poiSearchNearBy({"酒店", kCentre, 0, 0, 10}); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_FALSE(c.start());
    }
    // Without a configuration every search is refused at once.
    MapServices::reset();
    EXPECT_FALSE(search.drivingSearch({{kCentre, ""}, {kOldTown, ""}, {}}));
    EXPECT_FALSE(geocoder.reverseGeoCode({kCentre}));
    // Processing events shows that no callback was left waiting on the run loop, and the server
    // log shows no request went out.
    runloop::processEvents();
    EXPECT_TRUE(heard.calls.empty());
    EXPECT_TRUE(server.requests().empty());
    EXPECT_FALSE(search.isSearching());
}

TEST_F(MapSearchTest, ANewerSearchDropsTheAnswerOfTheOneBefore) {
    ASSERT_TRUE(search.walkingSearch({{kCentre, ""}, {kLakeHotel, ""}, {}}));
    // The driving search replaces the walking one on the same object while the first is still in
    // flight.
    ASSERT_TRUE(search.drivingSearch({{kCentre, ""}, {kOldTown, ""}, {}}));
    // Both requests reach the server, yet only the driving answer is delivered.
    ASSERT_TRUE(waitFor([&] { return server.requests().size() == 2 && runloop::busyCount() == 0; }));
    EXPECT_EQ(heard.calls, (std::vector<std::string>{"driving"}));

    // An answer that arrives after the search object is gone reaches nobody.
    auto gone = std::make_unique<RouteSearch>();
    gone->setDelegate(&heard);
    ASSERT_TRUE(gone->drivingSearch({{kCentre, ""}, {kOldTown, ""}, {}}));
    gone.reset();
    // The request left before the object was destroyed, so the server sees a third one, but heard
    // still holds a single callback.
    ASSERT_TRUE(waitFor([&] { return server.requests().size() == 3 && runloop::busyCount() == 0; }));
    EXPECT_EQ(heard.calls.size(), 1u);
}

TEST_F(MapSearchTest, FailuresAndEmptyAnswersHaveTheirCodes) {
    struct Case {
        const char* what;
        devserver::Answer answer;
        bool hasResult;
        int code;
    };
    // A 400 carrying the code NoRoute counts as not found and still gives a result with no routes.
    // An HTML error page is a network error. Text that is not JSON, or JSON without routes, is a
    // bad answer, and neither gives a result.
    const Case cases[] = {
        {"no route", devserver::Answer::json(R"({"code":"NoRoute","message":"Impossible route"})", 400), true, SearchResultNotFound},
        {"server error page", devserver::Answer::text("<html>busy</html>", "text/html", 502), false, SearchNetworkError},
        {"garbage", devserver::Answer::json("not json"), false, SearchBadAnswer},
        {"missing routes", devserver::Answer::json(R"({"code":"Ok"})"), false, SearchBadAnswer},
    };
    // The exact path that the driving search builds from kCentre to kOldTown, so the canned answer
    // takes the place of the mounted service.
    const std::string path = "/map/osrm/route/v1/driving/120.164600,30.247700;120.165100,30.204600";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        heard = Heard();
        // The canned answer replaces the service's answer for this path while the case runs.
        server.answer("GET", path, c.answer);
        ASSERT_TRUE(search.drivingSearch({{kCentre, ""}, {kOldTown, ""}, {}}));
        ASSERT_TRUE(answered());
        EXPECT_EQ(heard.errors, (std::vector<int>{c.code}));
        EXPECT_EQ(heard.result.has_value(), c.hasResult);
        if (c.hasResult) {
            EXPECT_TRUE(heard.result->routes.empty());
        }
    }
}

// What every route result holds, whatever the answer: steps pointing one of twelve ways, no
// negative lengths or times, and points inside the world.
void expectSaneRoutes(const RouteResult& result) {
    for (const RouteLine& line : result.routes) {
        EXPECT_GE(line.distanceMetres, 0);
        EXPECT_GE(line.duration.totalSeconds(), 0);
        for (const RouteStep& s : line.steps) {
            // Directions stay within the twelve twelfths, 0 to 11.
            EXPECT_GE(s.direction, 0);
            EXPECT_LT(s.direction, 12);
            EXPECT_GE(s.distanceMetres, 0);
            EXPECT_GE(s.durationSeconds, 0);
            for (const MapPoint& p : s.points) {
                EXPECT_TRUE(RouteSearch::isValidPoint(mercator::coordinateForMapPoint(p)));
            }
        }
    }
}

TEST_F(MapSearchTest, ValuesOfTheWrongKindInARouteAnswerReadAsMissing) {
    struct Case {
        const char* what;
        const char* body;
        int code;
        size_t routes;  // with SearchNoError
        size_t steps;   // of the first route
    };
    // A route of one step, whose parts the cases below replace.
    const char* step = R"({"name":"鼓楼大街","distance":910.4,"duration":70,"maneuver":{"type":"depart",)"
                       R"("location":[120.1646,30.2477],"bearing_after":270},)"
                       R"("geometry":{"coordinates":[[120.1646,30.2477],[120.1556,30.2477]]}})";
    // route wraps the given legs in an otherwise valid answer with two way points and one route of
    // 910 m and 70 s.
    const auto route = [&](const std::string& legs) {
        return R"({"code":"Ok","waypoints":[{"location":[120.1646,30.2477],"name":"a"},)"
               R"({"location":[120.1651,30.2046],"name":"b"}],"routes":[{"distance":910,"duration":70,"legs":)" +
               legs + "}]}";
    };
    const std::string oneStep = route(std::string(R"([{"steps":[)") + step + "]}]");
    // The cases below hold pointers from c_str into these strings, so bodies must outlive cases
    // and must not be changed.
    const std::string bodies[] = {
        route("[1]"),
        route("5"),
        route(R"([{"steps":"left"}])"),
        route(std::string(R"([{"steps":[1,null,)") + step + "]}]"),
        R"({"code":"Ok","waypoints":[1,2],"routes":[{"legs":[]}]})",
        R"({"code":"Ok","waypoints":5,"routes":[{"legs":[]}]})",
        route(R"([{"steps":[{"maneuver":"left","name":["x"],"geometry":5}]}])"),
        route(R"([{"steps":[{"maneuver":{"location":"here","type":7,"modifier":{}}}]}])"),
        route(R"([{"steps":[{"geometry":{"coordinates":[[1],["a","b"],[500,500],[true,false],[120.1,30.2]]}}]}])"),
        route(R"([{"steps":[{"distance":"nan","duration":"inf","maneuver":{"bearing_after":"nan"}}]}])"),
        route(R"([{"steps":[{"distance":-5,"duration":1e300,"maneuver":{"bearing_after":-1e300}}]}])"),
        R"({"code":"Ok","routes":[1,"x",null]})",
        R"({"code":"Ok","routes":{"0":{}}})",
        R"({"code":5,"routes":[]})",
        R"([{"code":"Ok"}])",
        R"("Ok")",
        oneStep,
    };
    // Wrong kinds inside a route are dropped and the route is kept with what remains, so a good
    // step beside 1 and null still counts. Wrong kinds at the level of routes, of code or of the
    // whole body make the answer bad.
    const Case cases[] = {
        {"a leg that is a number", bodies[0].c_str(), SearchNoError, 1, 0},
        {"legs that are a number", bodies[1].c_str(), SearchNoError, 1, 0},
        {"steps that are text", bodies[2].c_str(), SearchNoError, 1, 0},
        {"steps of the wrong kind beside a good one", bodies[3].c_str(), SearchNoError, 1, 1},
        {"way points that are numbers", bodies[4].c_str(), SearchNoError, 1, 0},
        {"way points that are a number", bodies[5].c_str(), SearchNoError, 1, 0},
        {"a manoeuvre that is text", bodies[6].c_str(), SearchNoError, 1, 1},
        {"a manoeuvre of wrong kinds", bodies[7].c_str(), SearchNoError, 1, 1},
        {"coordinates of wrong kinds and out of the world", bodies[8].c_str(), SearchNoError, 1, 1},
        {"numbers that are not finite", bodies[9].c_str(), SearchNoError, 1, 1},
        {"numbers out of range", bodies[10].c_str(), SearchNoError, 1, 1},
        {"routes that are not objects", bodies[11].c_str(), SearchBadAnswer, 0, 0},
        {"routes that are an object", bodies[12].c_str(), SearchBadAnswer, 0, 0},
        {"a code that is a number", bodies[13].c_str(), SearchBadAnswer, 0, 0},
        {"an array at the top", bodies[14].c_str(), SearchBadAnswer, 0, 0},
        {"text at the top", bodies[15].c_str(), SearchBadAnswer, 0, 0},
        {"the route whole", bodies[16].c_str(), SearchNoError, 1, 1},
    };
    const std::string path = "/map/osrm/route/v1/driving/120.164600,30.247700;120.165100,30.204600";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        heard = Heard();
        server.answer("GET", path, devserver::Answer::json(c.body));
        ASSERT_TRUE(search.drivingSearch({{kCentre, "起"}, {kOldTown, "渠江古镇"}, {}}));
        ASSERT_TRUE(answered());
        ASSERT_EQ(heard.errors, (std::vector<int>{c.code}));
        EXPECT_FALSE(search.isSearching());
        if (c.code != SearchNoError) {
            EXPECT_FALSE(heard.result.has_value());
            continue;
        }
        ASSERT_TRUE(heard.result);
        expectSaneRoutes(*heard.result);
        ASSERT_EQ(heard.result->routes.size(), c.routes);
        const RouteLine& line = heard.result->routes[0];
        EXPECT_EQ(line.steps.size(), c.steps);
        // Ends that cannot be read are the searched points.
        EXPECT_TRUE(RouteSearch::isValidPoint(line.starting.location));
        // The terminal's title comes from the search option, not from the name "b" that the answer
        // gives its last way point.
        EXPECT_EQ(line.terminal.title, "渠江古镇");
    }
    // The step that the hostile cases keep reads whole.
    server.answer("GET", path, devserver::Answer::json(bodies[3]));
    heard = Heard();
    ASSERT_TRUE(search.drivingSearch({{kCentre, "起"}, {kOldTown, "渠江古镇"}, {}}));
    ASSERT_TRUE(answered());
    ASSERT_TRUE(heard.result);
    const RouteStep& kept = heard.result->routes.at(0).steps.at(0);
    EXPECT_EQ(kept.entrance.title, "鼓楼大街");
    // 910.4 m in the answer reads as 910 whole metres.
    EXPECT_EQ(kept.distanceMetres, 910);
    // A bearing_after of 270 gives direction 270 / 30 = 9.
    EXPECT_EQ(kept.direction, 9);
    EXPECT_EQ(kept.points.size(), 2u);
}

TEST_F(MapSearchTest, ValuesOfTheWrongKindInATransitAnswerReadAsMissing) {
    struct Case {
        const char* what;
        std::string body;
        int code;
        size_t steps;  // of the first route, with SearchNoError
    };
    // A complete bus leg that the cases below embed beside values of the wrong kind.
    const std::string leg = R"({"mode":"BUS","route":"2路","from":{"name":"火车站","lat":30.28,"lon":120.17},)"
                            R"("to":{"name":"渠江古镇","lat":30.20,"lon":120.16},"distance":9000,"duration":1200,)"
                            R"("intermediateStops":[{},{}],"legGeometry":{"points":"_p~iF~ps|U_ulLnnqC"}})";
    // plan wraps the given itineraries in a body whose two ends are valid.
    const auto plan = [](const std::string& itineraries) {
        return R"({"plan":{"from":{"name":"火车站","lat":30.28,"lon":120.17},"to":{"name":"x","lat":30.2,"lon":120.16},)"
               R"("itineraries":)" + itineraries + "}}";
    };
    // Itineraries given as text read as none found and still come with a result. Itineraries of
    // numbers, a plan or error given as text, and an array at the top are bad answers with no
    // result.
    const Case cases[] = {
        {"legs that are a number", plan(R"([{"duration":60,"legs":5}])"), SearchNoError, 0},
        {"a leg that is a number", plan(R"([{"legs":[1]}])"), SearchNoError, 0},
        {"legs of the wrong kind beside a good one", plan("[{\"legs\":[1,\"x\"," + leg + "]}]"), SearchNoError, 1},
        {"parts of a leg of the wrong kind",
         plan(R"([{"legs":[{"from":3,"to":[1],"legGeometry":"x","intermediateStops":5,"mode":7,"distance":"far"}]}])"),
         SearchNoError, 1},
        {"a geometry out of the world", plan(R"([{"legs":[{"legGeometry":{"points":"_gjaR?~zfjL_ol{U"}}]}])"), SearchNoError, 1},
        {"ends of the wrong kind", R"({"plan":{"from":"a","to":5,"itineraries":[{"legs":[]}]}})", SearchNoError, 0},
        {"itineraries that are numbers", plan("[1,2]"), SearchBadAnswer, 0},
        {"itineraries that are text", plan(R"("none")"), SearchResultNotFound, 0},
        {"a plan that is text", R"({"plan":"x"})", SearchBadAnswer, 0},
        {"an error that is text", R"({"error":"x"})", SearchBadAnswer, 0},
        {"an array at the top", "[1]", SearchBadAnswer, 0},
        {"the plan whole", plan("[{\"legs\":[" + leg + "]}]"), SearchNoError, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        heard = Heard();
        server.answer("GET", "/map/otp/plan", devserver::Answer::json(c.body));
        ASSERT_TRUE(search.transitSearch({"岚渠市", {kCentre, "起"}, {kOldTown, "渠江古镇"}}));
        ASSERT_TRUE(answered());
        ASSERT_EQ(heard.errors, (std::vector<int>{c.code}));
        // Only a bad answer comes without a result; a not-found answer still carries one, which is
        // checked too.
        if (c.code == SearchBadAnswer) {
            EXPECT_FALSE(heard.result.has_value());
            continue;
        }
        ASSERT_TRUE(heard.result);
        expectSaneRoutes(*heard.result);
        if (c.code != SearchNoError) continue;
        ASSERT_EQ(heard.result->routes.size(), 1u);
        EXPECT_EQ(heard.result->routes[0].steps.size(), c.steps);
        EXPECT_EQ(heard.result->routes[0].terminal.title, "渠江古镇");
    }
}

TEST_F(MapSearchTest, ValuesOfTheWrongKindInAPlaceAnswerReadAsMissing) {
    struct Case {
        const char* what;
        const char* body;
        int code;
        std::vector<QString> names;  // with SearchNoError
    };
    // Entries that are not objects are skipped, while a latitude written as text ("30.25") is
    // still read. A name that is a number falls back to the part of display_name before the comma.
    // A latitude of 300, an array or "nan" drops the place.
    const Case cases[] = {
        {"places that are not objects", R"([1,"x",null,[],{"name":"渠湖","lat":"30.25","lon":120.15}])", SearchNoError,
         {"渠湖"}},
        {"a name and an address of the wrong kind",
         R"([{"name":5,"display_name":"渠湖, 岚渠市","lat":30.25,"lon":120.15,"address":"渠湖路"},)"
         R"({"name":"望渠塔","display_name":{"a":1},"lat":30.25,"lon":120.15}])",
         SearchNoError, {"渠湖", "望渠塔"}},
        {"a point out of the world or of the wrong kind",
         R"([{"name":"a","lat":300,"lon":120},{"name":"b","lat":[30],"lon":120},{"name":"c","lat":"nan","lon":1},)"
         R"({"name":"d","lat":30.25,"lon":120.15}])",
         SearchNoError, {"d"}},
        {"an object at the top", R"({"0":{"name":"a","lat":30,"lon":120}})", SearchBadAnswer, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        heard = Heard();
        server.answer("GET", "/map/nominatim/search", devserver::Answer::json(c.body));
        ASSERT_TRUE(places.poiSearchNearBy({"渠湖", kLakeHotel, 1500, 0, 10}));
        ASSERT_TRUE(answered());
        ASSERT_EQ(heard.errors, (std::vector<int>{c.code}));
        if (c.code != SearchNoError) continue;
        ASSERT_TRUE(heard.pois);
        std::vector<QString> names;
        for (const PoiInfo& p : heard.pois->pois) {
            names.push_back(p.name);
            EXPECT_TRUE(RouteSearch::isValidPoint(p.location));
        }
        EXPECT_EQ(names, c.names);
    }

    // An address that cannot be read still succeeds, with an empty city, and a latitude written as
    // text is read; a point that cannot be read, or an array body, is a bad answer.
    const Case reverse[] = {
        {"an address that is text", R"({"lat":30.2477,"lon":120.1646,"display_name":"x","address":"鼓楼大街"})",
         SearchNoError, {}},
        {"parts of the address of the wrong kind",
         R"({"lat":"30.2477","lon":120.1646,"address":{"city":["岚渠市"],"road":5,"state":null}})", SearchNoError, {}},
        {"a point of the wrong kind", R"({"lat":{},"lon":120.1646})", SearchBadAnswer, {}},
        {"an array at the top", R"([{"lat":30,"lon":120}])", SearchBadAnswer, {}},
    };
    for (const Case& c : reverse) {
        SCOPED_TRACE(c.what);
        heard = Heard();
        server.answer("GET", "/map/nominatim/reverse", devserver::Answer::json(c.body));
        ASSERT_TRUE(geocoder.reverseGeoCode({kCentre}));
        ASSERT_TRUE(answered());
        ASSERT_EQ(heard.errors, (std::vector<int>{c.code}));
        if (c.code != SearchNoError) continue;
        ASSERT_TRUE(heard.address);
        EXPECT_TRUE(heard.address->addressDetail.city.isEmpty());
        EXPECT_NEAR(heard.address->location.latitude, 30.2477, 1e-9);
    }
}

TEST_F(MapSearchTest, ReverseGeocodingGivesTheAddressAndItsCity) {
    ASSERT_TRUE(geocoder.reverseGeoCode({kCentre}));
    ASSERT_TRUE(answered());
    ASSERT_TRUE(heard.address);
    EXPECT_EQ(heard.errors, (std::vector<int>{SearchNoError}));
    EXPECT_EQ(heard.address->addressDetail.city, "岚渠市");
    EXPECT_EQ(heard.address->addressDetail.district, "东城区");
    EXPECT_EQ(heard.address->addressDetail.streetName, "鼓楼大街");
    EXPECT_TRUE(heard.address->address.endsWith("岚渠市, 中国"));

    // Far from the city there is no address, and so no city.
    heard = Heard();
    // Far from the demo city the answer is not found, yet a result with an empty city is still
    // delivered.
    ASSERT_TRUE(geocoder.reverseGeoCode({{39.91, 116.40}}));
    ASSERT_TRUE(answered());
    EXPECT_EQ(heard.errors, (std::vector<int>{SearchResultNotFound}));
    ASSERT_TRUE(heard.address);
    EXPECT_TRUE(heard.address->addressDetail.city.isEmpty());
}

TEST_F(MapSearchTest, NearbyPlacesComeAPageAtATime) {
    // Page 0 with a page size of 2, within 1500 m of the lake hotel.
    ASSERT_TRUE(places.poiSearchNearBy({"酒店", kLakeHotel, 1500, 0, 2}));
    ASSERT_TRUE(answered());
    ASSERT_TRUE(heard.pois);
    EXPECT_EQ(heard.pois->pois.size(), 2u);
    for (const PoiInfo& p : heard.pois->pois) {
        EXPECT_LT(mercator::metersBetweenCoordinates(p.location, kLakeHotel), 2200);
        EXPECT_EQ(p.city, "岚渠市");
        EXPECT_FALSE(p.uid.isEmpty());
    }
    const devserver::Request request = server.requestsTo("/map/nominatim/search").back();  // a copy: the list is a temporary
    // The request asks for a bounded search, with limit equal to the page size and the keyword as
    // q.
    EXPECT_EQ(request.queryValue("bounded"), "1");
    EXPECT_EQ(request.queryValue("limit"), "2");
    EXPECT_EQ(request.queryValue("q"), "酒店");
    heard = Heard();
    // A keyword that matches nothing answers not found.
    ASSERT_TRUE(places.poiSearchNearBy({"没有这种地方", kLakeHotel, 1500, 0, 10}));
    ASSERT_TRUE(answered());
    EXPECT_EQ(heard.errors, (std::vector<int>{SearchResultNotFound}));
}

TEST_F(MapSearchTest, NavigationGoesToTheAppWhenInstalledElseToTheWebPage) {
    const NaviPara app{{kCentre, "我的位置"}, {kLakeHotel, "渠湖国际大酒店"}, "lanqumapsdk://mapsdk.example", NaviType::App};
    EXPECT_EQ(MapNavigation::navigationAppURL(), "lanqumap://");
    // canOpenURL stays false until the scheme lanqumap is registered as installed.
    EXPECT_FALSE(urls::canOpenURL(MapNavigation::navigationAppURL()));
    urls::setInstalledAppSchemes({"lanqumap"});
    EXPECT_TRUE(urls::canOpenURL(MapNavigation::navigationAppURL()));
    ASSERT_TRUE(MapNavigation::openMapNavigation(app));
    NaviPara web = app;
    web.naviType = NaviType::Web;
    // urls::opened records both URLs in the order they were opened: the app one, then the web one.
    ASSERT_TRUE(MapNavigation::openMapNavigation(web));
    ASSERT_EQ(urls::opened().size(), 2);
    const QUrl appUrl(urls::opened()[0]), webUrl(urls::opened()[1]);
    EXPECT_EQ(appUrl.scheme(), "lanqumap");
    EXPECT_EQ(webUrl.toString(QUrl::RemoveQuery), QString::fromStdString(server.origin()) + "/map/navi");
    for (const QUrl& u : {appUrl, webUrl}) {
        const QUrlQuery q(u);
        // Here coordinates are latitude,longitude with six decimals, the reverse of the order in
        // the route path.
        EXPECT_EQ(q.queryItemValue("origin"), "30.247700,120.164600");
        EXPECT_EQ(q.queryItemValue("destination"), "30.257210,120.156030");
        EXPECT_EQ(q.queryItemValue("destination_name", QUrl::FullyDecoded), "渠湖国际大酒店");
        EXPECT_EQ(q.queryItemValue("src", QUrl::FullyDecoded), "lanqumapsdk://mapsdk.example");
    }
    // The web page answers with the route.
    httplib::Client c("127.0.0.1", server.port());
    // The opened web URL without the server origin is the path and query for the local client.
    auto page = c.Get(urls::opened()[1].mid(QString::fromStdString(server.origin()).size()).toStdString());
    ASSERT_TRUE(page);
    EXPECT_EQ(page->status, 200);
    // The page carries the same driving instruction as the route search gives.
    EXPECT_NE(page->body.find("右转，沿湖滨路向北行驶1.2公里"), std::string::npos);
}

TEST(RouteText, ComposedInstructionsAndDistances) {
    struct Case {
        QString type, modifier, road;
        double bearing;
        int metres;
        bool walking;
        QString text;
    };
    // An instruction is built from the modifier's phrase, the road (无名道路 when empty), a compass
    // heading from the bearing, the verb for walking or driving, and the distance: 84 becomes 80
    // m, 1234 becomes 1.2 km and 995 becomes 1.0 km. An arrival ignores everything else.
    const Case cases[] = {
        {"depart", "", "湖滨路", 90, 200, false, "沿湖滨路向东行驶200米"},
        {"turn", "left", "庆春路", 0, 1234, false, "左转，沿庆春路向北行驶1.2公里"},
        {"turn", "slight right", "", 225, 84, true, "向右前方行驶，沿无名道路向西南步行80米"},
        {"new name", "straight", "北山路", 300, 995, false, "直行，沿北山路向西北行驶1.0公里"},
        {"arrive", "", "湖滨路", 0, 0, false, "到达终点"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(routetext::maneuverInstruction(c.type, c.modifier, c.road, c.bearing, c.metres, c.walking), c.text);
    }
    // Bearings fall into thirty-degree sectors, rounded rather than cut off: 359 goes to 0, not
    // 11, 120 goes to 4 and -30 goes to 11.
    EXPECT_EQ(routetext::twelfths(359), 0);
    EXPECT_EQ(routetext::twelfths(120), 4);
    EXPECT_EQ(routetext::twelfths(-30), 11);
    // A stop count of -1 leaves the count out, and a WALK leg gives only the distance and where it
    // ends.
    EXPECT_EQ(routetext::transitInstruction("BUS", "K2", "", "湖滨路站", "鼓楼站", 900, -1, false), "在湖滨路站乘坐K2，到达鼓楼站");
    EXPECT_EQ(routetext::transitInstruction("WALK", "", "", "", "鼓楼站", 430, -1, false), "步行430米到达鼓楼站");
}

TEST(EncodedPolyline, DecodesTheFormatsExampleAndRejectsBrokenText) {
    // The example of the format's description.
    const auto points = decodePolyline("_p~iF~ps|U_ulLnnqC_mqNvxq`@");
    ASSERT_EQ(points.size(), 3u);
    EXPECT_NEAR(points[0].latitude, 38.5, 1e-9);
    EXPECT_NEAR(points[0].longitude, -120.2, 1e-9);
    EXPECT_NEAR(points[2].latitude, 43.252, 1e-9);
    EXPECT_NEAR(points[2].longitude, -126.453, 1e-9);
    // A cut-off beginning of the valid text gives an empty list, as does empty text.
    EXPECT_TRUE(decodePolyline("_p~iF~ps|U_ulL").empty());
    EXPECT_TRUE(decodePolyline("").empty());
    // The devserver's encoder turns the three points back into the same text, so test data and
    // decoder agree.
    EXPECT_EQ(devserver::map::encodePolyline({{38.5, -120.2}, {40.7, -120.95}, {43.252, -126.453}}), "_p~iF~ps|U_ulLnnqC_mqNvxq`@");
}
