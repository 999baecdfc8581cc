#pragma once
// ZoomLevel: the map view's zoom-level helpers that every map screen positions its map with. A
// Web Mercator pixel grid of the whole world at the deepest zoom (2^29 pixels across: longitude 0
// and the equator at 2^28, 2^28/π pixels per radian, y growing south); zoom level z shows
// 2^(20 − z) of these pixels per point of the map view. Plain functions on the main run loop.

#include "platform/map/MapView.h"

namespace zoomlevel {
inline constexpr double mercatorOffset = 268435456.0;             // 2^28
inline constexpr double mercatorRadius = 85445659.44705395;       // 2^28 / π
inline constexpr unsigned maximumLevel = 28;
}  // namespace zoomlevel

// Pixel x of a longitude, rounded to a whole pixel.
double longitudeToPixelSpaceX(const pf::MapView& mapView, double longitude);
// Pixel y of a latitude, rounded (the sine, the ratio and its logarithm in single precision).
double latitudeToPixelSpaceY(const pf::MapView& mapView, double latitude);
double pixelSpaceXToLongitude(const pf::MapView& mapView, double pixelX);
double pixelSpaceYToLatitude(const pf::MapView& mapView, double pixelY);
// The span that `view` (nothing: a 0 × 0 view) shows around the centre at the zoom level.
pf::CoordinateSpan coordinateSpanWithMapView(const pf::MapView& mapView, const pf::MapView* view,
                                             pf::LocationCoordinate2D centerCoordinate, unsigned zoomLevel);
// Centres the map at the zoom level (at most 28) by setting its region, never animated.
void setCenterCoordinate(pf::MapView& mapView, pf::LocationCoordinate2D centerCoordinate, unsigned zoomLevel,
                         bool animated);
