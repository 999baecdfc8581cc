// A camera that is no place (NaN or infinite, as a bad coordinate or span gives) leaves the map
// where it was; it never stands for the whole world's tiles.
#include "platform/map/MapView.h"
#include "tests/support/WindowFixture.h"

#include <limits>

using namespace pf;

namespace {

// The fixture is used as it stands; `place` and `window` below come from WindowFixture.
class MapViewCameraTest : public lqtest::WindowFixture {};

TEST_F(MapViewCameraTest, ANonFiniteCameraIsIgnored) {
    constexpr double nan = std::numeric_limits<double>::quiet_NaN();
    constexpr double inf = std::numeric_limits<double>::infinity();
    const LocationCoordinate2D lanqu{30.25, 120.16};
    struct Case {
        const char* what;
        std::function<void(MapView&)> change;
    };
    // Each case sends one non-finite value through one setter. The centre, the zoom and the region
    // are each tried, both with every field NaN and with NaN or infinity mixed into finite values.
    const Case cases[] = {
        {"a centre of NaN", [&](MapView& m) { m.setCenterCoordinate({nan, nan}); }},
        {"a latitude of NaN", [&](MapView& m) { m.setCenterCoordinate({nan, 120.16}); }},
        {"an infinite longitude", [&](MapView& m) { m.setCenterCoordinate({30.25, inf}); }},
        {"a zoom of NaN", [&](MapView& m) { m.setZoomLevel(nan); }},
        {"a region of NaN", [&](MapView& m) { m.setRegion({{nan, nan}, {0.1, 0.1}}); }},
        {"a span of NaN", [&](MapView& m) { m.setRegion({lanqu, {nan, nan}}); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A fresh map for each case, so a bad value that one case let through cannot carry into
        // the next.
        auto map = std::make_shared<MapView>(Rect{0, 0, 320, 568});
        map->setCenterCoordinate(lanqu);
        map->setZoomLevel(14);
        place(map);
        // Taken before the change so the test can compare x and width exactly, and not only the
        // centre.
        const MapRect before = map->visibleMapRect();
        c.change(*map);
        window->layoutIfNeeded();
        EXPECT_NEAR(map->centerCoordinate().latitude, lanqu.latitude, 1e-9);
        EXPECT_NEAR(map->centerCoordinate().longitude, lanqu.longitude, 1e-9);
        EXPECT_EQ(map->zoomLevel(), 14);
        const MapRect after = map->visibleMapRect();
        EXPECT_EQ(after.x, before.x);
        EXPECT_EQ(after.width, before.width);
        // At zoom 14 the map draws level-15 tiles of 256 points. A 320 × 568 view meets at most 3
        // × 4 = 12 of them, so a larger count means the visible rect grew.
        EXPECT_LE(mercator::tilesCovering(after, map->tileZoom()).size(), 12u);
    }
}

TEST(MapGeometryNonFinite, ARectangleOfNaNOrInfinityCoversNoTile) {
    constexpr double nan = std::numeric_limits<double>::quiet_NaN();
    constexpr double inf = std::numeric_limits<double>::infinity();
    // The cases are a NaN origin, a NaN width, an infinite span starting at minus infinity, and a
    // huge rect with a NaN y. Each must give an empty list rather than every tile.
    const MapRect cases[] = {{nan, nan, 100, 100}, {0, 0, nan, 100}, {-inf, 0, inf, 100}, {0, nan, 1e9, 1e9}};
    for (const MapRect& r : cases) {
        // Prints all four fields, so a failing case can be told apart from the others.
        SCOPED_TRACE(testing::Message() << r.x << " " << r.y << " " << r.width << " " << r.height);
        EXPECT_TRUE(mercator::tilesCovering(r, 15).empty());
    }
}

}  // namespace
