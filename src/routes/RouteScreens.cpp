#include "src/routes/RouteScreens.h"

#include "src/map/MapSettings.h"
#include "src/routes/MapNavViewController.h"
#include "src/routes/MapSearchController.h"

void registerRouteScreens() {
    MapSettings::install();
    MapSearchController::registerLayout();
    MapNavViewController::registerLayout();
}
