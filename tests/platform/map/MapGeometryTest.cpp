// Web Mercator maths of the map kit: map points, tiles and viewports against known values.
#include "platform/map/MapGeometry.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace pf;

// Each case goes from coordinate to map point to tile, so both functions are checked together; the
// last two show that latitudes near or past the Mercator limit end in row 0.
TEST(MapGeometry, TilesOfKnownPlacesMatchTheXyzScheme) {
    struct Case {
        const char* place;
        LocationCoordinate2D coordinate;
        int zoom;
        int x, y;
    };
    // Values of the OpenStreetMap tile scheme.
    const Case cases[] = {
        {"null island", {0.0, 0.0}, 1, 1, 1},
        {"London", {51.5074, -0.1278}, 10, 511, 340},
        {"Sydney", {-33.8688, 151.2093}, 12, 3768, 2457},
        {"Lanqu z14", {30.25, 120.16}, 14, 13660, 6746},
        {"Lanqu z18", {30.25, 120.16}, 18, 218569, 107943},
        {"north-east corner", {85.0, 179.99}, 3, 7, 0},
        {"beyond the Mercator limit", {89.9, -180.0}, 4, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.place);
        // At zoom 14 a tile is 2^28 / 16384 units wide, so Lanqu's x of 223815517.98 falls in
        // column 13660 (13660.6 rounded down).
        const TileKey t = mercator::tileForMapPoint(mercator::mapPointForCoordinate(c.coordinate), c.zoom);
        EXPECT_EQ(t, (TileKey{c.zoom, c.x, c.y}));
        EXPECT_TRUE(t.isValid());
    }
}

TEST(MapGeometry, MapPointsRoundTripAndKnownValues) {
    const MapPoint lanqu = mercator::mapPointForCoordinate({30.25, 120.16});
    // The world is 2^28 units wide (worldSize / 32 equals 2^23 below), so x = (120.16 + 180) / 360
    // × 2^28 ≈ 223815517.98.
    EXPECT_NEAR(lanqu.x, 223815517.98, 0.01);
    EXPECT_NEAR(lanqu.y, 110534291.08, 0.01);
    // Latitude and longitude zero map exactly to the centre of the world square.
    EXPECT_EQ(mercator::mapPointForCoordinate({0, 0}), (MapPoint{MapPoint::worldSize / 2, MapPoint::worldSize / 2}));
    for (LocationCoordinate2D c : {LocationCoordinate2D{30.25, 120.16}, {-33.87, 151.21}, {0, 0}, {85, -179.9}}) {
        // Round trips hold to 1e-9 degrees, also at 85° and -179.9°, close to the edges of the
        // map.
        const LocationCoordinate2D back = mercator::coordinateForMapPoint(mercator::mapPointForCoordinate(c));
        EXPECT_NEAR(back.latitude, c.latitude, 1e-9);
        EXPECT_NEAR(back.longitude, c.longitude, 1e-9);
    }
}

TEST(MapGeometry, TileRectanglesAndAncestors) {
    const TileKey t{14, 13660, 6746};
    const MapRect r = mercator::mapRectForTile(t);
    // 2^14 = 16384 tiles per side at zoom 14, so a tile is worldSize / 16384 wide and starts at
    // its column times that width.
    EXPECT_EQ(r.width, MapPoint::worldSize / 16384);
    EXPECT_EQ(r.x, 13660 * r.width);
    // Each ancestor level halves x and y (13660 / 2 = 6830, 6746 / 2 = 3373); asking for more
    // levels than the zoom stops at the root tile.
    EXPECT_EQ(t.ancestor(1), (TileKey{13, 6830, 3373}));
    EXPECT_EQ(t.ancestor(14), (TileKey{0, 0, 0}));
    EXPECT_EQ(t.ancestor(20), (TileKey{0, 0, 0}));
    // Zoom 2 has four columns, 0 to 3, so a column of 4 or -1 is not a tile.
    EXPECT_FALSE((TileKey{2, 4, 0}).isValid());
    EXPECT_FALSE((TileKey{2, -1, 0}).isValid());
}

