/*
 * Reads OSRM route answers and transit "plan" answers into RouteResult values, setting the error
 * code on every path. Both readers first require a JSON object body; a missing or non-object body
 * counts as a network error if the response failed and as a bad answer otherwise. An answer that
 * says there is no route gives an empty result with SearchResultNotFound. An answer that cannot be
 * read gives no result. Entries that cannot be read (routes, steps, legs, coordinates) are skipped
 * rather than failing the whole answer.
 */
#include "platform/map/RouteReader.h"

#include "platform/foundation/AnswerReading.h"
#include "platform/foundation/Json.h"
#include "platform/map/RouteText.h"

#include <algorithm>
#include <climits>

namespace pf::routeanswer {

namespace {

// The answer's object, or no value (with the error that says why).
std::optional<Value> decodeObject(const HttpResponse& response, int* error) {
    // An empty body is never decoded. A top level that is not an object fails the same way as one
    // that does not decode.
    std::optional<Value> doc = response.body.isEmpty() ? std::nullopt : json::decode(response.body);
    if (!doc || !doc->isDictionary()) {
        *error = response.failed() ? SearchNetworkError : SearchBadAnswer;
        return std::nullopt;
    }
    return doc;
}

// A missing or non-numeric value reads as 0.
double number(const Value& v) { return answer::number(v).value_or(0); }

// Metres or seconds: whole, and never below 0.
int amount(const Value& v) { return std::max(0, answer::whole(v).value_or(0)); }

// The raw number goes through the same whole-number reading as values from the answer, so metres
// summed as doubles round the same way.
int amount(double v) { return std::max(0, answer::whole(Value(v)).value_or(0)); }

// [lon, lat] as OSRM and GeoJSON write it: two numbers inside the world's degrees.
std::optional<LocationCoordinate2D> lonLat(const Value& v) {
    // Entries past the second are ignored.
    if (!v.isArray() || v.count() < 2) return std::nullopt;
    const Value& lon = v.at(0);
    const Value& lat = v.at(1);
    if (!(lon.isInt() || lon.isDouble()) || !(lat.isInt() || lat.isDouble())) return std::nullopt;
    // The array gives longitude first, and the coordinate takes latitude first.
    const LocationCoordinate2D c{lat.toDouble(), lon.toDouble()};
    if (!RouteSearch::isValidPoint(c)) return std::nullopt;
    return c;
}

// Coordinates that cannot be read are left out, so the line joins the points on either side of
// them.
std::vector<MapPoint> geoJsonPoints(const Value& geometry) {
    std::vector<MapPoint> points;
    for (const Value& c : geometry["coordinates"].toArray()) {
        if (auto ll = lonLat(c)) points.push_back(mercator::mapPointForCoordinate(*ll));
    }
    return points;
}

std::optional<RouteStep> osrmStep(const Value& s, RouteMode mode) {
    if (!s.isDictionary()) return std::nullopt;
    const Value& maneuver = s["maneuver"];
    RouteStep step;
    // An unreadable manoeuvre location leaves the default coordinate.
    step.entrance.location = lonLat(maneuver["location"]).value_or(LocationCoordinate2D{});
    step.entrance.title = answer::text(s["name"]);
    step.distanceMetres = amount(s["distance"]);
    step.durationSeconds = amount(s["duration"]);
    step.points = geoJsonPoints(s["geometry"]);
    // With no readable geometry, the exit keeps its default location.
    if (!step.points.empty()) step.exit.location = mercator::coordinateForMapPoint(step.points.back());
    const QString type = answer::text(maneuver["type"]);
    // An arrival has no heading after it, so the heading into it is used.
    const double bearing =
        type == QLatin1String("arrive") ? number(maneuver["bearing_before"]) : number(maneuver["bearing_after"]);
    step.direction = routetext::twelfths(bearing);
    step.entranceInstruction = answer::text(maneuver["instruction"]);
    // The answer's own instruction wins. Only when it is empty is one built from the manoeuvre
    // type, modifier, street name, heading and distance, worded for walking if the mode is
    // walking.
    if (step.entranceInstruction.isEmpty()) {
        step.entranceInstruction = routetext::maneuverInstruction(type, answer::text(maneuver["modifier"]),
                                                                  step.entrance.title, bearing, step.distanceMetres,
                                                                  mode == RouteMode::Walking);
    }
    step.instruction = step.entranceInstruction;
    return step;
}

std::optional<RouteResult> osrm(const Value& doc, RouteMode mode, const RouteSearchOption& option, int* error) {
    const QString code = answer::text(doc["code"]);
    // These codes are a clean "no route": an empty result, not a missing one.
    if (code == QLatin1String("NoRoute") || code == QLatin1String("NoSegment")) {
        *error = SearchResultNotFound;
        return RouteResult{mode, {}};
    }
    const Value& routes = doc["routes"];
    // Any other code, or routes that are not an array, make the whole answer unreadable.
    if (code != QLatin1String("Ok") || !routes.isArray()) {
        *error = SearchBadAnswer;
        return std::nullopt;
    }
    // Where the route meets the searched points, in order: from, the way points, to. A way point
    // that cannot be read is not known, and the searched point stands for it.
    std::vector<std::optional<LocationCoordinate2D>> snapped;
    QString lastName;
    // One entry per waypoint, with no value where its location cannot be read. With no waypoints
    // array, nothing is snapped and the searched points stand.
    for (const Value& w : doc["waypoints"].toArray()) {
        snapped.push_back(lonLat(w["location"]));
        lastName = answer::text(w["name"]);
    }
    RouteResult result{mode, {}};
    for (const Value& r : routes.toArray()) {
        if (!r.isDictionary()) continue;
        RouteLine line;
        line.distanceMetres = amount(r["distance"]);
        line.duration = RouteDuration::fromSeconds(amount(r["duration"]));
        line.starting = {option.from.point, option.from.name};
        line.terminal = {option.to.point, option.to.name};
        if (!snapped.empty()) {
            if (snapped.front()) line.starting.location = *snapped.front();
            if (snapped.back()) line.terminal.location = *snapped.back();
            // The last waypoint's name is used only when the search gave no destination name.
            if (line.terminal.title.isEmpty()) line.terminal.title = lastName;
        }
        // Way points are matched by position, so this needs exactly from, each way point and to.
        // With 2 way points and only 3 snapped entries, both way points keep their searched
        // points.
        const bool allSnapped = snapped.size() == option.wayPoints.size() + 2;
        for (size_t i = 0; i < option.wayPoints.size(); ++i) {
            const PlanNode& w = option.wayPoints[i];
            const auto at = allSnapped ? snapped[i + 1] : std::nullopt;
            line.wayPoints.push_back({at.value_or(w.point), w.name});
        }
        // The steps of every leg go into one list, in order.
        for (const Value& leg : r["legs"].toArray()) {
            for (const Value& s : leg["steps"].toArray()) {
                if (auto step = osrmStep(s, mode)) line.steps.push_back(std::move(*step));
            }
        }
        result.routes.push_back(std::move(line));
    }
    // An empty routes array means not found. A non-empty one with no dictionary in it means a bad
    // answer.
    if (result.routes.empty() && !routes.toArray().empty()) {
        *error = SearchBadAnswer;  // routes, but none that can be read
        return std::nullopt;
    }
    *error = result.routes.empty() ? SearchResultNotFound : SearchNoError;
    return result;
}

// A place of the plan: its point when it lies inside the world's degrees, else `fallback`.
RouteNode place(const Value& p, LocationCoordinate2D fallback = {}) {
    // A missing lat or lon reads as 0 before the point is checked.
    const LocationCoordinate2D at{number(p["lat"]), number(p["lon"])};
    return RouteNode{RouteSearch::isValidPoint(at) ? at : fallback, answer::text(p["name"])};
}

std::optional<RouteStep> planLeg(const Value& leg, bool last, const TransitRouteSearchOption& option, double* distance) {
    if (!leg.isDictionary()) return std::nullopt;
    RouteStep step;
    step.entrance = place(leg["from"]);
    step.exit = place(leg["to"]);
    // The last leg ends at the destination, so it takes the searched name when there is one.
    if (last && !option.to.name.isEmpty()) step.exit.title = option.to.name;
    step.distanceMetres = amount(leg["distance"]);
    step.durationSeconds = amount(leg["duration"]);
    *distance += std::max(0.0, number(leg["distance"]));
    // Decoded coordinates outside the world's degrees are dropped.
    for (const auto& c : decodePolyline(answer::text(leg["legGeometry"]["points"]))) {
        if (RouteSearch::isValidPoint(c)) step.points.push_back(mercator::mapPointForCoordinate(c));
    }
    const Value& intermediate = leg["intermediateStops"];
    // The stops ridden are the intermediate stops plus the one alighted at: 3 intermediate stops
    // give 4. When the answer has no such array, -1 is passed.
    const int stops = intermediate.isArray() ? intermediate.count() + 1 : -1;
    QString route = answer::text(leg["routeShortName"]);
    if (route.isEmpty()) route = answer::text(leg["route"]);
    step.instruction = routetext::transitInstruction(answer::text(leg["mode"]), route, answer::text(leg["headsign"]),
                                                     step.entrance.title, step.exit.title, step.distanceMetres, stops,
                                                     last);
    return step;
}

std::optional<RouteResult> plan(const Value& doc, const TransitRouteSearchOption& option, int* error) {
    // An error object in the answer means no itinerary was found.
    if (doc["error"].isDictionary()) {
        *error = SearchResultNotFound;
        return RouteResult{RouteMode::Transit, {}};
    }
    const Value& plan = doc["plan"];
    if (!plan.isDictionary()) {
        *error = SearchBadAnswer;
        return std::nullopt;
    }
    RouteResult result{RouteMode::Transit, {}};
    const Array& itineraries = plan["itineraries"].toArray();
    for (const Value& it : itineraries) {
        if (!it.isDictionary()) continue;
        RouteLine line;
        line.duration = RouteDuration::fromSeconds(amount(it["duration"]));
        // The plan's own from and to are shared by every itinerary. Each falls back to the
        // searched point when its coordinates are invalid.
        line.starting = place(plan["from"], option.from.point);
        line.terminal = place(plan["to"], option.to.point);
        if (!option.to.name.isEmpty()) line.terminal.title = option.to.name;
        // The legs that can be read; the last of them ends at the destination.
        std::vector<const Value*> legs;
        for (const Value& leg : it["legs"].toArray()) {
            // The legs are collected first, so that "last" means the last readable leg. With legs
            // [A, junk, B], B ends at the destination.
            if (leg.isDictionary()) legs.push_back(&leg);
        }
        double distance = 0;
        for (size_t i = 0; i < legs.size(); ++i) {
            if (auto step = planLeg(*legs[i], i + 1 == legs.size(), option, &distance)) {
                line.steps.push_back(std::move(*step));
            }
        }
        // The itinerary's distance is the sum of its legs.
        line.distanceMetres = amount(distance);
        result.routes.push_back(std::move(line));
    }
    // An empty itineraries list means not found. A non-empty one with no dictionary in it means a
    // bad answer.
    if (result.routes.empty() && !itineraries.empty()) {
        *error = SearchBadAnswer;  // itineraries, but none that can be read
        return std::nullopt;
    }
    *error = result.routes.empty() ? SearchResultNotFound : SearchNoError;
    return result;
}

}  // namespace

std::optional<RouteResult> readOsrm(const HttpResponse& response, RouteMode mode, const RouteSearchOption& option,
                                    int* error) {
    // On failure, decodeObject has already set the error.
    const std::optional<Value> doc = decodeObject(response, error);
    if (!doc) return std::nullopt;
    auto result = osrm(*doc, mode, option, error);
    // An answer that cannot be read on a failed response reports a network error rather than a bad
    // answer. A not-found result keeps its code.
    if (!result && response.failed()) *error = SearchNetworkError;
    return result;
}

std::optional<RouteResult> readPlan(const HttpResponse& response, const TransitRouteSearchOption& option, int* error) {
    const std::optional<Value> doc = decodeObject(response, error);
    if (!doc) return std::nullopt;
    auto result = plan(*doc, option, error);
    // The same as for OSRM: a failed response outranks a bad answer, and a not-found result
    // stands.
    if (!result && response.failed()) *error = SearchNetworkError;
    return result;
}

}  // namespace pf::routeanswer
