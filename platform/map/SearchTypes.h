#pragma once
// The values that the map kit's searches take and answer: plan nodes, routes of steps, places and
// addresses, and the error codes of every search callback (0 for success).

#include "platform/location/Location.h"
#include "platform/map/MapGeometry.h"

#include <QString>

#include <vector>

namespace pf {

enum SearchErrorCode : int {
    SearchNoError = 0,
    SearchResultNotFound = 1,  // the service answered, with nothing for this search
    SearchNetworkError = 2,    // no answer (no connection, time-out, a server error)
    SearchBadAnswer = 3,       // an answer that could not be read
};

// One end (or a way point) of a route search: a point and its name.
struct PlanNode {
    LocationCoordinate2D point;
    QString name;
};

// A point of a route result: where it lies and what it is called.
struct RouteNode {
    LocationCoordinate2D location;
    QString title;
};

// A span of time split into days, hours, minutes and seconds.
struct RouteDuration {
    int dates = 0;
    int hours = 0;
    int minutes = 0;
    int seconds = 0;

    static RouteDuration fromSeconds(double seconds);
    int totalSeconds() const { return ((dates * 24 + hours) * 60 + minutes) * 60 + seconds; }
    bool operator==(const RouteDuration&) const = default;
};

enum class RouteMode { Driving, Walking, Transit };

// One step of a route: from its entrance to its exit along `points` (map points).
// Driving and walking steps carry `entranceInstruction` and `direction` (the heading leaving the
// entrance in twelfths of a turn clockwise from north: 0 north, 3 east, 6 south, 9 west); a
// transit step (a walk or a ride) carries `instruction`, and direction 0.
struct RouteStep {
    RouteNode entrance;
    RouteNode exit;
    QString entranceInstruction;
    QString exitInstruction;
    QString instruction;
    int direction = 0;
    int distanceMetres = 0;
    int durationSeconds = 0;
    std::vector<MapPoint> points;
};

struct RouteLine {
    RouteDuration duration;
    int distanceMetres = 0;
    RouteNode starting;
    RouteNode terminal;
    std::vector<RouteStep> steps;
};

struct RouteResult {
    RouteMode mode = RouteMode::Driving;
    std::vector<RouteLine> routes;
};

// A place found by a search.
struct PoiInfo {
    QString uid;
    QString name;
    QString address;
    QString city;
    QString category;
    LocationCoordinate2D location;
};

struct PoiResult {
    std::vector<PoiInfo> pois;
    int currentPageIndex = 0;
    int pageCapacity = 0;
    // Pages of results so far known (the service gives no total).
    int pageNum = 0;
    int totalPoiNum = 0;
};

// An address split into its parts.
struct AddressComponent {
    QString province;
    QString city;
    QString district;
    QString streetName;
    QString streetNumber;
};

struct ReverseGeoCodeResult {
    LocationCoordinate2D location;
    QString address;
    QString name;
    AddressComponent addressDetail;
};

}  // namespace pf
