// The map screens' geometry: the zoom-level helpers, the distance ordering, mean centre and
// automatic level over route points and stored records, the annotation models and the location
// helpers.
#include "devserver/MapService.h"
#include "platform/map/CoordinateConverter.h"
#include "src/map/HotelAnnotation.h"
#include "src/map/HotspotAll+Addons.h"
#include "src/map/LocationService.h"
#include "src/map/MapPointRules.h"
#include "src/map/MapView+ZoomLevel.h"
#include "src/map/RouteAnnotation+Addons.h"
#include "tests/support/NetFixture.h"

#include <cmath>
#include <numbers>

namespace {

constexpr double kPi = std::numbers::pi;

// Builds a route annotation at the given coordinate, so lists of points can be written inline in
// the tests.
std::shared_ptr<RouteAnnotation> point(double lat, double lng, const QString& title = {}) {
    auto a = std::make_shared<RouteAnnotation>();
    a->setCoordinate({lat, lng});
    a->setTitle(title);
    return a;
}

// A point `metres` north of `c` on the platform's sphere.
pf::LocationCoordinate2D north(pf::LocationCoordinate2D c, double metres) {
    // One degree of latitude on a sphere of radius 6378137 m is about 111319.49 m, so 100 m north
    // adds about 0.000898 degrees.
    return {c.latitude + metres / (6378137.0 * kPi / 180.0), c.longitude};
}

// The reference position that distances, ordering and automatic levels are measured from.
const pf::LocationCoordinate2D kLanqu{30.25, 120.16};

}  // namespace

// The pixel grid is 2^29 wide, centred on 268435456 (2^28), with 85445659.447 (2^28/π) pixels per
// radian. So longitude 90 maps to 2^28 + 2^27 = 402653184, and ±180 map to the two edges. NaN in y
// marks the cases where latitude is not checked.
TEST(ZoomLevel, PixelSpaceConversionsMatchTheGridsConstants) {
    pf::MapView map;
    struct Case {
        double degrees;
        double x;  // pixel x of the longitude
        double y;  // pixel y of the latitude (when it is one)
    };
    const Case cases[] = {
        {0, 268435456, 268435456},
        {180, 536870912, std::nan("")},
        {-180, 0, std::nan("")},
        {90, 402653184, std::nan("")},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(longitudeToPixelSpaceX(map, c.degrees), c.x) << c.degrees;
        if (!std::isnan(c.y)) {
            EXPECT_EQ(latitudeToPixelSpaceY(map, c.degrees), c.y) << c.degrees;
        }
    }
    // 120.16 degrees becomes 2^28 plus the radians times 2^28/π, rounded to a whole pixel.
    EXPECT_EQ(longitudeToPixelSpaceX(map, 120.16), std::round(268435456 + 85445659.44705395 * 120.16 * kPi / 180));
    // North is up: larger latitudes have smaller y; the grid rounds to whole pixels.
    const double y = latitudeToPixelSpaceY(map, 30.25);
    EXPECT_EQ(y, std::round(y));
    EXPECT_LT(y, 268435456);
    // The single-precision logarithm stays within a few pixels of the double one.
    const double exact = 268435456 - 85445659.44705395 * std::atanh(std::sin(30.25 * kPi / 180));
    EXPECT_NEAR(y, exact, 8);
    // Back to degrees: within a pixel's worth.
    EXPECT_NEAR(pixelSpaceXToLongitude(map, longitudeToPixelSpaceX(map, 120.16)), 120.16, 1e-6);
    EXPECT_NEAR(pixelSpaceYToLatitude(map, y), 30.25, 1e-5);
    // 268435456.4 rounds to 2^28, the centre, which is longitude 0.
    EXPECT_EQ(pixelSpaceXToLongitude(map, 268435456.4), 0);  // the pixel is rounded first
}

// At level z a view pixel covers 2^(20−z) grid pixels. At level 14 that is 64, so the longitude
// span is 320 × 64 × 180/2^28 degrees.
TEST(ZoomLevel, TheSpanAtZoom20IsTheViewsSizeInPixels) {
    pf::MapView map(pf::Rect{0, 0, 320, 568});
    const double degreesPerPixel = 180.0 / kPi / 85445659.44705395;
    for (unsigned z : {20u, 19u, 14u}) {
        SCOPED_TRACE(z);
        const pf::CoordinateSpan span = coordinateSpanWithMapView(map, &map, kLanqu, z);
        EXPECT_NEAR(span.longitudeDelta, 320 * std::exp2(20 - z) * degreesPerPixel, 1e-12);
        // Latitude degrees per pixel shrink by cos(latitude) here.
        EXPECT_NEAR(span.latitudeDelta, 568 * std::exp2(20 - z) * degreesPerPixel * std::cos(30.25 * kPi / 180), 1e-7);
    }
    // No view: no span. Levels past 20 count as negative exponents.
    EXPECT_EQ(coordinateSpanWithMapView(map, nullptr, kLanqu, 14), (pf::CoordinateSpan{0, 0}));
    // Level 21 gives exponent −1, which halves the level-20 span.
    EXPECT_NEAR(coordinateSpanWithMapView(map, &map, kLanqu, 21).longitudeDelta,
                coordinateSpanWithMapView(map, &map, kLanqu, 20).longitudeDelta / 2, 1e-9);
}

