/*
 * Implements the map kit's Web Mercator arithmetic: coordinates to map points and back, scales
 * between metres, map units and view points, and the grid of XYZ tiles. MapViewport and the
 * mercator functions depend only on their arguments. tilesCovering builds on the grid of
 * tileForMapPoint, and mapRectForRegion inverts regionForMapRect numerically, since a region's
 * latitude span is not linear in map units.
 */
#include "platform/map/MapGeometry.h"

#include <algorithm>
#include <cmath>

namespace pf {

namespace {

constexpr double kPi = 3.14159265358979323846;

double radians(double degrees) { return degrees * kPi / 180.0; }
double degrees(double radians) { return radians * 180.0 / kPi; }

}  // namespace

MapRect MapRect::bounding(const std::vector<MapPoint>& points) {
    if (points.empty()) return {};
    // Starting from the first point, a single point gives a zero-size rectangle at that point,
    // which isEmpty reports as empty.
    double minX = points.front().x, maxX = minX, minY = points.front().y, maxY = minY;
    for (const MapPoint& p : points) {
        minX = std::min(minX, p.x);
        maxX = std::max(maxX, p.x);
        minY = std::min(minY, p.y);
        maxY = std::max(maxY, p.y);
    }
    return {minX, minY, maxX - minX, maxY - minY};
}

bool TileKey::isValid() const {
    // Zooms above 30 are refused so that 1 << zoom stays far within long long and tile indices
    // within int.
    if (zoom < 0 || zoom > 30) return false;
    const long long n = 1LL << zoom;
    return x >= 0 && y >= 0 && x < n && y < n;
}

TileKey TileKey::ancestor(int levels) const {
    // Levels are clamped to [0, zoom], so the ancestor is at zoom 0 at most; each shift halves the
    // indices, e.g. tile (zoom 3, 5, 6) one level up is (2, 2, 3).
    levels = std::clamp(levels, 0, zoom);
    return {zoom - levels, x >> levels, y >> levels};
}

double MapViewport::unitsPerPoint() const { return mercator::mapUnitsPerPoint(zoomLevel); }

Point MapViewport::pointForMapPoint(MapPoint p) const {
    // One map unit is 1/unitsPerPoint points: at zoom 19 a map point 100 units east of the centre
    // lies 100 points right of the view's middle.
    const double k = 1.0 / unitsPerPoint();
    return {(p.x - center.x) * k + size.width / 2, (p.y - center.y) * k + size.height / 2};
}

MapPoint MapViewport::mapPointForPoint(Point p) const {
    const double u = unitsPerPoint();
    return {center.x + (p.x - size.width / 2) * u, center.y + (p.y - size.height / 2) * u};
}

MapRect MapViewport::visibleMapRect() const {
    const double u = unitsPerPoint();
    return {center.x - size.width / 2 * u, center.y - size.height / 2 * u, size.width * u, size.height * u};
}

namespace mercator {

MapPoint mapPointForCoordinate(LocationCoordinate2D c) {
    // Latitudes past ±maxLatitude are clamped, since the logarithm grows without bound toward the
    // poles; at the limit y reaches 0 or worldSize.
    const double lat = std::clamp(c.latitude, -maxLatitude, maxLatitude);
    const double x = (c.longitude + 180.0) / 360.0 * MapPoint::worldSize;
    const double s = std::sin(radians(lat));
    // The equator (s = 0) gives y = worldSize / 2; northern latitudes make the logarithm positive
    // and so give smaller y.
    const double y = (0.5 - std::log((1 + s) / (1 - s)) / (4 * kPi)) * MapPoint::worldSize;
    return {x, y};
}

LocationCoordinate2D coordinateForMapPoint(MapPoint p) {
    const double lng = p.x / MapPoint::worldSize * 360.0 - 180.0;
    // Inverts the formula above through lat = atan(sinh(π(1 − 2y/worldSize))); y = 0 gives
    // maxLatitude, and x outside the world gives longitudes past ±180, as nothing wraps.
    const double n = kPi * (1 - 2 * p.y / MapPoint::worldSize);
    const double lat = degrees(std::atan(std::sinh(n)));
    return {lat, lng};
}

double mapPointsPerMeterAtLatitude(double latitude) {
    const double lat = std::clamp(latitude, -maxLatitude, maxLatitude);
    const double circumference = 2 * kPi * earthRadiusMetres;
    // Units per metre is worldSize over the circumference shortened by cos(latitude): about 6.7
    // units per metre at the equator, twice that at 60°.
    return MapPoint::worldSize / (circumference * std::cos(radians(lat)));
}

double metersBetweenCoordinates(LocationCoordinate2D a, LocationCoordinate2D b) {
    const double p1 = radians(a.latitude), p2 = radians(b.latitude);
    const double dp = p2 - p1, dl = radians(b.longitude - a.longitude);
    // Haversine formula; clamping sqrt(h) to 1 keeps asin defined when rounding pushes h just
    // above 1 for nearly antipodal points.
    const double h = std::sin(dp / 2) * std::sin(dp / 2) + std::cos(p1) * std::cos(p2) * std::sin(dl / 2) * std::sin(dl / 2);
    return 2 * earthRadiusMetres * std::asin(std::min(1.0, std::sqrt(h)));
}

double bearingDegrees(LocationCoordinate2D a, LocationCoordinate2D b) {
    const double p1 = radians(a.latitude), p2 = radians(b.latitude), dl = radians(b.longitude - a.longitude);
    const double y = std::sin(dl) * std::cos(p2);
    const double x = std::cos(p1) * std::sin(p2) - std::sin(p1) * std::cos(p2) * std::cos(dl);
    // atan2 gives (−180, 180]; adding 360 and taking fmod brings it into [0, 360), and a value
    // rounded up to 360 is answered as 0.
    const double d = std::fmod(degrees(std::atan2(y, x)) + 360.0, 360.0);
    return d >= 360.0 ? 0.0 : d;
}

// Zoom 19 is one map unit per point and each level down doubles it, e.g. zoom 12 gives 2^7 = 128
// units per point; zoomLevelForMapUnitsPerPoint is its inverse.
double mapUnitsPerPoint(double zoomLevel) { return std::exp2(19.0 - zoomLevel); }

double zoomLevelForMapUnitsPerPoint(double unitsPerPoint) { return 19.0 - std::log2(unitsPerPoint); }

CoordinateRegion regionForMapRect(const MapRect& r) {
    const LocationCoordinate2D nw = coordinateForMapPoint({r.x, r.y});
    const LocationCoordinate2D se = coordinateForMapPoint({r.x + r.width, r.y + r.height});
    const LocationCoordinate2D centre = coordinateForMapPoint({r.x + r.width / 2, r.y + r.height / 2});
    // The latitude delta is north-west minus south-east because y grows south; the centre is the
    // rectangle's middle map point, not the mean of its edge latitudes.
    return {centre, {nw.latitude - se.latitude, se.longitude - nw.longitude}};
}

MapRect mapRectForRegion(const CoordinateRegion& region) {
    // The rectangle is centred on the centre's map point, as `regionForMapRect` makes regions: its
    // height h is the one whose edges lie `latitudeDelta` apart, found by Newton's method (the
    // latitudes of the edges are not symmetric about the centre's).
    const MapPoint c = mapPointForCoordinate(region.center);
    const double width = region.span.longitudeDelta / 360.0 * MapPoint::worldSize;
    const double want = region.span.latitudeDelta;
    auto spanOf = [&](double h) {
        return coordinateForMapPoint({c.x, c.y - h / 2}).latitude - coordinateForMapPoint({c.x, c.y + h / 2}).latitude;
    };
    // First guess from the scale at the centre: degrees × units per metre × metres per degree of
    // latitude on the sphere.
    double h = want * mapPointsPerMeterAtLatitude(region.center.latitude) * (kPi * earthRadiusMetres / 180.0);
    for (int i = 0; i < 8 && want > 0; ++i) {
        const double f = spanOf(h) - want;
        const double step = std::max(1e-6, h * 1e-6);
        // Central difference with a step relative to h; the span grows with the height, so a slope
        // of zero or less means Newton's method cannot go on and the current h is kept.
        const double slope = (spanOf(h + step) - spanOf(h - step)) / (2 * step);
        if (slope <= 0) break;
        // h never goes negative; the loop stops after 8 steps or once a step moves h by less than
        // 1e-9 units.
        const double next = std::max(0.0, h - f / slope);
        if (std::abs(next - h) < 1e-9) {
            h = next;
            break;
        }
        h = next;
    }
    // A zero or negative latitude delta gives a rectangle of zero height, which isEmpty reports as
    // empty.
    if (want <= 0) h = 0;
    return {c.x - width / 2, c.y - h / 2, width, h};
}

TileKey tileForMapPoint(MapPoint p, int zoom) {
    const double units = MapPoint::worldSize / std::exp2(zoom);
    const int n = 1 << zoom;
    // Points outside the world are clamped to the edge tiles rather than giving indices off the
    // grid.
    const int x = std::clamp(static_cast<int>(std::floor(p.x / units)), 0, n - 1);
    const int y = std::clamp(static_cast<int>(std::floor(p.y / units)), 0, n - 1);
    return {zoom, x, y};
}

MapRect mapRectForTile(const TileKey& t) {
    const double units = MapPoint::worldSize / std::exp2(t.zoom);
    return {t.x * units, t.y * units, units, units};
}

std::vector<TileKey> tilesCovering(const MapRect& rect, int zoom) {
    std::vector<TileKey> out;
    if (rect.isEmpty() || zoom < 0 || zoom > 30) return out;
    // A rectangle of NaN or infinite edges covers no tile (and not the whole world).
    if (!std::isfinite(rect.x) || !std::isfinite(rect.y) || !std::isfinite(rect.width) || !std::isfinite(rect.height))
        return out;
    const double world = MapPoint::worldSize;
    // A rectangle wholly outside the world covers nothing; one partly outside is cut to the
    // world's edges below.
    if (rect.x >= world || rect.y >= world || rect.x + rect.width <= 0 || rect.y + rect.height <= 0) return out;
    const TileKey a = tileForMapPoint({std::max(0.0, rect.x), std::max(0.0, rect.y)}, zoom);
    // The far edge is exclusive: a rectangle ending on a tile border does not take the next tile.
    const double units = world / std::exp2(zoom);
    const double farX = std::min(world, rect.x + rect.width), farY = std::min(world, rect.y + rect.height);
    const int n = 1 << zoom;
    // ceil − 1 makes the far edge exclusive: at zoom 1 (tiles 134217728 units wide) a far edge of
    // exactly 134217728 gives ceil(1) − 1 = 0, the first column only.
    const int bx = std::clamp(static_cast<int>(std::ceil(farX / units)) - 1, 0, n - 1);
    const int by = std::clamp(static_cast<int>(std::ceil(farY / units)) - 1, 0, n - 1);
    for (int y = a.y; y <= by; ++y) {
        for (int x = a.x; x <= bx; ++x) out.push_back({zoom, x, y});
    }
    return out;
}

}  // namespace mercator

}  // namespace pf