TEST(MapGeometry, TilesCoveringTakeEveryTileMetAndNoneBeyondAnEdge) {
    // At zoom 4 the world is 16 tiles across.
    const double tile = MapPoint::worldSize / 16;  // zoom 4
    struct Case {
        const char* what;
        MapRect rect;
        size_t count;
        TileKey first, last;
    };
    // The right and bottom edges do not count: a rectangle from 3t to 4t stays in one tile, while
    // one crossing a border by half a tile takes 2 × 2 = 4 tiles, listed from {3, 5} to {4, 6}.
    // The part outside the world is clipped away.
    const Case cases[] = {
        {"inside one tile", {tile * 3 + 1, tile * 5 + 1, tile / 2, tile / 2}, 1, {4, 3, 5}, {4, 3, 5}},
        {"ending on a border", {tile * 3, tile * 5, tile, tile}, 1, {4, 3, 5}, {4, 3, 5}},
        {"crossing a border", {tile * 3.5, tile * 5.5, tile, tile}, 4, {4, 3, 5}, {4, 4, 6}},
        {"hanging over the world's edge", {-tile, -tile, tile * 2, tile * 1.5}, 1, {4, 0, 0}, {4, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const auto tiles = mercator::tilesCovering(c.rect, 4);
        ASSERT_EQ(tiles.size(), c.count);
        EXPECT_EQ(tiles.front(), c.first);
        EXPECT_EQ(tiles.back(), c.last);
    }
    // A rectangle that starts beyond the right edge of the world covers no tile.
    EXPECT_TRUE(mercator::tilesCovering({MapPoint::worldSize + 1, 0, 10, 10}, 4).empty());
}

TEST(MapGeometry, ViewportsShowTwoToTheNinePlusZoomPointsPerWorld) {
    MapViewport v{mercator::mapPointForCoordinate({30.25, 120.16}), 14, {320, 568}};
    // Map units per screen point at zoom z are 2^(19 - z), so the world spans 2^28 / 2^(19 - z) =
    // 2^(9 + z) points.
    EXPECT_EQ(v.unitsPerPoint(), 32.0);                      // 2^(19 - 14)
    EXPECT_EQ(MapPoint::worldSize / v.unitsPerPoint(), std::exp2(9 + 14));
    // The centre lands in the middle of the 320 × 568 viewport.
    EXPECT_EQ(v.pointForMapPoint(v.center), (Point{160, 284}));
    const MapPoint corner = v.mapPointForPoint({0, 0});
    // The top-left corner lies half the viewport (160 by 284 points, times 32 units) up and left
    // of the centre.
    EXPECT_EQ(corner, (MapPoint{v.center.x - 160 * 32, v.center.y - 284 * 32}));
    EXPECT_EQ(v.visibleMapRect(), (MapRect{corner.x, corner.y, 320 * 32, 568 * 32}));
    // The two zoom conversions undo each other, fractional zooms included.
    EXPECT_NEAR(mercator::zoomLevelForMapUnitsPerPoint(mercator::mapUnitsPerPoint(12.3)), 12.3, 1e-12);
}

TEST(MapGeometry, DistancesAndBearings) {
    // One degree of latitude on the sphere of 6378137 m.
    EXPECT_NEAR(mercator::metersBetweenCoordinates({30, 120}, {31, 120}), 111319.49, 0.01);
    struct Case {
        LocationCoordinate2D to;
        double bearing;
    };
    const LocationCoordinate2D from{30.25, 120.16};
    for (const Case& c : {Case{{30.26, 120.16}, 0}, Case{{30.25, 120.17}, 90}, Case{{30.24, 120.16}, 180},
                          Case{{30.25, 120.15}, 270}}) {
        // Bearings are degrees clockwise from north: 0 north, 90 east, 180 south, 270 west, within
        // 0.01°.
        EXPECT_NEAR(mercator::bearingDegrees(from, c.to), c.bearing, 0.01);
    }
    // Map units per metre at the equator: the world over its circumference.
    EXPECT_NEAR(mercator::mapPointsPerMeterAtLatitude(0), MapPoint::worldSize / 40075016.686, 1e-6);
}

TEST(MapGeometry, RegionsAndMapRectsConvertBothWays) {
    const CoordinateRegion region{{30.25, 120.16}, {0.02, 0.03}};
    const MapRect rect = mercator::mapRectForRegion(region);
    const CoordinateRegion back = mercator::regionForMapRect(rect);
    // The spans survive the round trip to 1e-9 degrees.
    EXPECT_NEAR(back.span.latitudeDelta, 0.02, 1e-9);
    EXPECT_NEAR(back.span.longitudeDelta, 0.03, 1e-9);
    // The centre of the rectangle lies a hair north of the region's centre (Mercator stretches).
    EXPECT_NEAR(back.center.latitude, 30.25, 1e-5);
    EXPECT_NEAR(back.center.longitude, 120.16, 1e-12);
}
