// The map service's plans by bus (OpenTripPlanner's plan API): the demo bus lines and the walks
// to, between and from their stops.
#include "devserver/MapAnswers.h"
#include "devserver/MapService.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <set>

namespace devserver::map {

namespace {

// Walking pace used for every walk leg and for the walk-only trip; walk lengths come from the road
// graph and are divided by this, not taken from the tree's own seconds.
constexpr double kWalkSpeed = 1.4;       // metres per second
constexpr double kBusSpeed = 5.0;        // 18 km/h
constexpr double kStopSeconds = 30;      // each stop on the way
constexpr double kWaitSeconds = 180;     // at the first stop and at a change
constexpr double kMaxWalkMetres = 1500;  // to or from a stop
// Compared with the straight-line gap between two stops times 1.3, so a change is allowed up to
// about 308 m apart in a straight line.
constexpr double kMaxChangeMetres = 400;
// A walk-only trip is offered only when the graph walk from the start snap to the end snap is at
// most this long.
constexpr double kWalkOnlyMetres = 2500;
constexpr long long kDepartureMs = 1388534400000LL;  // 2014-01-01 08:00 Beijing time

// One bus ride: `forward` is true when the alight index is above the board index, so the ride uses
// `between` in stored order; otherwise it uses those paths backwards.
struct Ride {
    int line = -1;
    bool forward = true;
    int board = 0, alight = 0;  // stop indexes in the line's own order
};

// `seconds` is the estimate used for sorting. `key` is "walk", the line name, or "first+second",
// and only the fastest trip per key is kept.
struct Trip {
    double seconds = 0;
    std::vector<Ride> rides;  // none: walk only
    std::string key;
};

}  // namespace

// Builds a walking tree from each end, costs every stop of every line against both trees,
// enumerates walk-only, one-bus and two-bus trips, keeps the fastest distinct ones, then replays
// each trip leg by leg on a clock to build OpenTripPlanner-style JSON.
Answer MapService::plan(const Request& r) const {
    LatLng from, to;
    std::string fromLabel, toLabel;
    Json params = {{"fromPlace", r.queryValue("fromPlace")}, {"toPlace", r.queryValue("toPlace")},
                   {"mode", r.queryValue("mode")}};
    if (!parseLatLon(r.queryValue("fromPlace"), &from, &fromLabel) || !parseLatLon(r.queryValue("toPlace"), &to, &toLabel)) {
        return jsonAnswer({{"requestParameters", params},
                           {"error", {{"id", 400}, {"msg", "The trip planner could not read the places."}, {"message", "BOGUS_PARAMETER"}}}});
    }
    // atoi gives 0 for a missing or non-numeric value, so those cases, like zero and negatives,
    // fall back to three itineraries.
    int wanted = std::atoi(r.queryValue("numItineraries").c_str());
    if (wanted <= 0) wanted = 3;
    auto noTrip = [&] {
        return jsonAnswer({{"requestParameters", params},
                           {"error", {{"id", 404},
                                      {"msg", "No trip found. There may be no transit service within the maximum specified "
                                              "distance or at the specified time, or your start or end point might not be "
                                              "safely accessible."},
                                      {"message", "PATH_NOT_FOUND"},
                                      {"noPath", true}}}});
    };
    const MapData& d = *data_;
    const auto snapFrom = d.snap(from, Profile::Walking);
    const auto snapTo = d.snap(to, Profile::Walking);
    // Both ends must snap onto the walking graph and lie within 2000 m of the city bounds;
    // otherwise the answer is the 404 no-path error.
    if (!snapFrom || !snapTo || !d.nearCity(from, 2000) || !d.nearCity(to, 2000)) return noTrip();
    const MapData::Tree fromTree = d.tree(*snapFrom, Profile::Walking);
    const MapData::Tree toTree = d.tree(*snapTo, Profile::Walking);

    // Walking metres from the start to every stop and from every stop to the end.
    struct StopCost {
        // Walking metres from the start to this stop and from this stop to the end. Each includes
        // the stop's own snap offset, but not the offsets of the start or end points.
        double toMetres = 0, fromMetres = 0;
        std::optional<Snap> snap;
    };
    std::vector<std::vector<StopCost>> stops(d.lines.size());
    for (size_t l = 0; l < d.lines.size(); ++l) {
        for (const BusStop& s : d.lines[l].stops) {
            StopCost c;
            c.snap = d.snap(s.at, Profile::Walking);
            if (c.snap) {
                // Only the metres are used here; the returned seconds are ignored because walk
                // times are recomputed at kWalkSpeed.
                d.costTo(fromTree, *c.snap, &c.toMetres);
                d.costTo(toTree, *c.snap, &c.fromMetres);
                c.toMetres += c.snap->offMetres;
                c.fromMetres += c.snap->offMetres;
            } else {
                // A stop that cannot be snapped gets infinite distances, so every kMaxWalkMetres
                // check rejects it as a first board or last alight.
                c.toMetres = c.fromMetres = std::numeric_limits<double>::infinity();
            }
            stops[l].push_back(c);
        }
    }
    auto rideMetres = [&](const Ride& ride) {
        const BusLine& line = d.lines[ride.line];
        double m = 0;
        // Sums the stop-to-stop driving paths between the two indexes, whatever the direction. For
        // example, board 4 and alight 1 add between[1], between[2] and between[3].
        const int lo = std::min(ride.board, ride.alight), hi = std::max(ride.board, ride.alight);
        for (int i = lo; i < hi; ++i) m += line.between[i].metres;
        return m;
    };
    auto rideSeconds = [&](const Ride& ride) {
        // One kStopSeconds per stop passed. For example, 2000 m over 3 stops gives 2000/5 + 3*30 =
        // 490 s.
        return rideMetres(ride) / kBusSpeed + kStopSeconds * std::abs(ride.alight - ride.board);
    };
    std::vector<Trip> trips;
    double walkMetres = 0;
    // walkMetres covers only snap to snap; the two snap offsets are added later when the walk leg
    // is built, so the sort key leaves them out.
    const double walkSeconds = d.costTo(fromTree, *snapTo, &walkMetres);
    if (std::isfinite(walkSeconds) && walkMetres <= kWalkOnlyMetres) trips.push_back({walkMetres / kWalkSpeed, {}, "walk"});
    // One bus, in either direction of its line.
    auto rides = [&](int l) {
        std::vector<Ride> out;
        const int n = static_cast<int>(d.lines[l].stops.size());
        for (int i = 0; i < n; ++i) {
            for (int j = 0; j < n; ++j) {
                if (i != j) out.push_back({l, j > i, i, j});
            }
        }
        return out;
    };
    for (int l = 0; l < static_cast<int>(d.lines.size()); ++l) {
        for (const Ride& ride : rides(l)) {
            const double a = stops[l][ride.board].toMetres, b = stops[l][ride.alight].fromMetres;
            if (a > kMaxWalkMetres || b > kMaxWalkMetres) continue;
            // For example, walks of 700 m and 350 m and a 490 s ride give 500 + 180 + 490 + 250 =
            // 1420 s.
            const double s = a / kWalkSpeed + kWaitSeconds + rideSeconds(ride) + b / kWalkSpeed;
            trips.push_back({s, {ride}, d.lines[l].name});
        }
    }
    // Two buses with a short walk between them.
    for (int l1 = 0; l1 < static_cast<int>(d.lines.size()); ++l1) {
        for (const Ride& first : rides(l1)) {
            // Pruned before the inner loops, because the first board walk is the same for every
            // second ride.
            if (stops[l1][first.board].toMetres > kMaxWalkMetres) continue;
            for (int l2 = 0; l2 < static_cast<int>(d.lines.size()); ++l2) {
                if (l2 == l1) continue;
                for (const Ride& second : rides(l2)) {
                    if (stops[l2][second.alight].fromMetres > kMaxWalkMetres) continue;
                    // The change walk is estimated from the straight line times 1.3, not from the
                    // graph. A 300 m gap becomes 390 m and passes; a 310 m gap becomes 403 m and
                    // is skipped.
                    const double change = MapData::metres(d.lines[l1].stops[first.alight].at, d.lines[l2].stops[second.board].at) * 1.3;
                    if (change > kMaxChangeMetres) continue;
                    // A wait is charged before each of the two rides, just as a wait leg is
                    // emitted before every ride below.
                    const double s = stops[l1][first.board].toMetres / kWalkSpeed + kWaitSeconds + rideSeconds(first) +
                                     change / kWalkSpeed + kWaitSeconds + rideSeconds(second) +
                                     stops[l2][second.alight].fromMetres / kWalkSpeed;
                    trips.push_back({s, {first, second}, d.lines[l1].name + "+" + d.lines[l2].name});
                }
            }
        }
    }
    if (trips.empty()) return noTrip();
    // stable_sort keeps insertion order among equal times: walk first, then single rides, then
    // pairs.
    std::stable_sort(trips.begin(), trips.end(), [](const Trip& a, const Trip& b) { return a.seconds < b.seconds; });
    std::vector<Trip> chosen;
    std::set<std::string> keys;
    // The check against `wanted` comes after an insertion, so the loop stops as soon as enough
    // distinct keys are chosen; later trips that repeat a key are dropped.
    for (const Trip& t : trips) {
        if (keys.insert(t.key).second) chosen.push_back(t);
        if (static_cast<int>(chosen.size()) >= wanted) break;
    }

    // An empty label from parseLatLon gives a fixed default name for the start and for the end.
    const std::string startName = fromLabel.empty() ? "起点" : fromLabel;
    const std::string endName = toLabel.empty() ? "终点" : toLabel;
    auto placeJson = [](const std::string& name, LatLng p) {
        return Json{{"name", name}, {"lon", round6(p.lng)}, {"lat", round6(p.lat)}, {"vertexType", "NORMAL"}};
    };
    auto stopJson = [&](int l, int i) {
        const BusStop& s = d.lines[l].stops[i];
        // The stop id is the line name and the stop's index in the line's own order. The same stop
        // therefore has the same id in both directions.
        Json j = {{"name", s.name}, {"stopId", "1:" + d.lines[l].name + "_" + std::to_string(i)}, {"lon", round6(s.at.lng)},
                  {"lat", round6(s.at.lat)}, {"vertexType", "TRANSIT"}};
        return j;
    };
    Json itineraries = Json::array();
    for (const Trip& trip : chosen) {
        Json legs = Json::array();
        // Each itinerary starts at the same fixed departure. Every leg advances `clock` by its own
        // millisecond-rounded duration, so startTime and endTime chain exactly from leg to leg.
        long long clock = kDepartureMs;
        double walkTime = 0, transitTime = 0, waitingTime = 0, walkDistance = 0;
        // The leg's end time and the clock advance use the same rounded milliseconds. This keeps
        // the next leg's start equal to this leg's end.
        auto walkLeg = [&](Json fromPlace, Json toPlace, std::vector<LatLng> pts, double metres) {
            const double seconds = metres / kWalkSpeed;
            Json leg = {{"startTime", clock}, {"endTime", clock + std::llround(seconds * 1000)}, {"mode", "WALK"},
                        {"distance", round1(metres)}, {"duration", round1(seconds)}, {"transitLeg", false},
                        {"from", fromPlace}, {"to", toPlace},
                        {"legGeometry", {{"points", encodePolyline(pts)}, {"length", pts.size()}}}, {"steps", Json::array()}};
            clock += std::llround(seconds * 1000);
            walkTime += seconds;
            walkDistance += metres;
            legs.push_back(leg);
        };
        if (trip.rides.empty()) {
            // If pathTo finds nothing, the geometry is just the straight line from start to end;
            // the reported metres still come from the tree.
            const auto path = d.pathTo(fromTree, *snapTo);
            std::vector<LatLng> pts{from};
            if (path) pts.insert(pts.end(), path->points.begin(), path->points.end());
            pts.push_back(to);
            // Both snap offsets are added here because walkMetres measured only snap to snap.
            walkLeg(placeJson(startName, from), placeJson(endName, to), pts, walkMetres + snapFrom->offMetres + snapTo->offMetres);
        }
        for (size_t k = 0; k < trip.rides.size(); ++k) {
            const Ride& ride = trip.rides[k];
            const BusLine& line = d.lines[ride.line];
            // The walk to the stop: from the start, or from the stop of the bus before.
            if (k == 0) {
                const StopCost& c = stops[ride.line][ride.board];
                std::vector<LatLng> pts{from};
                // c.snap is set here: a stop without a snap has infinite toMetres, and the search
                // skipped every such board stop.
                if (const auto path = d.pathTo(fromTree, *c.snap)) pts.insert(pts.end(), path->points.begin(), path->points.end());
                pts.push_back(line.stops[ride.board].at);
                // c.toMetres already includes the stop's offset, so only the start's offset is
                // added.
                walkLeg(placeJson(startName, from), stopJson(ride.line, ride.board), pts, c.toMetres + snapFrom->offMetres);
            } else {
                const Ride& prev = trip.rides[k - 1];
                const LatLng a = d.lines[prev.line].stops[prev.alight].at, b = line.stops[ride.board].at;
                // Drawn as a two-point straight line, with the same 1.3 factor the search used.
                walkLeg(stopJson(prev.line, prev.alight), stopJson(ride.line, ride.board), {a, b}, MapData::metres(a, b) * 1.3);
            }
            // The wait is not its own leg. It shows only as a gap between the walk's end and the
            // bus's start, and is counted in waitingTime.
            clock += static_cast<long long>(kWaitSeconds * 1000);
            waitingTime += kWaitSeconds;
            std::vector<LatLng> pts{line.stops[ride.board].at};
            Json intermediate = Json::array();
            const int step = ride.forward ? 1 : -1;
            // Walks stop indexes from board toward alight. Going forward, stretch i is between[i]
            // (stop i to i+1). Going backward it is between[i-1] reversed. For example, board 3
            // and alight 1 use between[2], then between[1], both reversed.
            for (int i = ride.board; i != ride.alight; i += step) {
                const int seg = ride.forward ? i : i - 1;
                std::vector<LatLng> part = line.between[seg].points;
                if (!ride.forward) std::reverse(part.begin(), part.end());
                for (const LatLng& p : part) {
                    // Points within 1 cm of the previous one are skipped, so shared endpoints
                    // where stretches join appear once.
                    if (pts.empty() || MapData::metres(pts.back(), p) > 0.01) pts.push_back(p);
                }
                // The loop never reaches alight, and board is excluded here, so only the stops
                // passed in between are listed.
                if (i != ride.board) intermediate.push_back(stopJson(ride.line, i));
            }
            pts.push_back(line.stops[ride.alight].at);
            const double metres = rideMetres(ride), seconds = rideSeconds(ride);
            // The headsign is the terminal in the direction of travel: the last stop when going
            // forward, the first when going back.
            const std::string headsign = ride.forward ? line.stops.back().name : line.stops.front().name;
            legs.push_back({{"startTime", clock}, {"endTime", clock + std::llround(seconds * 1000)}, {"mode", "BUS"},
                            {"route", line.name}, {"routeShortName", line.name}, {"routeLongName", line.longName},
                            {"agencyName", d.agency}, {"headsign", headsign}, {"distance", round1(metres)},
                            {"duration", round1(seconds)}, {"transitLeg", true}, {"from", stopJson(ride.line, ride.board)},
                            {"to", stopJson(ride.line, ride.alight)}, {"intermediateStops", intermediate},
                            {"legGeometry", {{"points", encodePolyline(pts)}, {"length", pts.size()}}}, {"steps", Json::array()}});
            clock += std::llround(seconds * 1000);
            transitTime += seconds;
            // A final walk follows only the last ride.
            if (k + 1 == trip.rides.size()) {
                const StopCost& c = stops[ride.line][ride.alight];
                std::vector<LatLng> back{to};
                if (const auto path = d.pathTo(toTree, *c.snap)) back.insert(back.end(), path->points.begin(), path->points.end());
                back.push_back(line.stops[ride.alight].at);
                // The points are gathered starting at the end, from the end's tree. They are
                // reversed so the leg runs from the stop to the end.
                std::reverse(back.begin(), back.end());
                walkLeg(stopJson(ride.line, ride.alight), placeJson(endName, to), back, c.fromMetres + snapTo->offMetres);
            }
        }
        // Taken from the clock, so it includes the rounding of each leg and the waits. It can
        // differ from trip.seconds, which also leaves out the snap offsets.
        const double duration = (clock - kDepartureMs) / 1000.0;
        itineraries.push_back({{"duration", std::llround(duration)}, {"startTime", kDepartureMs}, {"endTime", clock},
                               {"walkTime", std::llround(walkTime)}, {"transitTime", std::llround(transitTime)},
                               {"waitingTime", std::llround(waitingTime)}, {"walkDistance", round1(walkDistance)},
                               {"transfers", std::max<long>(0, static_cast<long>(trip.rides.size()) - 1)}, {"legs", legs}});
    }
    Json planJson = {{"date", kDepartureMs}, {"from", placeJson(startName, from)}, {"to", placeJson(endName, to)},
                     {"itineraries", itineraries}};
    return jsonAnswer({{"requestParameters", params}, {"plan", planJson}});
}

}  // namespace devserver::map
