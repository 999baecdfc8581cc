/*
 * Moves device coordinates into the map service's system. Points outside the rectangle pass
 * through unchanged. Inside it, the two offset functions give metres from the point's position
 * relative to 105°E 35°N. These metres become degrees by dividing by the ellipsoid's metres per
 * radian at the point's latitude.
 */
#include "platform/map/CoordinateConverter.h"

#include <cmath>
#include <numbers>

namespace pf {

namespace {

constexpr double pi = std::numbers::pi;
constexpr double semiMajorAxis = 6378245.0;
constexpr double eccentricitySquared = 0.00669342162296594323;

// The periodic terms that both offsets share.
double sharedWave(double x) { return (20.0 * std::sin(6.0 * x * pi) + 20.0 * std::sin(2.0 * x * pi)) * 2.0 / 3.0; }

double latitudeOffset(double x, double y) {
    double d = -100.0 + 2.0 * x + 3.0 * y + 0.2 * y * y + 0.1 * x * y + 0.2 * std::sqrt(std::fabs(x));
    d += sharedWave(x);
    d += (20.0 * std::sin(y * pi) + 40.0 * std::sin(y / 3.0 * pi)) * 2.0 / 3.0;
    d += (160.0 * std::sin(y / 12.0 * pi) + 320.0 * std::sin(y / 30.0 * pi)) * 2.0 / 3.0;
    return d;
}

double longitudeOffset(double x, double y) {
    double d = 300.0 + x + 2.0 * y + 0.1 * x * x + 0.1 * x * y + 0.1 * std::sqrt(std::fabs(x));
    d += sharedWave(x);
    d += (20.0 * std::sin(x * pi) + 40.0 * std::sin(x / 3.0 * pi)) * 2.0 / 3.0;
    d += (150.0 * std::sin(x / 12.0 * pi) + 300.0 * std::sin(x / 30.0 * pi)) * 2.0 / 3.0;
    return d;
}

}  // namespace

bool CoordinateConverter::isInMainlandChina(LocationCoordinate2D c) {
    // Bounds are inclusive. A point at 48.86, 2.35 fails the longitude test and is returned as it
    // is.
    return c.longitude >= 72.004 && c.longitude <= 137.8347 && c.latitude >= 0.8293 && c.latitude <= 55.8271;
}

LocationCoordinate2D CoordinateConverter::fromDevice(LocationCoordinate2D device) {
    if (!isInMainlandChina(device)) return device;
    // For the city centre 30.25, 120.16 this gives x = 15.16 and y = -4.75.
    const double x = device.longitude - 105.0;
    const double y = device.latitude - 35.0;
    // The latitude used is the device's own, not the offset one.
    const double phi = device.latitude / 180.0 * pi;
    const double s = std::sin(phi);
    const double w = 1.0 - eccentricitySquared * s * s;
    // These are the radius of curvature along the meridian and the radius of the parallel, each in
    // metres per radian.
    const double metresPerRadianLat = semiMajorAxis * (1.0 - eccentricitySquared) / (w * std::sqrt(w));
    const double metresPerRadianLng = semiMajorAxis / std::sqrt(w) * std::cos(phi);
    // Each offset is scaled by 180 / (radius × π) to turn metres into degrees.
    return {device.latitude + latitudeOffset(x, y) * 180.0 / (metresPerRadianLat * pi),
            device.longitude + longitudeOffset(x, y) * 180.0 / (metresPerRadianLng * pi)};
}

}  // namespace pf
