#pragma once
// LocationService: class-level location helpers: a location manager set up for the battery's
// level, a distance formula, and three coordinate conversions through public conversion services
// (their addresses are configuration values: "Coordinate Convert Server", "Mars Convert Server",
// and the "Web TempAPI" request path). The conversions answer on the main run loop, once, when the
// service answers with numbers; otherwise nothing is called. Nothing in the app calls them (the
// map kit's CoordinateConverter is the app's one conversion).

#include "platform/location/LocationManager.h"

#include <QString>

#include <functional>
#include <memory>

class LocationService {
public:
    using Completion = std::function<void(pf::LocationCoordinate2D)>;

    // A new manager with the delegate, not started: battery at least 0.5: best for navigation and
    // 5 m; at least 0.2: best and 10 m; at least 0: nearest ten metres and 50 m; an unknown level
    // (negative) leaves the platform's defaults.
    static std::unique_ptr<pf::LocationManager> getElecLocationManager(pf::LocationManagerDelegate* delegate);
    static void applyBatteryPolicy(pf::LocationManager& manager, double batteryLevel);

    // Kilometres between two points on a sphere of 12742008 m diameter.
    static double distanceBetweenOrderBy(double lat1, double lng1, double lat2, double lng2);

    static void fromFactToMapService(pf::LocationCoordinate2D coordinate, Completion comlete);
    static void fromNewFactToMapService(pf::LocationCoordinate2D coordinate, const QString& akKey, Completion comlete);
    static void fromFactToHuoXing(pf::LocationCoordinate2D coordinate, Completion comlete);
};