// Although each call asks for animation, the check at the end finds no animation in flight.
TEST(ZoomLevel, CentringSetsTheRegionOfTheLevelCappedAt28AndNeverAnimates) {
    pf::MapView map(pf::Rect{0, 0, 320, 568});
    for (unsigned z : {5u, 12u, 14u, 18u}) {
        setCenterCoordinate(map, kLanqu, z, true);
        EXPECT_EQ(map.zoomLevel(), z);
        EXPECT_NEAR(map.centerCoordinate().latitude, 30.25, 1e-6);
        EXPECT_NEAR(map.centerCoordinate().longitude, 120.16, 1e-6);
    }
    // 30 is 28, and the map view keeps within its deepest level.
    pf::MapView other(pf::Rect{0, 0, 320, 568});
    // A request for level 30 must give the same region as level 28 set directly on a second view.
    setCenterCoordinate(map, kLanqu, 30, true);
    setCenterCoordinate(other, kLanqu, 28, false);
    EXPECT_EQ(map.region(), other.region());
    EXPECT_EQ(map.zoomLevel(), map.maxZoomLevel());
    EXPECT_EQ(pf::View::animationsInFlight(), 0);
}

// The second argument, 99, comes back for distances too small for the first level (0 and 42.3 m at
// scale 2). Otherwise a screen scale one higher lowers the level by one: 100 m gives 18, 17 and 16
// at scales 1, 2 and 3.
TEST(MapPoints, AutomaticLevelsByMeanDistance) {
    struct Case {
        double metres;
        double scale;
        unsigned level;
    };
    const Case cases[] = {
        {0, 2, 99},         {42.3, 2, 99},       {42.5, 2, 18},       {84.7, 2, 18},     {84.8, 2, 13},
        {84.9, 2, 17},      {100, 2, 17},        {100, 1, 18},        {100, 3, 16},      {5557452.9, 2, 1},
        {5557452.9, 3, 0},  {11114905.6, 2, 13}, {15000000, 2, 13},   {22229811.2, 2, 13}, {30000000, 2, 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(mappoints::levelForMeanDistance(c.metres, 99, c.scale), c.level) << c.metres << " at scale " << c.scale;
    }
}

// (0, 0) is refused while a zero on only one axis is accepted. The cases place the longitude bound
// between 180.7 and 181.2 and the latitude bound between 90.9 and 91.1 in magnitude.
TEST(MapPoints, WhichPointsCount) {
    struct Case {
        pf::LocationCoordinate2D c;
        bool valid;
    };
    for (Case c : {Case{{0, 0}, false}, Case{{0, 5}, true}, Case{{5, 0}, true}, Case{{30, 180.7}, true},
                   Case{{30, 181.2}, false}, Case{{90.9, 10}, true}, Case{{-91.1, 10}, false}}) {
        EXPECT_EQ(mappoints::isValid(c.c), c.valid) << c.c.latitude << "," << c.c.longitude;
    }
}

TEST(RouteAnnotationAddons, OrderCentreAndLevel) {
    // Nothing to go by: level 13, centre (0, 0).
    EXPECT_EQ(getAutoMapLevel(RouteAnnotationList{}, kLanqu), 13u);
    EXPECT_EQ(getCenterCoordinateOfHotspots(RouteAnnotationList{}), (pf::LocationCoordinate2D{0, 0}));

    // Points at (0, 0) take no part, but are still ordered and measured.
    const RouteAnnotationList zeros{point(0, 0, "a"), point(0, 0, "b")};
    EXPECT_EQ(getCenterCoordinateOfHotspots(zeros), (pf::LocationCoordinate2D{0, 0}));
    EXPECT_EQ(getAutoMapLevel(zeros, kLanqu), 17u);
    // The points at (0, 0) still get a distance of more than 10,000 km from the reference.
    EXPECT_TRUE(zeros[0]->distance.isNumber());
    EXPECT_GT(zeros[0]->distance.toDouble(), 1e7);

    // One point where we are: 17; two points 100 m away: 17 on a scale-2 screen.
    EXPECT_EQ(getAutoMapLevel({point(kLanqu.latitude, kLanqu.longitude)}, kLanqu), 17u);
    const auto p = north(kLanqu, 100);
    EXPECT_EQ(getAutoMapLevel({point(p.latitude, p.longitude), point(p.latitude, p.longitude)}, kLanqu), 17u);

    // The order: nearest first, each with its distance; the centre is the mean of the valid points.
    const auto far = north(kLanqu, 900), near = north(kLanqu, 300);
    const RouteAnnotationList list{point(far.latitude, far.longitude, "far"), point(0, 0, "zero"),
                                   point(near.latitude, near.longitude, "near")};
    // The point at (0, 0) sorts last because its stored distance is the largest, not because it is
    // invalid.
    const auto sorted = sortHotspots(list, kLanqu);
    ASSERT_EQ(sorted.size(), 3u);
    EXPECT_EQ(sorted[0]->title(), "near");
    EXPECT_EQ(sorted[1]->title(), "far");
    EXPECT_EQ(sorted[2]->title(), "zero");
    EXPECT_NEAR(sorted[0]->distance.toDouble(), 300, 0.01);
    EXPECT_NEAR(sorted[1]->distance.toDouble(), 900, 0.01);
    // The (0, 0) point is left out of the mean, so the centre is halfway between far and near.
    const auto centre = getCenterCoordinateOfHotspots(list);
    EXPECT_NEAR(centre.latitude, (far.latitude + near.latitude) / 2, 1e-12);
    // Both points share the reference longitude, so their mean equals it exactly.
    EXPECT_EQ(centre.longitude, kLanqu.longitude);
    // Mean distance 600 m: 42.4 × 2^3 < 600 < 42.4 × 2^4, level 15.
    EXPECT_EQ(getAutoMapLevel(list, kLanqu), 15u);
}

using HotspotAllAddons = NetFixture;  // records live in the app's store

// Records carry lat and lng as strings in their values and must give the same ordering, centre and
// level as route points. A single record at the reference gives 18 here, where a route point gives
// 17.
TEST_F(HotspotAllAddons, RecordsTakePartThroughTheirLatAndLng) {
    auto record = [](const char* lat, const char* lng) {
        auto r = HotspotAll::init();
        r->setValue("lat", pf::Value(QString::fromLatin1(lat)));
        r->setValue("lng", pf::Value(QString::fromLatin1(lng)));
        return r;
    };
    EXPECT_EQ(getAutoMapLevel(HotspotAllList{}, kLanqu), 13u);
    EXPECT_EQ(getAutoMapLevel(HotspotAllList{record("30.25", "120.16")}, kLanqu), 18u);  // the closest: 18
    EXPECT_EQ(getAutoMapLevel(HotspotAllList{record("0", "0")}, kLanqu), 18u);
    const HotspotAllList list{record("30.26", "120.16"), record("30.251", "120.16")};
    const auto sorted = sortHotspots(list, kLanqu);
    EXPECT_EQ(sorted[0], list[1]);
    // Sorting writes each record's distance into its "distance" value. 0.001 degrees of latitude
    // is about 111.3 m.
    EXPECT_NEAR(list[1]->value("distance").toDouble(), 111.3, 0.1);
    const auto centre = getCenterCoordinateOfHotspots(list);
    // 30.2555 is the mean of 30.26 and 30.251.
    EXPECT_NEAR(centre.latitude, 30.2555, 1e-12);
}

TEST(MapModels, HotelAnnotationTakesItsValues) {
    // The arguments are title, hotel id, latitude, longitude and hotspot type, in that order.
    auto a = HotelAnnotation::initWithTitle("岚渠鼓楼", pf::Value(int64_t{2021}), 30.24702, 120.16881, pf::Value(2));
    EXPECT_EQ(a->title(), "岚渠鼓楼");
    EXPECT_EQ(a->hotelId.toInt(), 2021);
    EXPECT_EQ(a->hotspotType.toInt(), 2);
    EXPECT_EQ(a->coordinate(), (pf::LocationCoordinate2D{30.24702, 120.16881}));
    EXPECT_TRUE(a->subtitle().isEmpty());
    EXPECT_EQ(a->tag, 0);
}

TEST(LocationHelpers, DistanceFormulaAndBatteryPolicy) {
    // A degree of latitude on the sphere of 12742008 m diameter.
    EXPECT_NEAR(LocationService::distanceBetweenOrderBy(30, 120, 31, 120), 12742008.0 / 2 * kPi / 180 / 1000, 1e-9);
    EXPECT_NEAR(LocationService::distanceBetweenOrderBy(30.25, 120.16, 30.25, 120.16), 0, 1e-3);  // rounding of the formula

    struct Case {
        double battery;
        double accuracy, filter;
    };
    using M = pf::LocationManager;
    // At 0.5 and above the manager gets navigation accuracy with a 5 m filter. At 0.49 and 0.2 it
    // gets best accuracy with 10 m. At 0.1 and 0 it gets ten-metre accuracy with 50 m. A level of
    // −1 gets best accuracy and no filter.
    const Case cases[] = {
        {1.0, M::accuracyBestForNavigation, 5}, {0.5, M::accuracyBestForNavigation, 5}, {0.49, M::accuracyBest, 10},
        {0.2, M::accuracyBest, 10},             {0.1, M::accuracyNearestTenMeters, 50}, {0, M::accuracyNearestTenMeters, 50},
        {-1, M::accuracyBest, M::distanceFilterNone},
    };
    for (const Case& c : cases) {
        M manager;
        LocationService::applyBatteryPolicy(manager, c.battery);
        EXPECT_EQ(manager.desiredAccuracy(), c.accuracy) << c.battery;
        EXPECT_EQ(manager.distanceFilter(), c.filter) << c.battery;
    }
    pf::LocationManagerDelegate delegate;
    // The manager comes back with the given delegate but not yet updating.
    auto made = LocationService::getElecLocationManager(&delegate);
    EXPECT_EQ(made->delegate(), &delegate);
    EXPECT_FALSE(made->isUpdatingLocation());
}

namespace {

// Mounts the demo map service on the local server and points every conversion setting at it, so
// all three conversion calls answer locally.
class ConversionTest : public NetFixture {
protected:
    void SetUp() override {
        NetFixture::SetUp();
        ASSERT_TRUE(devserver::map::MapService::mount(server, LQ_SOURCE_DIR "/resources/demo"));
        configure({{"WebAPI", api()},
                   {"Web TempAPI", origin() + "/kavrent/temp/"},
                   {"Reachability Host", "127.0.0.1"},
                   {"Data File", "Net.sqlite"},
                   {"Coordinate Convert Server", origin() + "/map/convert"},
                   {"Mars Convert Server", origin() + "/map/mars/"}});
    }
};

}  // namespace

// Each conversion must land within 2e-6 degrees of the platform converter's own result for the
// same device coordinate.
TEST_F(ConversionTest, TheThreeConversionServicesGiveTheMapServicesCoordinate) {
    const pf::LocationCoordinate2D device{30.25, 120.16};
    const pf::LocationCoordinate2D expected = pf::CoordinateConverter::fromDevice(device);
    std::vector<pf::LocationCoordinate2D> got;
    auto keep = [&](pf::LocationCoordinate2D c) { got.push_back(c); };
    LocationService::fromFactToMapService(device, keep);
    LocationService::fromNewFactToMapService(device, "demo-key", keep);
    LocationService::fromFactToHuoXing(device, keep);
    ASSERT_TRUE(settle(3));
    ASSERT_EQ(got.size(), 3u);
    for (const auto& c : got) {
        EXPECT_NEAR(c.latitude, expected.latitude, 2e-6);
        EXPECT_NEAR(c.longitude, expected.longitude, 2e-6);
    }
    const auto& geoconv = server.requestsTo("/kavrent/temp/geoconv/v1/");
    ASSERT_EQ(geoconv.size(), 1u);
    // The point is sent twice, as longitude,latitude with six decimals, and the key passed in
    // becomes "ak".
    EXPECT_EQ(geoconv[0].formValue("coords"), "120.160000,30.250000;120.160000,30.250000");
    EXPECT_EQ(geoconv[0].formValue("ak"), "demo-key");
    EXPECT_EQ(server.requestsTo("/map/convert/ag/coord/convert")[0].queryValue("from"), "0");
}

TEST_F(ConversionTest, AConversionThatFailsCallsNothing) {
    // A non-numeric Lat and an error answer must each end without calling the completion.
    server.answer("POST", "/map/mars/transgps.aspx", devserver::Answer::json(R"({"Lat":"x"})"));
    server.answer("POST", "/map/convert/ag/coord/convert", devserver::Answer::json(R"({"error":1})"));
    int calls = 0;
    LocationService::fromFactToHuoXing({30.25, 120.16}, [&](pf::LocationCoordinate2D) { ++calls; });
    LocationService::fromFactToMapService({30.25, 120.16}, [&](pf::LocationCoordinate2D) { ++calls; });
    // An empty completion must be accepted, with nothing called when the answer arrives.
    LocationService::fromFactToMapService({30.25, 120.16}, {});  // no completion: nothing to call
    ASSERT_TRUE(settle(3));
    EXPECT_EQ(calls, 0);
}
