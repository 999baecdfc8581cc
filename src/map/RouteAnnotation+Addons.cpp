/*
 * Connects route annotations to the shared map-point rules. The coordinate is the annotation's
 * own, and each measured distance is stored in its distance field as a number.
 */
#include "src/map/RouteAnnotation+Addons.h"

#include "platform/ui/Screen.h"
#include "src/map/MapPointRules.h"

namespace {

pf::LocationCoordinate2D coordinateOf(const RouteAnnotation& a) { return a.coordinate(); }
void storeDistance(RouteAnnotation& a, double metres) { a.distance = pf::Value(metres); }

}  // namespace

RouteAnnotationList sortHotspots(const RouteAnnotationList& hotspots, pf::LocationCoordinate2D coordinate) {
    return mappoints::sortByDistance<RouteAnnotation>(hotspots, coordinate, coordinateOf, storeDistance);
}

pf::LocationCoordinate2D getCenterCoordinateOfHotspots(const RouteAnnotationList& hotspots) {
    std::vector<pf::LocationCoordinate2D> coordinates;
    for (const auto& a : hotspots) {
        // Null entries are skipped; meanCentre drops the invalid coordinates.
        if (a) coordinates.push_back(a->coordinate());
    }
    return mappoints::meanCentre(coordinates);
}

unsigned getAutoMapLevel(const RouteAnnotationList& hotspots, pf::LocationCoordinate2D centerCoordinate) {
    // 17 is the level for a mean under 42.4 m, one less than the level the hotspot helpers use.
    return mappoints::autoLevel<RouteAnnotation>(hotspots, centerCoordinate, coordinateOf, storeDistance, 17,
                                                 pf::Screen::main().scale());
}
