// The map kit's conversion of device coordinates into the map service's system.
#include "platform/map/CoordinateConverter.h"
#include "tests/support/Fixture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

using namespace pf;

namespace {

// Metres between two nearby points (equirectangular; plenty for a few hundred metres).
double metresBetween(LocationCoordinate2D a, LocationCoordinate2D b) {
    // Mean Earth radius in metres.
    constexpr double earthRadius = 6371000.0;
    const double rad = std::numbers::pi / 180.0;
    // Degrees of longitude shrink by the cosine of the mean latitude: at 30.25° one degree east
    // spans about 0.864 of a degree at the equator.
    const double dx = (b.longitude - a.longitude) * rad * std::cos((a.latitude + b.latitude) / 2 * rad);
    const double dy = (b.latitude - a.latitude) * rad;
    return earthRadius * std::hypot(dx, dy);
}

using CoordinateConverterTest = lqtest::Fixture;

TEST_F(CoordinateConverterTest, PointsInChinaMoveByAFewHundredMetres) {
    struct Case {
        const char* place;
        LocationCoordinate2D device;
    };
    const Case cases[] = {
        {"Lanqu centre", {30.25, 120.16}},
        {"north-east", {45.75, 126.65}},
        {"north", {39.915, 116.404}},
        {"south", {23.13, 113.26}},
        {"south-west", {25.04, 102.71}},
        {"far west", {43.8, 87.6}},
    };
    // Each place must lie inside the converter's region, and its shift is only bounded between 50
    // and 1000 metres, not pinned to an exact value.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.place);
        ASSERT_TRUE(CoordinateConverter::isInMainlandChina(c.device));
        const LocationCoordinate2D map = CoordinateConverter::fromDevice(c.device);
        const double moved = metresBetween(c.device, map);
        EXPECT_GT(moved, 50.0);
        EXPECT_LT(moved, 1000.0);
    }
}

TEST_F(CoordinateConverterTest, LanquCentreMovesEastAndSouth) {
    const LocationCoordinate2D device{30.25, 120.16};
    const LocationCoordinate2D map = CoordinateConverter::fromDevice(device);
    // The bounds fix the direction of the shift: longitude grows by 0.003 to 0.006 degrees (east)
    // and latitude falls by 0.001 to 0.004 (south).
    EXPECT_GT(map.longitude - device.longitude, 0.003);
    EXPECT_LT(map.longitude - device.longitude, 0.006);
    EXPECT_LT(map.latitude - device.latitude, -0.001);
    EXPECT_GT(map.latitude - device.latitude, -0.004);
    EXPECT_NEAR(metresBetween(device, map), 500, 150);
}

TEST_F(CoordinateConverterTest, PublishedSamplePair) {
    // A sample pair that accompanies the published formula.
    const LocationCoordinate2D map = CoordinateConverter::fromDevice({39.915, 116.404});
    // A tolerance of 1e-9 degrees is about a tenth of a millimetre, so the formula is pinned, not
    // just the rough size of the shift.
    EXPECT_NEAR(map.latitude, 39.91640428150164, 1e-9);
    EXPECT_NEAR(map.longitude, 116.41024449916938, 1e-9);
}

TEST_F(CoordinateConverterTest, PointsOutsideChinaPassUnchanged) {
    const LocationCoordinate2D outside[] = {
        {51.5074, -0.1278},   // London
        {40.7128, -74.006},   // New York
        {-33.8688, 151.2093}, // Sydney
        {35.6762, 139.6503},  // Tokyo
        {0.0, 0.0},
    };
    // Outside the region the converter must return exactly the coordinate it was given, the origin
    // 0, 0 included.
    for (const LocationCoordinate2D c : outside) {
        SCOPED_TRACE(testing::Message() << c.latitude << ", " << c.longitude);
        EXPECT_FALSE(CoordinateConverter::isInMainlandChina(c));
        EXPECT_EQ(CoordinateConverter::fromDevice(c), c);
    }
}

TEST_F(CoordinateConverterTest, NearbyPointsMoveAlike) {
    // The offset is smooth: two device points 100 m apart stay about 100 m apart on the map.
    const LocationCoordinate2D a{30.25, 120.16}, b{30.25, 120.161};
    const double before = metresBetween(a, b);
    // The points start about 96 m apart (0.001° of longitude times cos 30.25°), and on the map
    // they must stay within 2 m of that.
    const double after = metresBetween(CoordinateConverter::fromDevice(a), CoordinateConverter::fromDevice(b));
    EXPECT_NEAR(after, before, 2.0);
}

}  // namespace
