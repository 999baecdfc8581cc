#pragma once
// The map service's coordinate system, defined here once for the whole app.
//
// Satellite positioning gives WGS-84 degrees ("device coordinates"). The map service, like every
// map service for mainland China, works in the national offset system (GCJ-02): a WGS-84 position
// moved by a smooth, position-dependent offset of typically a few hundred metres. The offset is
// the published formula: with x = longitude - 105 and y = latitude - 35 (degrees),
//
//   dLat = -100 + 2x + 3y + 0.2y² + 0.1xy + 0.2·sqrt|x|
//          + (20 sin 6πx + 20 sin 2πx)·2/3 + (20 sin πy + 40 sin(πy/3))·2/3
//          + (160 sin(πy/12) + 320 sin(πy/30))·2/3
//   dLng = 300 + x + 2y + 0.1x² + 0.1xy + 0.1·sqrt|x|
//          + (20 sin 6πx + 20 sin 2πx)·2/3 + (20 sin πx + 40 sin(πx/3))·2/3
//          + (150 sin(πx/12) + 300 sin(πx/30))·2/3
//
// in metres, turned into degrees on the Krasovsky 1940 ellipsoid (a = 6378245 m,
// e² = 0.00669342162296594323) at the point's latitude φ, with W = 1 - e² sin²φ:
//
//   latitude  += dLat·180 / (π · a(1 - e²) / W^1.5)
//   longitude += dLng·180 / (π · a / sqrt(W) · cos φ)
//
// Positions outside mainland China are not offset and pass through unchanged. "Mainland China"
// is taken as the customary rectangle of longitude 72.004–137.8347 and latitude 0.8293–55.8271;
// it is coarse and also covers some neighbouring places.
//
// Every "last location" that the app stores, and every coordinate that the map kit shows or
// searches with, is in this system. See docs/map-coordinates.md.

#include "platform/location/Location.h"

namespace pf {

class CoordinateConverter {
public:
    // A device (WGS-84) coordinate in the map service's system.
    static LocationCoordinate2D fromDevice(LocationCoordinate2D device);
    // Whether a coordinate lies in the region where the offset applies.
    static bool isInMainlandChina(LocationCoordinate2D coordinate);
};

}  // namespace pf
