#pragma once
// The outside services behind the map kit, named once at start-up from the app's configuration.
// Each speaks an open protocol, so a deployment can point the kit at any server that speaks it:
//   tiles       XYZ raster tiles in Web Mercator, "{z}/{x}/{y}" in a URL template;
//   routes      the OSRM HTTP route API ("{base}route/v1/{profile}/{lon},{lat};...");
//   transit     OpenTripPlanner's plan API ("{base}plan?fromPlace=...&toPlace=...");
//   geocoder    Nominatim's "{base}search" and "{base}reverse";
//   navigation  the navigation app's URL scheme, and a web page for devices without the app;
//   offline     a list of cities and their MBTiles packages (OfflineMap.h).
// An empty address switches its service off: map views show no tiles and searches are refused.

#include <QString>

namespace pf {

struct MapServiceAddresses {
    QString tileUrlTemplate;
    int tileMinimumZoom = 3;
    int tileMaximumZoom = 18;
    QString routeServer;
    QString transitServer;
    QString geocoderServer;
    QString navigationAppScheme;  // e.g. "lanqumap" (no "://")
    QString webNavigationUrl;
    QString offlineServer;  // the offline city maps' list and packages (OfflineMap.h)
};

class MapServices {
public:
    // Keeps the addresses and makes the tile source that new map views draw from: the offline
    // packages in place, then the online tiles.
    static void configure(const MapServiceAddresses& addresses);
    static const MapServiceAddresses& addresses();
    // No services (tests starting clean).
    static void reset();
};

}  // namespace pf
