/*
 * Holds the parts of the shared map-point rules that are not templates. These are the validity
 * test, distance through the platform's Mercator measure, the mean centre and the zoom-level
 * bands.
 */
#include "src/map/MapPointRules.h"

#include "platform/map/MapGeometry.h"

#include <cmath>

namespace mappoints {

bool isValid(pf::LocationCoordinate2D c) {
    if (c.latitude == 0 && c.longitude == 0) return false;
    // Truncating to whole degrees lets 180.9 pass while 181.0 fails.
    return std::trunc(std::abs(c.longitude)) <= 180 && std::trunc(std::abs(c.latitude)) <= 90;
}

double metresBetween(pf::LocationCoordinate2D a, pf::LocationCoordinate2D b) {
    return pf::mercator::metersBetweenCoordinates(a, b);
}

pf::LocationCoordinate2D meanCentre(const std::vector<pf::LocationCoordinate2D>& coordinates) {
    double lat = 0, lng = 0;
    int count = 0;
    for (const auto& c : coordinates) {
        if (!isValid(c)) continue;
        lat += c.latitude;
        lng += c.longitude;
        ++count;
    }
    // Returns (0, 0) when no coordinate is valid, which also avoids dividing by zero.
    if (count == 0) return {0, 0};
    return {lat / count, lng / count};
}

unsigned levelForMeanDistance(double d, unsigned closest, double screenScale) {
    constexpr double unit = 42.4;
    if (d < unit) return closest;
    for (int k = 18; k >= 1; --k) {
        // Level k covers mean distances strictly between 42.4·2^(18−k) and 42.4·2^(19−k) metres.
        // For example, 100 m lies between 84.8 and 169.6, so k is 17. A scale-2 screen keeps 17,
        // while scale 3 gives 16.
        if (unit * std::exp2(18 - k) < d && d < unit * std::exp2(19 - k)) {
            const float level = static_cast<float>(k) - (static_cast<float>(screenScale) - 2.0f);
            return level <= 0 ? 0u : static_cast<unsigned>(level);
        }
    }
    // Distances beyond 42.4·2^19 m give 0. Any distance that reaches here otherwise, such as one
    // exactly on a band edge or one between 42.4·2^18 and 42.4·2^19 m, gives 13.
    if (d > unit * std::exp2(19)) return 0;
    return 13;
}

}  // namespace mappoints
