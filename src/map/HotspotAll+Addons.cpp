/*
 * Adapts stored hotspot records to the shared map-point rules. A record's coordinate is read from
 * its "lat" and "lng" values as numbers, and each distance measured from it is written back under
 * "distance". Ordering, centre and level all run through the mappoints templates with these two
 * adapters.
 */
#include "src/map/HotspotAll+Addons.h"

#include "platform/ui/Screen.h"
#include "src/map/MapPointRules.h"

namespace {

pf::LocationCoordinate2D coordinateOf(const HotspotAll& r) {
    return {r.value(QStringLiteral("lat")).toDouble(), r.value(QStringLiteral("lng")).toDouble()};
}

void storeDistance(HotspotAll& r, double metres) { r.setValue(QStringLiteral("distance"), pf::Value(metres)); }

}  // namespace

HotspotAllList sortHotspots(const HotspotAllList& hotspots, pf::LocationCoordinate2D coordinate) {
    return mappoints::sortByDistance<HotspotAll>(hotspots, coordinate, coordinateOf, storeDistance);
}

pf::LocationCoordinate2D getCenterCoordinateOfHotspots(const HotspotAllList& hotspots) {
    std::vector<pf::LocationCoordinate2D> coordinates;
    for (const auto& r : hotspots) {
        // Null entries are skipped before any read; coordinates that are not valid are dropped
        // later by meanCentre.
        if (r) coordinates.push_back(coordinateOf(*r));
    }
    return mappoints::meanCentre(coordinates);
}

unsigned getAutoMapLevel(const HotspotAllList& hotspots, pf::LocationCoordinate2D centerCoordinate) {
    // 18 is the level for a mean distance under 42.4 m; the screen's scale shifts every other
    // level.
    return mappoints::autoLevel<HotspotAll>(hotspots, centerCoordinate, coordinateOf, storeDistance, 18,
                                            pf::Screen::main().scale());
}
