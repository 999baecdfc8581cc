// The one reader of "LAT LNG" text and the one test of a coordinate, as every reader of a
// coordinate (the configuration, the position log, route searches, offline packages) uses them.
#include "platform/location/Location.h"
#include "platform/location/LocationSource.h"

#include <gtest/gtest.h>

#include <limits>
#include <optional>

using namespace pf;

namespace {

TEST(CoordinateText, ReadsTwoNumbersWithinTheWorldAndNothingElse) {
    struct Case {
        const char* text;
        std::optional<LocationCoordinate2D> want;
    };
    const Case cases[] = {
        {"30.25 120.16", LocationCoordinate2D{30.25, 120.16}},
        {"  30.25,120.16 ", LocationCoordinate2D{30.25, 120.16}},
        {"-90 180", LocationCoordinate2D{-90, 180}},
        {"nan nan", std::nullopt},
        {"30 nan", std::nullopt},
        {"inf 120", std::nullopt},
        {"30 -inf", std::nullopt},
        {"1e400 120", std::nullopt},
        {"90.0001 120", std::nullopt},
        {"30 180.5", std::nullopt},
        {"-91 0", std::nullopt},
        {"岚渠 市中心", std::nullopt},
        {"30.25", std::nullopt},
        {"30.25 120.16 here", std::nullopt},
        {"30.25 120.16 0", std::nullopt},
        {"", std::nullopt},
        {"0x1e 120", std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(coordinateFromText(QString::fromUtf8(c.text)), c.want);
    }
}

TEST(CoordinateText, NaNAndInfinitiesAreNoCoordinate) {
    constexpr double nan = std::numeric_limits<double>::quiet_NaN();
    constexpr double inf = std::numeric_limits<double>::infinity();
    struct Case {
        const char* what;
        LocationCoordinate2D c;
        bool valid;
    };
    const Case cases[] = {
        {"the city", {30.25, 120.16}, true},         {"the corners", {-90, -180}, true},
        {"NaN latitude", {nan, 120}, false},         {"NaN longitude", {30, nan}, false},
        {"infinite latitude", {inf, 120}, false},    {"infinite longitude", {30, -inf}, false},
        {"latitude out of range", {90.5, 0}, false}, {"longitude out of range", {0, -180.5}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(isValidCoordinate(c.c), c.valid);
    }
}

// The position source reads its fixed position and its log through the same reader.
TEST(CoordinateText, APositionSourceOfNaNIsRefused) {
    LocationSource& source = LocationSource::shared();
    EXPECT_FALSE(source.useLogLines({"30.25 120.16", "nan nan"}));
    EXPECT_FALSE(source.configure("nan nan"));  // read as a log file's name, which does not exist
    EXPECT_TRUE(source.configure("30.3 120.2"));
    source.reset();
}

}  // namespace
