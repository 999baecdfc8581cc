#pragma once
// The map kit's part of the bundle configuration: the addresses of the map services (tiles, routes,
// public transport, geocoder, web navigation, offline city maps), the navigation app's URL scheme, the apps that the
// device has installed, the city's default map centre and the host of the app's own scheme that
// the navigation app leads back to. `install` hands them to the map kit at start-up.

#include "platform/foundation/Value.h"
#include "platform/location/Location.h"

#include <QString>

class MapSettings {
public:
    // Configures the map kit from the configuration (again after a configuration change).
    static void install();
    // "Map Centre" ("LAT LNG"), or the city centre when it is missing or unreadable.
    static pf::LocationCoordinate2D defaultCentre();
    // Why the configured "Map Centre" is refused (it is not a coordinate), or "" when it is
    // missing or good. The app refuses such a configuration at start; `install` logs it.
    static QString centreProblem();
    // The same for a "Map Centre" value as a configuration file holds it (nothing: missing).
    static QString centreProblem(const pf::Value& centre);
    // The app's scheme "lanqumapsdk://" followed by the configured "Map Callback Host".
    static QString navigationBackScheme();
};
