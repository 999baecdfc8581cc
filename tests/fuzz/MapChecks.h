#pragma once
// What every route the map kit reads must hold, whatever the answer, and the answer made of an
// input (shared by the map kit's targets).

#include "platform/map/RouteSearch.h"
#include "tests/fuzz/FuzzSupport.h"

namespace lqfuzz {

inline bool insideTheWorld(pf::LocationCoordinate2D c) { return pf::RouteSearch::isValidPoint(c); }

// The input as the map service's answer: status 200 with the input as its body.
inline pf::HttpResponse answerOf(const QByteArray& input) {
    pf::HttpResponse response;
    response.statusCode = 200;
    response.body = input;
    return response;
}

// Routes only with a success or "not found"; no result with a bad answer; no negative lengths or
// times, steps pointing one of twelve ways, points inside the world.
inline void checkRoutes(const std::optional<pf::RouteResult>& result, int error, const QByteArray& input) {
    if (result && error != pf::SearchNoError && error != pf::SearchResultNotFound) fail("a result with a failure", input);
    if (!result && error != pf::SearchBadAnswer) fail("no result, and not a bad answer", input);
    if (!result) return;
    if (error == pf::SearchResultNotFound && !result->routes.empty()) fail("routes with 'not found'", input);
    for (const pf::RouteLine& line : result->routes) {
        if (line.distanceMetres < 0 || line.duration.totalSeconds() < 0) fail("a negative route length or time", input);
        if (!insideTheWorld(line.starting.location) || !insideTheWorld(line.terminal.location))
            fail("an end outside the world", input);
        for (const pf::RouteNode& w : line.wayPoints) {
            if (!insideTheWorld(w.location)) fail("a way point outside the world", input);
        }
        for (const pf::RouteStep& s : line.steps) {
            if (s.direction < 0 || s.direction > 11) fail("a direction beyond the twelve", input);
            if (s.distanceMetres < 0 || s.durationSeconds < 0) fail("a negative step length or time", input);
            for (const pf::MapPoint& p : s.points) {
                if (!insideTheWorld(pf::mercator::coordinateForMapPoint(p))) fail("a step point outside the world", input);
            }
            (void)s.instruction.size();
        }
    }
}

}  // namespace lqfuzz
