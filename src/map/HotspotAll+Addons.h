#pragma once
// HotspotAll(Addons): the class-level helpers of RouteAnnotation(Addons) over stored attraction,
// hotel and place records (nearby map, site search): each record takes part through its "lat" and
// "lng" values read as numbers, and the ordering stores its "distance". The same rules, except
// that the closest points (mean distance under 42.4 m) give level 18.

#include "src/store/HotspotAll.h"

#include "platform/location/Location.h"

#include <memory>
#include <vector>

using HotspotAllList = std::vector<std::shared_ptr<HotspotAll>>;

HotspotAllList sortHotspots(const HotspotAllList& hotspots, pf::LocationCoordinate2D coordinate);
pf::LocationCoordinate2D getCenterCoordinateOfHotspots(const HotspotAllList& hotspots);
unsigned getAutoMapLevel(const HotspotAllList& hotspots, pf::LocationCoordinate2D centerCoordinate);
