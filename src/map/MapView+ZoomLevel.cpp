/*
 * Converts between degrees and the deepest-zoom Web Mercator pixel grid, and derives the
 * coordinate span a view shows at a zoom level. The span function projects the centre to pixels
 * and scales the view's size by 2^(20 − level) grid pixels per point. It then projects the
 * rectangle's edges back to degrees. setCenterCoordinate clamps the level and applies that span as
 * the map's region.
 */
#include "src/map/MapView+ZoomLevel.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr double kPi = 3.14159265358979323846;

}  // namespace

double longitudeToPixelSpaceX(const pf::MapView&, double longitude) {
    // Example: longitude 90 gives 2^28 + (2^28/π)·(π/2) = 402653184.
    return std::round(zoomlevel::mercatorOffset + zoomlevel::mercatorRadius * longitude * kPi / 180.0);
}

double latitudeToPixelSpaceY(const pf::MapView&, double latitude) {
    const float phi = static_cast<float>(latitude * kPi / 180.0);
    const float s = std::sin(phi);
    const float ratio = (1.0f + s) / (1.0f - s);
    const float logRatio = std::log(ratio);
    // y = offset − R·½·ln((1 + sin φ)/(1 − sin φ)), so northern latitudes give y below 2^28.
    return std::round(zoomlevel::mercatorOffset - zoomlevel::mercatorRadius * 0.5 * static_cast<double>(logRatio));
}

double pixelSpaceXToLongitude(const pf::MapView&, double pixelX) {
    // The input is rounded first, as the forward conversions round their output.
    return ((std::round(pixelX) - zoomlevel::mercatorOffset) / zoomlevel::mercatorRadius) * 180.0 / kPi;
}

double pixelSpaceYToLatitude(const pf::MapView&, double pixelY) {
    // This inverts the latitude projection: φ = π/2 − 2·atan(e^((y − offset)/R)).
    return (kPi / 2.0 - 2.0 * std::atan(std::exp((std::round(pixelY) - zoomlevel::mercatorOffset) / zoomlevel::mercatorRadius))) *
           180.0 / kPi;
}

pf::CoordinateSpan coordinateSpanWithMapView(const pf::MapView& mapView, const pf::MapView* view,
                                             pf::LocationCoordinate2D centre, unsigned zoomLevel) {
    const double cx = longitudeToPixelSpaceX(mapView, centre.longitude);
    const double cy = latitudeToPixelSpaceY(mapView, centre.latitude);
    // Example: level 18 gives 2^2 = 4 grid pixels per view point, so a 320-point-wide view spans
    // 1280 pixels.
    const int exponent = 20 - static_cast<int>(zoomLevel);
    const double scale = std::exp2(exponent);
    const pf::Size size = view ? view->bounds().size() : pf::Size{};
    const double w = size.width * scale, h = size.height * scale;
    const double left = cx - w / 2, top = cy - h / 2;
    const double longitudeDelta = pixelSpaceXToLongitude(mapView, left + w) - pixelSpaceXToLongitude(mapView, left);
    // The top edge has the smaller y and so the larger latitude, which keeps this difference
    // positive.
    const double latitudeDelta = pixelSpaceYToLatitude(mapView, top) - pixelSpaceYToLatitude(mapView, top + h);
    return {latitudeDelta, longitudeDelta};
}

void setCenterCoordinate(pf::MapView& mapView, pf::LocationCoordinate2D centre, unsigned zoomLevel, bool) {
    // Levels above 28 become 28; the animated flag is not used.
    const unsigned level = std::min(zoomLevel, zoomlevel::maximumLevel);
    const pf::CoordinateSpan span = coordinateSpanWithMapView(mapView, &mapView, centre, level);
    mapView.setRegion({centre, span}, false);
}
