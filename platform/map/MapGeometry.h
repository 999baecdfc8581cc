#pragma once
// The map kit's geometry: spans and regions of coordinates, map points (a flat Web Mercator plane)
// and the XYZ tiles that cover it. Everything here is plain arithmetic on values; nothing is
// called back and nothing can fail (out-of-range latitudes are clamped to the Mercator limit).
//
// Map points: the world as a square `MapPoint::worldSize` units wide (256 × 2^20, the pixels of
// the deepest tile level), x growing east from longitude −180, y growing south from latitude
// +85.0511. Map views measure zoom levels so that level z shows the world 2^(9 + z) points wide:
// one point is 2^(19 − z) map units. Tiles follow the OpenStreetMap scheme: at tile zoom Z the
// world is 2^Z × 2^Z tiles of 256 pixels, tile (0, 0) at the north-west corner; a map view at
// zoom level z draws tiles of zoom z + 1 at one tile pixel per point.
//
// Coordinates are in the map service's system (platform/map/CoordinateConverter.h).

#include "platform/foundation/Geometry.h"
#include "platform/location/Location.h"

#include <cstdint>
#include <vector>

namespace pf {

// Degrees of latitude and longitude that a region spans.
struct CoordinateSpan {
    double latitudeDelta = 0;
    double longitudeDelta = 0;
    bool operator==(const CoordinateSpan&) const = default;
};

struct CoordinateRegion {
    LocationCoordinate2D center;
    CoordinateSpan span;
    bool operator==(const CoordinateRegion&) const = default;
};

struct MapPoint {
    double x = 0;
    double y = 0;
    bool operator==(const MapPoint&) const = default;

    static constexpr double worldSize = 268435456.0;  // 256 × 2^20
};

struct MapRect {
    double x = 0, y = 0, width = 0, height = 0;
    bool operator==(const MapRect&) const = default;
    bool isEmpty() const { return width <= 0 || height <= 0; }
    bool intersects(const MapRect& o) const {
        return x < o.x + o.width && o.x < x + width && y < o.y + o.height && o.y < y + height;
    }
    // The smallest rectangle holding the points (empty for none).
    static MapRect bounding(const std::vector<MapPoint>& points);
};

// One raster tile of the XYZ scheme.
struct TileKey {
    int zoom = 0;
    int x = 0;
    int y = 0;
    bool operator==(const TileKey&) const = default;
    bool operator<(const TileKey& o) const {
        return zoom != o.zoom ? zoom < o.zoom : (x != o.x ? x < o.x : y < o.y);
    }
    // Whether x and y lie on the grid of its zoom.
    bool isValid() const;
    // The tile `levels` zooms up that holds this one.
    TileKey ancestor(int levels) const;
};

// What a map view shows: the map point at the centre of its bounds, its zoom level and its size in
// points. It turns map points into points of the view's bounds (origin top left) and back.
struct MapViewport {
    MapPoint center;
    double zoomLevel = 0;
    Size size;

    double unitsPerPoint() const;
    Point pointForMapPoint(MapPoint point) const;
    MapPoint mapPointForPoint(Point point) const;
    MapRect visibleMapRect() const;
};

namespace mercator {

// The latitude limit of the square Web Mercator world.
inline constexpr double maxLatitude = 85.0511287798066;
inline constexpr double earthRadiusMetres = 6378137.0;

MapPoint mapPointForCoordinate(LocationCoordinate2D coordinate);
LocationCoordinate2D coordinateForMapPoint(MapPoint point);

// Map units per metre at a latitude (the Mercator scale grows away from the equator).
double mapPointsPerMeterAtLatitude(double latitude);
// Great-circle distance on the sphere of `earthRadiusMetres`.
double metersBetweenCoordinates(LocationCoordinate2D a, LocationCoordinate2D b);
// Initial bearing from a to b, degrees clockwise from north in [0, 360).
double bearingDegrees(LocationCoordinate2D a, LocationCoordinate2D b);

// Map units per point at a zoom level, and the zoom level for a scale.
double mapUnitsPerPoint(double zoomLevel);
double zoomLevelForMapUnitsPerPoint(double unitsPerPoint);

// The region that a rectangle of map units covers, and back.
CoordinateRegion regionForMapRect(const MapRect& rect);
MapRect mapRectForRegion(const CoordinateRegion& region);

// The tile holding the map point at a tile zoom, and the tile's rectangle in map units.
TileKey tileForMapPoint(MapPoint point, int zoom);
MapRect mapRectForTile(const TileKey& tile);
// Every tile of the zoom that meets the rectangle, row by row from the north-west, within the
// world (nothing wraps around the antimeridian).
std::vector<TileKey> tilesCovering(const MapRect& rect, int zoom);

}  // namespace mercator

}  // namespace pf
