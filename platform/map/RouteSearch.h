#pragma once
// RouteSearch: routes by car and on foot from the OSRM route API, and by public transport from
// OpenTripPlanner's plan API (the servers named in MapServices).
//
// A search answers at once whether it was accepted: it is refused when its service has no
// address, when a node has no valid point, or (transit) when it names no city; a refused search
// calls nothing back. An accepted search calls its delegate exactly once, on the main run loop:
// with a result and SearchNoError, with an empty result and SearchResultNotFound, or with no
// result and SearchNetworkError or SearchBadAnswer. A newer search on the same object supersedes
// an earlier one still under way, whose answer is then dropped; so is every answer once the
// object is gone. Step instructions are in Chinese (the service's own when it gives them).

#include "platform/map/SearchTypes.h"
#include "platform/foundation/Weak.h"

#include <QString>

#include <cstdint>
#include <vector>

namespace pf {

class RouteSearch;

class RouteSearchDelegate : public virtual Trackable {
public:
    virtual void onGetDrivingRouteResult(RouteSearch& search, const RouteResult* result, int errorCode) {}
    virtual void onGetWalkingRouteResult(RouteSearch& search, const RouteResult* result, int errorCode) {}
    virtual void onGetTransitRouteResult(RouteSearch& search, const RouteResult* result, int errorCode) {}
};

// A search by car or on foot: from, through the way points in order, to. Each route line of the
// answer names the way points again (RouteLine::wayPoints), where the route passes them.
struct RouteSearchOption {
    PlanNode from;
    PlanNode to;
    std::vector<PlanNode> wayPoints;
};

struct TransitRouteSearchOption {
    QString city;
    PlanNode from;
    PlanNode to;
};

class RouteSearch : public virtual Trackable {
public:
    RouteSearch() = default;
    RouteSearch(const RouteSearch&) = delete;
    RouteSearch& operator=(const RouteSearch&) = delete;

    RouteSearchDelegate* delegate() const { return delegate_.get(); }
    void setDelegate(RouteSearchDelegate* delegate) { delegate_ = Weak<RouteSearchDelegate>(delegate); }

    [[nodiscard]] bool drivingSearch(const RouteSearchOption& option);
    [[nodiscard]] bool walkingSearch(const RouteSearchOption& option);
    [[nodiscard]] bool transitSearch(const TransitRouteSearchOption& option);

    // Whether an accepted search has not answered yet.
    bool isSearching() const { return searching_; }

    // Whether a point can be searched with (inside the world's degrees, numbers).
    static bool isValidPoint(LocationCoordinate2D point);

private:
    bool routeSearch(RouteMode mode, const RouteSearchOption& option);
    void deliver(uint64_t generation, RouteMode mode, const RouteResult* result, int errorCode);

    Weak<RouteSearchDelegate> delegate_;
    uint64_t generation_ = 0;
    bool searching_ = false;
};

// Google's encoded polyline text (5 decimals) as coordinates; nothing for a malformed text.
std::vector<LocationCoordinate2D> decodePolyline(const QString& encoded);

}  // namespace pf
