// The map service's routes by car and on foot (the OSRM route API), with their steps in Chinese.
#include "devserver/MapAnswers.h"
#include "devserver/MapService.h"

#include <algorithm>
#include <cmath>

namespace devserver::map {

namespace {

// ---- Chinese texts of route steps ----------------------------------------------------------

std::string compassWord(double bearing) {
    static const char* words[] = {"北", "东北", "东", "东南", "南", "西南", "西", "西北"};
    // Normalises the bearing into [0, 360) and rounds it to the nearest 45° sector; the modulo
    // folds 360 back to north. For example, 350 gives 7.78, which rounds to 8 and then becomes 0
    // (north); 100 gives 2.22, which becomes 2 (east).
    return words[static_cast<long>(std::lround(std::fmod(bearing + 360.0, 360.0) / 45.0)) % 8];
}

struct Turn {
    std::string type;
    std::string modifier;
    std::string word;
};

// The turn from one bearing to the next: positive angles turn right.
Turn turnBetween(double before, double after) {
    // Brings the difference into [-180, 180). For example, before 350 and after 10: fmod(560, 360)
    // = 200, minus 180 gives 20. Since 20 is not below 20, this is a slight right.
    double d = std::fmod(after - before + 540.0, 360.0) - 180.0;
    const double a = std::abs(d);
    const bool right = d > 0;
    // The bands are by absolute angle: under 20° straight, under 60° slight, under 135° normal,
    // under 170° sharp, and anything else a U-turn.
    if (a < 20) return {"new name", "straight", "直行"};
    if (a < 60) return {"turn", right ? "slight right" : "slight left", right ? "向右前方行驶" : "向左前方行驶"};
    if (a < 135) return {"turn", right ? "right" : "left", right ? "右转" : "左转"};
    if (a < 170) return {"turn", right ? "sharp right" : "sharp left", right ? "向右急转" : "向左急转"};
    return {"turn", "uturn", "掉头"};
}

// ---- a path's stretches ---------------------------------------------------------------------


struct Group {
    // Inclusive indexes into the path's points, so a group covers the stretches from first to last
    // - 1.
    size_t first = 0, last = 0;  // point indexes
    std::string name;
    double metres = 0;
    double seconds = 0;
};

// The stretches of a path grouped by road name (very short groups join a neighbour).
std::vector<Group> groupsOf(const MapData& data, const Path& path, Profile profile) {
    // Consecutive stretches with the same road name form one group. A stretch with no road gets an
    // empty name, and it (or a road whose speed is 0) is timed at 1.4 m/s.
    std::vector<Group> groups;
    for (size_t i = 0; i + 1 < path.points.size(); ++i) {
        const int road = path.roads[i];
        const std::string name = road >= 0 ? data.roads[road].name : std::string();
        const double m = MapData::metres(path.points[i], path.points[i + 1]);
        const double v = road >= 0 ? MapData::speed(data.roads[road].cls, profile) : 1.4;
        if (groups.empty() || groups.back().name != name) groups.push_back({i, i, name, 0, 0});
        Group& g = groups.back();
        g.last = i + 1;
        g.metres += m;
        g.seconds += m / (v > 0 ? v : 1.4);
    }
    bool merged = true;
    // Each pass folds the first group under 15 m into the group before it (or the next group, if
    // it is the first), then joins neighbours that now share a name. Passes repeat until nothing
    // merges or only one group is left.
    while (merged && groups.size() > 1) {
        merged = false;
        for (size_t i = 0; i < groups.size(); ++i) {
            if (groups[i].metres >= 15) continue;
            const size_t into = i == 0 ? 1 : i - 1;
            Group& g = groups[into];
            g.first = std::min(g.first, groups[i].first);
            g.last = std::max(g.last, groups[i].last);
            g.metres += groups[i].metres;
            g.seconds += groups[i].seconds;
            groups.erase(groups.begin() + static_cast<long>(i));
            merged = true;
            break;
        }
        // Needed after a fold: removing a short group can leave two groups with the same name side
        // by side.
        for (size_t i = 0; i + 1 < groups.size();) {
            if (groups[i].name == groups[i + 1].name) {
                groups[i].last = groups[i + 1].last;
                groups[i].metres += groups[i + 1].metres;
                groups[i].seconds += groups[i + 1].seconds;
                groups.erase(groups.begin() + static_cast<long>(i) + 1);
            } else {
                ++i;
            }
        }
    }
    return groups;
}

// Either an encoded polyline string or a GeoJSON LineString built from lonLat of each point.
Json geometry(const std::vector<LatLng>& pts, bool geojson) {
    if (!geojson) return encodePolyline(pts);
    Json coords = Json::array();
    for (const LatLng& p : pts) coords.push_back(lonLat(p));
    return {{"type", "LineString"}, {"coordinates", coords}};
}

// The heading leaving the first point of a line (or reaching its last), measured to the first
// point at least a few metres away, so that points a hair apart give no heading of their own.
double headingAlong(const std::vector<LatLng>& pts, bool leaving) {
    // Looks outward from the chosen end for the first point at least 5 m away. If none is found it
    // uses the farthest point. A single point gives 0.
    const LatLng from = leaving ? pts.front() : pts.back();
    for (size_t k = 1; k < pts.size(); ++k) {
        const LatLng other = leaving ? pts[k] : pts[pts.size() - 1 - k];
        if (MapData::metres(from, other) >= 5 || k + 1 == pts.size()) {
            return leaving ? MapData::bearing(from, other) : MapData::bearing(other, from);
        }
    }
    return 0;
}

Json osrmError(const std::string& code, const std::string& message) { return {{"code", code}, {"message", message}}; }

}  // namespace

// Google's encoded polyline format: coordinates at 1e-5 degrees, each value a delta from the
// previous point. Negatives are zigzagged by inverting the shifted value, then split into 5-bit
// chunks with 0x20 as the continuation bit, each offset by 63. For example, a delta of 1 encodes
// as 'A' and -1 as '@'.
std::string encodePolyline(const std::vector<LatLng>& points) {
    std::string out;
    long lastLat = 0, lastLng = 0;
    auto put = [&](long v) {
        unsigned long u = v < 0 ? ~(static_cast<unsigned long>(v) << 1) : (static_cast<unsigned long>(v) << 1);
        while (u >= 0x20) {
            out.push_back(static_cast<char>((0x20 | (u & 0x1f)) + 63));
            u >>= 5;
        }
        out.push_back(static_cast<char>(u + 63));
    };
    for (const LatLng& p : points) {
        const long lat = std::lround(p.lat * 1e5), lng = std::lround(p.lng * 1e5);
        put(lat - lastLat);
        put(lng - lastLng);
        lastLat = lat;
        lastLng = lng;
    }
    return out;
}

// One OSRM leg: a step per road group, each turn worked out from the heading that ended the
// previous group, then a zero-length arrive step.
Json legOf(const MapData& data, const Path& path, Profile profile, bool geojson, bool lastLeg) {
    const bool walking = profile == Profile::Walking;
    const std::string verb = walking ? "步行" : "行驶";
    const std::string mode = walking ? "walking" : "driving";
    const auto groups = groupsOf(data, path, profile);
    Json steps = Json::array();
    double before = 0;
    for (size_t g = 0; g < groups.size(); ++g) {
        const Group& gr = groups[g];
        // The group's last point is included, so each step's geometry touches the next step's
        // first point.
        const std::vector<LatLng> pts(path.points.begin() + static_cast<long>(gr.first),
                                      path.points.begin() + static_cast<long>(gr.last) + 1);
        const double after = headingAlong(pts, true);
        const std::string road = gr.name.empty() ? "无名道路" : gr.name;
        const std::string along = "沿" + road + "向" + compassWord(after) + verb + distanceText(gr.metres);
        Json maneuver;
        maneuver["location"] = lonLat(pts.front());
        maneuver["bearing_before"] = g == 0 ? 0 : std::lround(before);
        maneuver["bearing_after"] = std::lround(after);
        if (g == 0) {
            maneuver["type"] = "depart";
            maneuver["instruction"] = along;
        } else {
            const Turn t = turnBetween(before, after);
            maneuver["type"] = t.type;
            maneuver["modifier"] = t.modifier;
            maneuver["instruction"] = t.word + "，" + along;
        }
        steps.push_back({{"distance", round1(gr.metres)}, {"duration", round1(gr.seconds)}, {"weight", round1(gr.seconds)},
                         {"name", gr.name}, {"mode", mode}, {"driving_side", "right"}, {"geometry", geometry(pts, geojson)},
                         {"maneuver", maneuver}});
        // The heading arriving at this group's end becomes bearing_before and the turn base for
        // the next step.
        before = headingAlong(pts, false);
    }
    const LatLng end = path.points.back();
    // The arrive step has no length; its geometry repeats the end point so it is still a valid
    // line.
    steps.push_back({{"distance", 0}, {"duration", 0}, {"weight", 0}, {"name", groups.empty() ? "" : groups.back().name},
                     {"mode", mode}, {"driving_side", "right"}, {"geometry", geometry({end, end}, geojson)},
                     {"maneuver", {{"location", lonLat(end)}, {"bearing_before", std::lround(before)}, {"bearing_after", 0},
                                   {"type", "arrive"}, {"instruction", lastLeg ? "到达终点" : "到达途经点"}}}});
    // The summary names the two longest roads, in order of travel.
    std::vector<const Group*> longest;
    // Pointers into `groups`, which outlives this code. Sorting by length and keeping two, then
    // re-sorting by first point index, lists the longest roads in travel order.
    for (const Group& g : groups) longest.push_back(&g);
    std::sort(longest.begin(), longest.end(), [](const Group* a, const Group* b) { return a->metres > b->metres; });
    if (longest.size() > 2) longest.resize(2);
    std::sort(longest.begin(), longest.end(), [](const Group* a, const Group* b) { return a->first < b->first; });
    std::string summary;
    // A group with an empty name still adds an entry, which can leave an empty name in the
    // summary.
    for (const Group* g : longest) summary += (summary.empty() ? "" : ", ") + g->name;
    return {{"distance", round1(path.metres)}, {"duration", round1(path.seconds)}, {"weight", round1(path.seconds)},
            {"summary", summary}, {"steps", steps}};
}

Answer MapService::route(const Request& r, const std::string& rest) const {
    // Expects route/v1/<profile>/<coordinates>; any other shape gets the InvalidUrl error.
    const auto parts = split(rest, '/');
    if (parts.size() != 4 || parts[0] != "route" || parts[1] != "v1") {
        return jsonAnswer(osrmError("InvalidUrl", "URL string malformed close to position 1: \"/\""), 400);
    }
    Profile profile;
    if (parts[2] == "driving" || parts[2] == "car") {
        profile = Profile::Driving;
    } else if (parts[2] == "walking" || parts[2] == "foot") {
        profile = Profile::Walking;
    } else {
        return jsonAnswer(osrmError("InvalidOptions", "Profile not found: " + parts[2]), 400);
    }
    std::vector<LatLng> asked;
    // Coordinates are separated by semicolons, each given as longitude,latitude in OSRM order and
    // checked against valid degree ranges.
    for (const auto& pair : split(parts[3], ';')) {
        const auto xy = split(pair, ',');
        double lng = 0, lat = 0;
        if (xy.size() != 2 || !parseNumber(xy[0], &lng) || !parseNumber(xy[1], &lat) || std::abs(lat) > 90 ||
            std::abs(lng) > 180) {
            return jsonAnswer(osrmError("InvalidQuery", "Query string malformed close to position 1"), 400);
        }
        asked.push_back({lat, lng});
    }
    if (asked.size() < 2) return jsonAnswer(osrmError("InvalidQuery", "Number of coordinates needs to be at least two."), 400);
    const bool geojson = r.queryValue("geometries") == "geojson";

    std::vector<Snap> snaps;
    for (const LatLng& p : asked) {
        const auto s = data_->snap(p, profile);
        // A point more than 5000 m from its snapped edge fails the whole request.
        if (!s || s->offMetres > 5000) return jsonAnswer(osrmError("NoSegment", "Could not find a matching segment for any coordinate."), 400);
        snaps.push_back(*s);
    }
    Json legs = Json::array();
    std::vector<LatLng> all;
    double metres = 0, seconds = 0;
    for (size_t i = 0; i + 1 < snaps.size(); ++i) {
        const auto path = data_->route(snaps[i], snaps[i + 1], profile);
        if (!path) return jsonAnswer(osrmError("NoRoute", "Impossible route between points"), 400);
        // Only the leg into the final coordinate says it reaches the end; earlier legs say they
        // reach a waypoint.
        legs.push_back(legOf(*data_, *path, profile, geojson, i + 2 == snaps.size()));
        for (const LatLng& p : path->points) {
            // Consecutive legs share their joining point; the 1 cm check keeps it once in the
            // overall geometry.
            if (all.empty() || MapData::metres(all.back(), p) > 0.01) all.push_back(p);
        }
        metres += path->metres;
        seconds += path->seconds;
    }
    Json waypoints = Json::array();
    for (size_t i = 0; i < snaps.size(); ++i) {
        // The waypoint's name is the road of the edge it snapped to.
        const int road = data_->edges()[snaps[i].edge].road;
        waypoints.push_back({{"hint", ""}, {"distance", round1(snaps[i].offMetres)}, {"name", data_->roads[road].name},
                             {"location", lonLat(snaps[i].at)}});
    }
    // Weight equals duration, so seconds double as the routing weight.
    Json route = {{"distance", round1(metres)}, {"duration", round1(seconds)}, {"weight", round1(seconds)},
                  {"weight_name", "routability"}, {"geometry", geometry(all, geojson)}, {"legs", legs}};
    return jsonAnswer({{"code", "Ok"}, {"routes", Json::array({route})}, {"waypoints", waypoints}});
}

}  // namespace devserver::map
