#pragma once
// RouteAnnotation(Addons): class-level helpers over route points (route screens, tour-line
// detail): order by distance from a coordinate, mean centre, automatic zoom level. A list may be
// empty; points at exactly (0, 0) or beyond the world's degrees take no part in the centre and
// the level (they are still ordered and measured).

#include "src/map/RouteAnnotation.h"

#include <memory>
#include <vector>

using RouteAnnotationList = std::vector<std::shared_ptr<RouteAnnotation>>;

// A new list ordered by distance ascending; each point's `distance` set (metres).
RouteAnnotationList sortHotspots(const RouteAnnotationList& hotspots, pf::LocationCoordinate2D coordinate);
// The mean of the valid points, or (0, 0).
pf::LocationCoordinate2D getCenterCoordinateOfHotspots(const RouteAnnotationList& hotspots);
// 13 for an empty list; 17 for a mean distance under 42.4 m; else one level less for each doubling
// of the mean distance (18 just above 42.4 m on a scale-2 screen).
unsigned getAutoMapLevel(const RouteAnnotationList& hotspots, pf::LocationCoordinate2D centerCoordinate);
