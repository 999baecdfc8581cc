#pragma once
// The route screens' layouts ("MapSearchController", "MapNavViewController",
// "SurroundingNavViewController", "StepInfoViewController", "StepInfoCell") and the map kit's
// configuration, installed at start-up. The screens that show a point on the map push a
// MapPointController with its `titleText` and `coordinate`. Safe to repeat.

#include "platform/location/Location.h"

#include <QString>

#include <memory>
#include <optional>

class SurroundingNavViewController;

void registerRouteScreens();

// The scene "SurroundingNavViewController" of the storyboard "Main": no screen opens the nearby
// route screen, so its scene gives it the destination of the configuration's "Nearby Route
// Destination" ("LAT LNG NAME", in the map service's coordinates), else the city's default map
// centre named "市中心".
std::shared_ptr<SurroundingNavViewController> makeSurroundingNavScene();

struct RouteDestination {
    pf::LocationCoordinate2D coordinate;
    QString title;
};
// "LAT LNG NAME" (the name may hold blanks), or nothing when it does not read as that.
std::optional<RouteDestination> parseRouteDestination(const QString& text);
