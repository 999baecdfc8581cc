#pragma once
// What the files of the map service (MapService.h) share: numbers read from a request and written
// into an answer, and one leg of a route with its Chinese steps (for the route API and the web
// navigation page). Only the map service's own files include it.

#include "devserver/DevServer.h"
#include "devserver/MapData.h"

#include <nlohmann/json.hpp>

#include <cmath>
#include <string>
#include <vector>

namespace devserver::map {

using Json = nlohmann::ordered_json;

inline double round6(double v) { return std::round(v * 1e6) / 1e6; }
inline double round1(double v) { return std::round(v * 10) / 10; }
// [lon, lat], as GeoJSON and OSRM write a point.
inline Json lonLat(LatLng p) { return Json::array({round6(p.lng), round6(p.lat)}); }

Answer jsonAnswer(const Json& j, int status = 200);
std::vector<std::string> split(const std::string& s, char by);
// A whole finite number, nothing before or after it.
bool parseNumber(const std::string& s, double* out);
// "lat,lon", also OpenTripPlanner's "name::lat,lon" (the name into `label`).
bool parseLatLon(std::string s, LatLng* out, std::string* label = nullptr);
// "350米", "1.2公里".
std::string distanceText(double metres);
// Six decimals, as text.
std::string fixed6(double v);

// One leg of an OSRM route: its steps, the last one the arrival (at the end of the route, or at a
// way point when `lastLeg` is false).
Json legOf(const MapData& data, const Path& path, Profile profile, bool geojson, bool lastLeg = true);

}  // namespace devserver::map
