/*
 * Implements the helpers shared by the map service files: JSON answers, splitting, strict number
 * and "lat,lon" parsing, and distance and coordinate text. The parsers leave their coordinate
 * outputs untouched when they return false.
 */
#include "devserver/MapAnswers.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <sstream>

namespace devserver::map {

namespace {

// Writes compact output; invalid UTF-8 in strings is replaced instead of throwing.
std::string dump(const Json& j) { return j.dump(-1, ' ', false, Json::error_handler_t::replace); }

}  // namespace

Answer jsonAnswer(const Json& j, int status) { return Answer::json(dump(j), status); }

std::vector<std::string> split(const std::string& s, char by) {
    std::vector<std::string> out;
    std::stringstream ss(s);
    // Empty input gives no parts, and a trailing separator adds no empty part: "a,,b" gives three
    // parts, "a," gives one.
    for (std::string part; std::getline(ss, part, by);) out.push_back(part);
    return out;
}

bool parseNumber(const std::string& s, double* out) {
    if (s.empty()) return false;
    char* end = nullptr;
    const double v = std::strtod(s.c_str(), &end);
    // strtod must consume the whole text and the value must be finite, so trailing characters or
    // "1e999" fail.
    if (end == s.c_str() || *end != '\0' || !std::isfinite(v)) return false;
    *out = v;
    return true;
}

bool parseLatLon(std::string s, LatLng* out, std::string* label) {
    const size_t sep = s.find("::");
    if (sep != std::string::npos) {
        // The label is written even when the coordinates after it fail to parse.
        if (label) *label = s.substr(0, sep);
        s = s.substr(sep + 2);
    }
    const auto parts = split(s, ',');
    double lat = 0, lng = 0;
    if (parts.size() != 2 || !parseNumber(parts[0], &lat) || !parseNumber(parts[1], &lng)) return false;
    if (std::abs(lat) > 90 || std::abs(lng) > 180) return false;
    *out = {lat, lng};
    return true;
}

std::string distanceText(double metres) {
    char buf[32];
    // Rounds to the nearest 10 m, at least 0. For 994 m this gives "990米". For 996 m the rounded
    // 1000 switches to kilometres, which are written from the unrounded value as "1.0公里".
    const long tens = std::max(0L, std::lround(metres / 10.0) * 10);
    if (tens < 1000) {
        std::snprintf(buf, sizeof buf, "%ld米", tens);
    } else {
        std::snprintf(buf, sizeof buf, "%.1f公里", metres / 1000.0);
    }
    return buf;
}

std::string fixed6(double v) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.6f", v);
    return buf;
}

}  // namespace devserver::map
