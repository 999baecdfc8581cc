#pragma once
// Reads the route services' answers into the map kit's routes: OSRM's route API (by car and on
// foot) and OpenTripPlanner's plan API (by public transport). Internal to RouteSearch.
//
// A value of the wrong kind reads as missing: a route, leg, step or itinerary that is no object
// is left out, a list that is no list is empty, a point that is not a pair of numbers inside the
// world's degrees is not there, and a number that is not finite is none. Only an answer that has
// not the shape of one at all (no "routes" list, no "plan" object) is a bad answer.

#include "platform/map/RouteSearch.h"
#include "platform/net/HttpResponse.h"

#include <optional>

namespace pf::routeanswer {

// The routes, or no value; `*error` is SearchNoError, SearchResultNotFound (the service found no
// route; an empty result comes with it), SearchNetworkError or SearchBadAnswer.
std::optional<RouteResult> readOsrm(const HttpResponse& response, RouteMode mode, const RouteSearchOption& option,
                                    int* error);
std::optional<RouteResult> readPlan(const HttpResponse& response, const TransitRouteSearchOption& option, int* error);

}  // namespace pf::routeanswer
