#include "devserver/MapService.h"

#include "devserver/Html.h"
#include "devserver/OfflinePackage.h"

#include "devserver/MapTiles.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <functional>
#include <limits>
#include <map>
#include <set>
#include <sstream>

namespace devserver::map {

namespace {

using Json = nlohmann::ordered_json;
constexpr double kPi = 3.14159265358979323846;

double round6(double v) { return std::round(v * 1e6) / 1e6; }
double round1(double v) { return std::round(v * 10) / 10; }

Json lonLat(LatLng p) { return Json::array({round6(p.lng), round6(p.lat)}); }

std::string dump(const Json& j) { return j.dump(-1, ' ', false, Json::error_handler_t::replace); }

Answer jsonAnswer(const Json& j, int status = 200) { return Answer::json(dump(j), status); }

std::vector<std::string> split(const std::string& s, char by) {
    std::vector<std::string> out;
    std::stringstream ss(s);
    for (std::string part; std::getline(ss, part, by);) out.push_back(part);
    return out;
}

bool parseNumber(const std::string& s, double* out) {
    if (s.empty()) return false;
    char* end = nullptr;
    const double v = std::strtod(s.c_str(), &end);
    if (end == s.c_str() || *end != '\0' || !std::isfinite(v)) return false;
    *out = v;
    return true;
}

// "lat,lon", also OpenTripPlanner's "name::lat,lon".
bool parseLatLon(std::string s, LatLng* out, std::string* label = nullptr) {
    const size_t sep = s.find("::");
    if (sep != std::string::npos) {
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

// ---- Chinese texts of route steps ----------------------------------------------------------

std::string compassWord(double bearing) {
    static const char* words[] = {"北", "东北", "东", "东南", "南", "西南", "西", "西北"};
    return words[static_cast<long>(std::lround(std::fmod(bearing + 360.0, 360.0) / 45.0)) % 8];
}

std::string distanceText(double metres) {
    char buf[32];
    const long tens = std::max(0L, std::lround(metres / 10.0) * 10);
    if (tens < 1000) {
        std::snprintf(buf, sizeof buf, "%ld米", tens);
    } else {
        std::snprintf(buf, sizeof buf, "%.1f公里", metres / 1000.0);
    }
    return buf;
}

struct Turn {
    std::string type;
    std::string modifier;
    std::string word;
};

// The turn from one bearing to the next: positive angles turn right.
Turn turnBetween(double before, double after) {
    double d = std::fmod(after - before + 540.0, 360.0) - 180.0;
    const double a = std::abs(d);
    const bool right = d > 0;
    if (a < 20) return {"new name", "straight", "直行"};
    if (a < 60) return {"turn", right ? "slight right" : "slight left", right ? "向右前方行驶" : "向左前方行驶"};
    if (a < 135) return {"turn", right ? "right" : "left", right ? "右转" : "左转"};
    if (a < 170) return {"turn", right ? "sharp right" : "sharp left", right ? "向右急转" : "向左急转"};
    return {"turn", "uturn", "掉头"};
}

// ---- the national offset (the conversion services) -----------------------------------------

double wave(double x) { return (20.0 * std::sin(6.0 * x * kPi) + 20.0 * std::sin(2.0 * x * kPi)) * 2.0 / 3.0; }

std::string base64(const std::string& in) {
    static const char* table = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string out;
    int val = 0, bits = -6;
    for (unsigned char c : in) {
        val = (val << 8) + c;
        bits += 8;
        while (bits >= 0) {
            out.push_back(table[(val >> bits) & 0x3F]);
            bits -= 6;
        }
    }
    if (bits > -6) out.push_back(table[((val << 8) >> (bits + 8)) & 0x3F]);
    while (out.size() % 4) out.push_back('=');
    return out;
}

std::string fixed6(double v) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.6f", v);
    return buf;
}

// A stable id of a name (Nominatim's place_id and osm_id are numbers).
long long idOf(const std::string& text) {
    unsigned long long h = 1469598103934665603ULL;
    for (unsigned char c : text) {
        h ^= c;
        h *= 1099511628211ULL;
    }
    return static_cast<long long>(h % 1000000000ULL) + 1;
}

}  // namespace

LatLng offsetFromDevice(LatLng device) {
    if (device.lng < 72.004 || device.lng > 137.8347 || device.lat < 0.8293 || device.lat > 55.8271) return device;
    const double a = 6378245.0, ee = 0.00669342162296594323;
    const double x = device.lng - 105.0, y = device.lat - 35.0;
    double dLat = -100.0 + 2.0 * x + 3.0 * y + 0.2 * y * y + 0.1 * x * y + 0.2 * std::sqrt(std::fabs(x)) + wave(x) +
                  (20.0 * std::sin(y * kPi) + 40.0 * std::sin(y / 3.0 * kPi)) * 2.0 / 3.0 +
                  (160.0 * std::sin(y / 12.0 * kPi) + 320.0 * std::sin(y / 30.0 * kPi)) * 2.0 / 3.0;
    double dLng = 300.0 + x + 2.0 * y + 0.1 * x * x + 0.1 * x * y + 0.1 * std::sqrt(std::fabs(x)) + wave(x) +
                  (20.0 * std::sin(x * kPi) + 40.0 * std::sin(x / 3.0 * kPi)) * 2.0 / 3.0 +
                  (150.0 * std::sin(x / 12.0 * kPi) + 300.0 * std::sin(x / 30.0 * kPi)) * 2.0 / 3.0;
    const double phi = device.lat / 180.0 * kPi;
    const double w = 1.0 - ee * std::sin(phi) * std::sin(phi);
    dLat = dLat * 180.0 / ((a * (1 - ee)) / (w * std::sqrt(w)) * kPi);
    dLng = dLng * 180.0 / (a / std::sqrt(w) * std::cos(phi) * kPi);
    return {device.lat + dLat, device.lng + dLng};
}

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

bool MapService::mount(DevServer& server, const std::string& dataDir, const std::string& tag, std::string* error) {
    auto data = MapData::load(dataDir, error);
    if (!data) return false;
    auto service = std::make_shared<MapService>(std::move(data));
    service->setOfflineSettings(readOfflineSettings(dataDir));
    server.addService("/map/", [service](const Request& r) { return service->answer(r); }, tag);
    server.addService("/kavrent/temp/geoconv/v1/", [service](const Request& r) { return service->answer(r); }, tag);
    server.addService("/mobile/webapp/", [service](const Request& r) { return service->answer(r); }, tag);
    return true;
}

MapService::MapService(std::shared_ptr<const MapData> data)
    : data_(std::move(data)), tiles_(std::make_unique<TileRenderer>(data_, minimumTileZoom, maximumTileZoom)) {}

MapService::~MapService() = default;

void MapService::setOfflineSettings(const OfflineSettings& settings) {
    auto packages = std::make_shared<OfflinePackages>(data_, *tiles_, settings);
    const std::lock_guard<std::mutex> lock(offlineMutex_);
    offline_ = std::move(packages);
}

std::optional<Answer> MapService::answer(const Request& r) const {
    const std::string& path = r.path;
    auto after = [&](const std::string& prefix, std::string* rest) {
        if (path.rfind(prefix, 0) != 0) return false;
        *rest = path.substr(prefix.size());
        return true;
    };
    std::string rest;
    if (after("/map/tile/", &rest)) return tile(rest);
    if (after("/map/osrm/", &rest)) return route(r, rest);
    if (path == "/map/otp/plan") return plan(r);
    if (path == "/map/nominatim/search") return search(r);
    if (path == "/map/nominatim/reverse") return reverse(r);
    if (path == "/map/navi") return navigation(r);
    if (path.rfind("/map/offline/", 0) == 0) {
        std::shared_ptr<OfflinePackages> offline;
        {
            const std::lock_guard<std::mutex> lock(offlineMutex_);
            offline = offline_;
        }
        if (offline) return offline->answer(r);
    }
    if (after("/mobile/webapp/place/linesearch/", &rest)) return lineSearchPage(rest);

    // The coordinate conversion services.
    auto field = [&](const char* key) {
        std::string v = r.formValue(key);
        return v.empty() ? r.queryValue(key) : v;
    };
    if (path == "/map/convert/ag/coord/convert") {
        double x = 0, y = 0;
        if (!parseNumber(field("x"), &x) || !parseNumber(field("y"), &y)) return jsonAnswer({{"error", 1}});
        const LatLng out = offsetFromDevice({y, x});
        return jsonAnswer({{"error", 0}, {"x", base64(fixed6(out.lng))}, {"y", base64(fixed6(out.lat))}});
    }
    if (path == "/map/mars/transgps.aspx") {
        double lat = 0, lng = 0;
        if (!parseNumber(field("lat"), &lat) || !parseNumber(field("lng"), &lng)) return jsonAnswer({{"error", 1}});
        const LatLng out = offsetFromDevice({lat, lng});
        return jsonAnswer({{"Lat", round6(out.lat)}, {"Lng", round6(out.lng)}});
    }
    if (path == "/kavrent/temp/geoconv/v1/") {
        Json result = Json::array();
        for (const auto& pair : split(field("coords"), ';')) {
            const auto xy = split(pair, ',');
            double x = 0, y = 0;
            if (xy.size() != 2 || !parseNumber(xy[0], &x) || !parseNumber(xy[1], &y)) {
                return jsonAnswer({{"status", 24}, {"message", "coords format error"}});
            }
            const LatLng out = offsetFromDevice({y, x});
            result.push_back({{"x", round6(out.lng)}, {"y", round6(out.lat)}});
        }
        return jsonAnswer({{"status", 0}, {"result", result}});
    }
    return Answer::text("not found: " + path + "\n", "text/plain", 404);
}

// ---- tiles ----------------------------------------------------------------------------------

Answer MapService::tile(const std::string& rest) const {
    // "{z}/{x}/{y}.png" or "{z}/{x}/{y}@2x.png"
    const auto parts = split(rest, '/');
    int z = 0, x = 0, y = 0, scale = 1;
    if (parts.size() == 3) {
        std::string last = parts[2];
        bool ok = last.size() > 4 && last.compare(last.size() - 4, 4, ".png") == 0;
        if (ok) last = last.substr(0, last.size() - 4);
        if (ok && last.size() > 3 && last.compare(last.size() - 3, 3, "@2x") == 0) {
            scale = 2;
            last = last.substr(0, last.size() - 3);
        }
        double dz = 0, dx = 0, dy = 0;
        if (ok && parseNumber(parts[0], &dz) && parseNumber(parts[1], &dx) && parseNumber(last, &dy)) {
            z = static_cast<int>(dz);
            x = static_cast<int>(dx);
            y = static_cast<int>(dy);
            const long long n = z >= 0 && z <= 30 ? (1LL << z) : 0;
            if (dz == z && dx == x && dy == y && n > 0 && x >= 0 && y >= 0 && x < n && y < n) {
                return Answer{200, tiles_->png(z, x, y, scale), "image/png"};
            }
        }
    }
    return Answer::text("no such tile: " + rest + "\n", "text/plain", 404);
}

// ---- routes (OSRM) --------------------------------------------------------------------------

namespace {

struct Group {
    size_t first = 0, last = 0;  // point indexes
    std::string name;
    double metres = 0;
    double seconds = 0;
};

// The stretches of a path grouped by road name (very short groups join a neighbour).
std::vector<Group> groupsOf(const MapData& data, const Path& path, Profile profile) {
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

Json geometry(const std::vector<LatLng>& pts, bool geojson) {
    if (!geojson) return encodePolyline(pts);
    Json coords = Json::array();
    for (const LatLng& p : pts) coords.push_back(lonLat(p));
    return {{"type", "LineString"}, {"coordinates", coords}};
}

// The heading leaving the first point of a line (or reaching its last), measured to the first
// point at least a few metres away, so that points a hair apart give no heading of their own.
double headingAlong(const std::vector<LatLng>& pts, bool leaving) {
    const LatLng from = leaving ? pts.front() : pts.back();
    for (size_t k = 1; k < pts.size(); ++k) {
        const LatLng other = leaving ? pts[k] : pts[pts.size() - 1 - k];
        if (MapData::metres(from, other) >= 5 || k + 1 == pts.size()) {
            return leaving ? MapData::bearing(from, other) : MapData::bearing(other, from);
        }
    }
    return 0;
}

// One leg of an OSRM route: its steps, the last one the arrival (at the end of the route, or at a
// way point when `lastLeg` is false).
Json legOf(const MapData& data, const Path& path, Profile profile, bool geojson, bool lastLeg = true) {
    const bool walking = profile == Profile::Walking;
    const std::string verb = walking ? "步行" : "行驶";
    const std::string mode = walking ? "walking" : "driving";
    const auto groups = groupsOf(data, path, profile);
    Json steps = Json::array();
    double before = 0;
    for (size_t g = 0; g < groups.size(); ++g) {
        const Group& gr = groups[g];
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
        before = headingAlong(pts, false);
    }
    const LatLng end = path.points.back();
    steps.push_back({{"distance", 0}, {"duration", 0}, {"weight", 0}, {"name", groups.empty() ? "" : groups.back().name},
                     {"mode", mode}, {"driving_side", "right"}, {"geometry", geometry({end, end}, geojson)},
                     {"maneuver", {{"location", lonLat(end)}, {"bearing_before", std::lround(before)}, {"bearing_after", 0},
                                   {"type", "arrive"}, {"instruction", lastLeg ? "到达终点" : "到达途经点"}}}});
    // The summary names the two longest roads, in order of travel.
    std::vector<const Group*> longest;
    for (const Group& g : groups) longest.push_back(&g);
    std::sort(longest.begin(), longest.end(), [](const Group* a, const Group* b) { return a->metres > b->metres; });
    if (longest.size() > 2) longest.resize(2);
    std::sort(longest.begin(), longest.end(), [](const Group* a, const Group* b) { return a->first < b->first; });
    std::string summary;
    for (const Group* g : longest) summary += (summary.empty() ? "" : ", ") + g->name;
    return {{"distance", round1(path.metres)}, {"duration", round1(path.seconds)}, {"weight", round1(path.seconds)},
            {"summary", summary}, {"steps", steps}};
}

Json osrmError(const std::string& code, const std::string& message) { return {{"code", code}, {"message", message}}; }

}  // namespace

Answer MapService::route(const Request& r, const std::string& rest) const {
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
        if (!s || s->offMetres > 5000) return jsonAnswer(osrmError("NoSegment", "Could not find a matching segment for any coordinate."), 400);
        snaps.push_back(*s);
    }
    Json legs = Json::array();
    std::vector<LatLng> all;
    double metres = 0, seconds = 0;
    for (size_t i = 0; i + 1 < snaps.size(); ++i) {
        const auto path = data_->route(snaps[i], snaps[i + 1], profile);
        if (!path) return jsonAnswer(osrmError("NoRoute", "Impossible route between points"), 400);
        legs.push_back(legOf(*data_, *path, profile, geojson, i + 2 == snaps.size()));
        for (const LatLng& p : path->points) {
            if (all.empty() || MapData::metres(all.back(), p) > 0.01) all.push_back(p);
        }
        metres += path->metres;
        seconds += path->seconds;
    }
    Json waypoints = Json::array();
    for (size_t i = 0; i < snaps.size(); ++i) {
        const int road = data_->edges()[snaps[i].edge].road;
        waypoints.push_back({{"hint", ""}, {"distance", round1(snaps[i].offMetres)}, {"name", data_->roads[road].name},
                             {"location", lonLat(snaps[i].at)}});
    }
    Json route = {{"distance", round1(metres)}, {"duration", round1(seconds)}, {"weight", round1(seconds)},
                  {"weight_name", "routability"}, {"geometry", geometry(all, geojson)}, {"legs", legs}};
    return jsonAnswer({{"code", "Ok"}, {"routes", Json::array({route})}, {"waypoints", waypoints}});
}

// ---- plans (OpenTripPlanner) ----------------------------------------------------------------

namespace {

constexpr double kWalkSpeed = 1.4;       // metres per second
constexpr double kBusSpeed = 5.0;        // 18 km/h
constexpr double kStopSeconds = 30;      // each stop on the way
constexpr double kWaitSeconds = 180;     // at the first stop and at a change
constexpr double kMaxWalkMetres = 1500;  // to or from a stop
constexpr double kMaxChangeMetres = 400;
constexpr double kWalkOnlyMetres = 2500;
constexpr long long kDepartureMs = 1388534400000LL;  // 2014-01-01 08:00 Beijing time

struct Ride {
    int line = -1;
    bool forward = true;
    int board = 0, alight = 0;  // stop indexes in the line's own order
};

struct Trip {
    double seconds = 0;
    std::vector<Ride> rides;  // none: walk only
    std::string key;
};

}  // namespace

Answer MapService::plan(const Request& r) const {
    LatLng from, to;
    std::string fromLabel, toLabel;
    Json params = {{"fromPlace", r.queryValue("fromPlace")}, {"toPlace", r.queryValue("toPlace")},
                   {"mode", r.queryValue("mode")}};
    if (!parseLatLon(r.queryValue("fromPlace"), &from, &fromLabel) || !parseLatLon(r.queryValue("toPlace"), &to, &toLabel)) {
        return jsonAnswer({{"requestParameters", params},
                           {"error", {{"id", 400}, {"msg", "The trip planner could not read the places."}, {"message", "BOGUS_PARAMETER"}}}});
    }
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
    if (!snapFrom || !snapTo || !d.nearCity(from, 2000) || !d.nearCity(to, 2000)) return noTrip();
    const MapData::Tree fromTree = d.tree(*snapFrom, Profile::Walking);
    const MapData::Tree toTree = d.tree(*snapTo, Profile::Walking);

    // Walking metres from the start to every stop and from every stop to the end.
    struct StopCost {
        double toMetres = 0, fromMetres = 0;
        std::optional<Snap> snap;
    };
    std::vector<std::vector<StopCost>> stops(d.lines.size());
    for (size_t l = 0; l < d.lines.size(); ++l) {
        for (const BusStop& s : d.lines[l].stops) {
            StopCost c;
            c.snap = d.snap(s.at, Profile::Walking);
            if (c.snap) {
                d.costTo(fromTree, *c.snap, &c.toMetres);
                d.costTo(toTree, *c.snap, &c.fromMetres);
                c.toMetres += c.snap->offMetres;
                c.fromMetres += c.snap->offMetres;
            } else {
                c.toMetres = c.fromMetres = std::numeric_limits<double>::infinity();
            }
            stops[l].push_back(c);
        }
    }
    auto rideMetres = [&](const Ride& ride) {
        const BusLine& line = d.lines[ride.line];
        double m = 0;
        const int lo = std::min(ride.board, ride.alight), hi = std::max(ride.board, ride.alight);
        for (int i = lo; i < hi; ++i) m += line.between[i].metres;
        return m;
    };
    auto rideSeconds = [&](const Ride& ride) {
        return rideMetres(ride) / kBusSpeed + kStopSeconds * std::abs(ride.alight - ride.board);
    };
    std::vector<Trip> trips;
    double walkMetres = 0;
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
            const double s = a / kWalkSpeed + kWaitSeconds + rideSeconds(ride) + b / kWalkSpeed;
            trips.push_back({s, {ride}, d.lines[l].name});
        }
    }
    // Two buses with a short walk between them.
    for (int l1 = 0; l1 < static_cast<int>(d.lines.size()); ++l1) {
        for (const Ride& first : rides(l1)) {
            if (stops[l1][first.board].toMetres > kMaxWalkMetres) continue;
            for (int l2 = 0; l2 < static_cast<int>(d.lines.size()); ++l2) {
                if (l2 == l1) continue;
                for (const Ride& second : rides(l2)) {
                    if (stops[l2][second.alight].fromMetres > kMaxWalkMetres) continue;
                    const double change = MapData::metres(d.lines[l1].stops[first.alight].at, d.lines[l2].stops[second.board].at) * 1.3;
                    if (change > kMaxChangeMetres) continue;
                    const double s = stops[l1][first.board].toMetres / kWalkSpeed + kWaitSeconds + rideSeconds(first) +
                                     change / kWalkSpeed + kWaitSeconds + rideSeconds(second) +
                                     stops[l2][second.alight].fromMetres / kWalkSpeed;
                    trips.push_back({s, {first, second}, d.lines[l1].name + "+" + d.lines[l2].name});
                }
            }
        }
    }
    if (trips.empty()) return noTrip();
    std::stable_sort(trips.begin(), trips.end(), [](const Trip& a, const Trip& b) { return a.seconds < b.seconds; });
    std::vector<Trip> chosen;
    std::set<std::string> keys;
    for (const Trip& t : trips) {
        if (keys.insert(t.key).second) chosen.push_back(t);
        if (static_cast<int>(chosen.size()) >= wanted) break;
    }

    const std::string startName = fromLabel.empty() ? "起点" : fromLabel;
    const std::string endName = toLabel.empty() ? "终点" : toLabel;
    auto placeJson = [](const std::string& name, LatLng p) {
        return Json{{"name", name}, {"lon", round6(p.lng)}, {"lat", round6(p.lat)}, {"vertexType", "NORMAL"}};
    };
    auto stopJson = [&](int l, int i) {
        const BusStop& s = d.lines[l].stops[i];
        Json j = {{"name", s.name}, {"stopId", "1:" + d.lines[l].name + "_" + std::to_string(i)}, {"lon", round6(s.at.lng)},
                  {"lat", round6(s.at.lat)}, {"vertexType", "TRANSIT"}};
        return j;
    };
    Json itineraries = Json::array();
    for (const Trip& trip : chosen) {
        Json legs = Json::array();
        long long clock = kDepartureMs;
        double walkTime = 0, transitTime = 0, waitingTime = 0, walkDistance = 0;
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
            const auto path = d.pathTo(fromTree, *snapTo);
            std::vector<LatLng> pts{from};
            if (path) pts.insert(pts.end(), path->points.begin(), path->points.end());
            pts.push_back(to);
            walkLeg(placeJson(startName, from), placeJson(endName, to), pts, walkMetres + snapFrom->offMetres + snapTo->offMetres);
        }
        for (size_t k = 0; k < trip.rides.size(); ++k) {
            const Ride& ride = trip.rides[k];
            const BusLine& line = d.lines[ride.line];
            // The walk to the stop: from the start, or from the stop of the bus before.
            if (k == 0) {
                const StopCost& c = stops[ride.line][ride.board];
                std::vector<LatLng> pts{from};
                if (const auto path = d.pathTo(fromTree, *c.snap)) pts.insert(pts.end(), path->points.begin(), path->points.end());
                pts.push_back(line.stops[ride.board].at);
                walkLeg(placeJson(startName, from), stopJson(ride.line, ride.board), pts, c.toMetres + snapFrom->offMetres);
            } else {
                const Ride& prev = trip.rides[k - 1];
                const LatLng a = d.lines[prev.line].stops[prev.alight].at, b = line.stops[ride.board].at;
                walkLeg(stopJson(prev.line, prev.alight), stopJson(ride.line, ride.board), {a, b}, MapData::metres(a, b) * 1.3);
            }
            clock += static_cast<long long>(kWaitSeconds * 1000);
            waitingTime += kWaitSeconds;
            std::vector<LatLng> pts{line.stops[ride.board].at};
            Json intermediate = Json::array();
            const int step = ride.forward ? 1 : -1;
            for (int i = ride.board; i != ride.alight; i += step) {
                const int seg = ride.forward ? i : i - 1;
                std::vector<LatLng> part = line.between[seg].points;
                if (!ride.forward) std::reverse(part.begin(), part.end());
                for (const LatLng& p : part) {
                    if (pts.empty() || MapData::metres(pts.back(), p) > 0.01) pts.push_back(p);
                }
                if (i != ride.board) intermediate.push_back(stopJson(ride.line, i));
            }
            pts.push_back(line.stops[ride.alight].at);
            const double metres = rideMetres(ride), seconds = rideSeconds(ride);
            const std::string headsign = ride.forward ? line.stops.back().name : line.stops.front().name;
            legs.push_back({{"startTime", clock}, {"endTime", clock + std::llround(seconds * 1000)}, {"mode", "BUS"},
                            {"route", line.name}, {"routeShortName", line.name}, {"routeLongName", line.longName},
                            {"agencyName", d.agency}, {"headsign", headsign}, {"distance", round1(metres)},
                            {"duration", round1(seconds)}, {"transitLeg", true}, {"from", stopJson(ride.line, ride.board)},
                            {"to", stopJson(ride.line, ride.alight)}, {"intermediateStops", intermediate},
                            {"legGeometry", {{"points", encodePolyline(pts)}, {"length", pts.size()}}}, {"steps", Json::array()}});
            clock += std::llround(seconds * 1000);
            transitTime += seconds;
            if (k + 1 == trip.rides.size()) {
                const StopCost& c = stops[ride.line][ride.alight];
                std::vector<LatLng> back{to};
                if (const auto path = d.pathTo(toTree, *c.snap)) back.insert(back.end(), path->points.begin(), path->points.end());
                back.push_back(line.stops[ride.alight].at);
                std::reverse(back.begin(), back.end());
                walkLeg(stopJson(ride.line, ride.alight), placeJson(endName, to), back, c.fromMetres + snapTo->offMetres);
            }
        }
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

// ---- addresses (Nominatim) ------------------------------------------------------------------

namespace {

struct Found {
    std::string name;
    std::string category, type, addresstype;
    LatLng at;
    double importance = 0;
    std::string houseNumber;
    int rank = 30;
    std::string osmType = "node";
};

// "岚渠市湖滨区湖滨路18号" -> "18号" when the address ends in a number.
std::string houseNumberOf(const std::string& address) {
    const std::string mark = "号";
    if (address.size() < mark.size() || address.compare(address.size() - mark.size(), mark.size(), mark) != 0) return {};
    size_t start = address.size() - mark.size();
    while (start > 0 && std::isdigit(static_cast<unsigned char>(address[start - 1]))) --start;
    if (start == address.size() - mark.size()) return {};
    return address.substr(start);
}

}  // namespace

static Json addressOf(const MapData& d, const Found& f, std::string* display) {
    Json address = Json::object();
    double off = 0;
    const int road = f.category == "highway" ? -1 : d.nearestRoad(f.at, 300, &off);
    std::vector<std::string> parts;
    if (f.category != "boundary") parts.push_back(f.name);
    if (road >= 0) {
        if (!f.houseNumber.empty()) address["house_number"] = f.houseNumber;
        address["road"] = d.roads[road].name;
        parts.push_back(f.houseNumber + d.roads[road].name);
    }
    if (const Polygon* district = d.districtAt(f.at)) {
        address["city_district"] = district->name;
        parts.push_back(district->name);
    }
    address["city"] = d.city;
    address["country"] = d.country;
    address["country_code"] = d.countryCode;
    parts.push_back(d.city);
    parts.push_back(d.country);
    std::string text;
    for (const auto& p : parts) text += (text.empty() ? "" : ", ") + p;
    *display = text;
    return address;
}

static Json placeJson(const MapData& d, const Found& f, bool details) {
    std::string display;
    const Json address = addressOf(d, f, &display);
    const long long id = idOf(f.category + ":" + f.name);
    Json j = {{"place_id", id},
              {"licence", "Demo data of the city of Lanqu"},
              {"osm_type", f.osmType},
              {"osm_id", id},
              {"lat", fixed6(f.at.lat)},
              {"lon", fixed6(f.at.lng)},
              {"category", f.category},
              {"type", f.type},
              {"place_rank", f.rank},
              {"importance", f.importance},
              {"addresstype", f.addresstype},
              {"name", f.name},
              {"display_name", display}};
    if (details) j["address"] = address;
    const double dLat = 0.0005, dLng = 0.0006;
    j["boundingbox"] = Json::array({fixed6(f.at.lat - dLat), fixed6(f.at.lat + dLat), fixed6(f.at.lng - dLng), fixed6(f.at.lng + dLng)});
    return j;
}

namespace {

std::vector<Found> everything(const MapData& d) {
    std::vector<Found> out;
    for (const Polygon& district : d.districts) {
        const LatLng at = district.label.value_or(district.ring.empty() ? LatLng{} : district.ring.front());
        out.push_back({district.name, "boundary", "administrative", "city_district", at, 0.6, {}, 16, "relation"});
    }
    for (const Place& p : d.places) {
        Found f{p.name, "amenity", p.kind, "amenity", p.at, 0.4, houseNumberOf(p.address), 30, "node"};
        if (p.kind == "attraction") f = {p.name, "tourism", "attraction", "tourism", p.at, 0.5, houseNumberOf(p.address), 30, "way"};
        if (p.kind == "hotel") f = {p.name, "tourism", "hotel", "tourism", p.at, 0.45, houseNumberOf(p.address), 30, "way"};
        if (p.kind == "food") f.type = "restaurant";
        if (p.kind == "shopping") f.category = "shop", f.type = "mall", f.addresstype = "shop";
        if (p.kind == "transport") f.category = "public_transport", f.type = "station", f.addresstype = "public_transport";
        out.push_back(f);
    }
    std::set<std::string> roadNames;
    for (const Road& r : d.roads) {
        if (!roadNames.insert(r.name).second) continue;
        const LatLng mid = r.points[r.points.size() / 2];
        out.push_back({r.name, "highway", r.cls, "road", mid, 0.35, {}, 26, "way"});
    }
    return out;
}

}  // namespace

Answer MapService::search(const Request& r) const {
    const MapData& d = *data_;
    std::string q = r.queryValue("q");
    while (!q.empty() && q.front() == ' ') q.erase(q.begin());
    while (!q.empty() && q.back() == ' ') q.pop_back();
    int limit = std::atoi(r.queryValue("limit").c_str());
    if (limit <= 0) limit = 10;
    limit = std::min(limit, 50);
    const bool details = r.queryValue("addressdetails") == "1";
    bool bounded = r.queryValue("bounded") == "1";
    double left = 0, top = 0, right = 0, bottom = 0;
    const auto box = split(r.queryValue("viewbox"), ',');
    if (box.size() != 4 || !parseNumber(box[0], &left) || !parseNumber(box[1], &top) || !parseNumber(box[2], &right) ||
        !parseNumber(box[3], &bottom)) {
        bounded = false;
    }
    Json out = Json::array();
    if (q.empty()) return jsonAnswer(out);
    // The kind words of the places ("景点", "酒店", "美食", ...) find every place of their kind.
    std::map<std::string, std::string> kindOf;
    for (const Place& p : d.places) kindOf[p.name] = p.kindName;
    std::vector<Found> found;
    for (const Found& f : everything(d)) {
        const bool byName = f.name.find(q) != std::string::npos;
        const bool byKind = kindOf.count(f.name) && kindOf[f.name] == q;
        if (!byName && !byKind) continue;
        if (bounded && (f.at.lng < std::min(left, right) || f.at.lng > std::max(left, right) ||
                        f.at.lat < std::min(top, bottom) || f.at.lat > std::max(top, bottom))) {
            continue;
        }
        found.push_back(f);
    }
    std::stable_sort(found.begin(), found.end(), [](const Found& a, const Found& b) { return a.importance > b.importance; });
    for (const Found& f : found) {
        if (static_cast<int>(out.size()) >= limit) break;
        out.push_back(placeJson(d, f, details));
    }
    return jsonAnswer(out);
}

Answer MapService::reverse(const Request& r) const {
    const MapData& d = *data_;
    double lat = 0, lng = 0;
    if (!parseNumber(r.queryValue("lat"), &lat) || !parseNumber(r.queryValue("lon"), &lng) || std::abs(lat) > 90 ||
        std::abs(lng) > 180) {
        return jsonAnswer({{"error", {{"code", 400}, {"message", "Parameter 'lat' or 'lon' missing or invalid."}}}}, 400);
    }
    const LatLng p{lat, lng};
    const bool details = r.queryValue("addressdetails") != "0";
    if (!d.nearCity(p, 1000)) return jsonAnswer({{"error", "Unable to geocode"}});
    // A place within 50 metres, else the nearest road, else the district.
    const Place* nearest = nullptr;
    double best = 50;
    for (const Place& place : d.places) {
        const double m = MapData::metres(place.at, p);
        if (m <= best) {
            best = m;
            nearest = &place;
        }
    }
    Found f;
    if (nearest) {
        for (const Found& x : everything(d)) {
            if (x.name == nearest->name) f = x;
        }
    } else if (const int road = d.nearestRoad(p, 300); road >= 0) {
        f = {d.roads[road].name, "highway", d.roads[road].cls, "road", p, 0.35, {}, 26, "way"};
    } else if (const Polygon* district = d.districtAt(p)) {
        f = {district->name, "boundary", "administrative", "city_district", p, 0.6, {}, 16, "relation"};
    } else {
        f = {d.city, "boundary", "administrative", "city", p, 0.7, {}, 12, "relation"};
    }
    Json j = placeJson(d, f, details);
    j["lat"] = fixed6(f.category == "highway" ? p.lat : f.at.lat);
    j["lon"] = fixed6(f.category == "highway" ? p.lng : f.at.lng);
    if (f.category == "highway") {
        // A road's address names the road itself.
        Json address = j.value("address", Json::object());
        Json withRoad = {{"road", f.name}};
        for (auto& [k, v] : address.items()) withRoad[k] = v;
        if (details) j["address"] = withRoad;
    }
    return jsonAnswer(j);
}

// ---- web navigation -------------------------------------------------------------------------

// The map vendor's mobile line-search page: the bus lines of the city towards the place named after
// "end=word=" (escaped "%3D" or not), with the site's bottom banner.
Answer MapService::lineSearchPage(const std::string& rest) const {
    std::string end;
    for (const char* marker : {"end=word%3D", "end=word="}) {
        const size_t at = rest.find(marker);
        if (at != std::string::npos) {
            end = rest.substr(at + std::string(marker).size());
            break;
        }
    }
    std::string body = "<!DOCTYPE html><html lang=\"zh\"><head><meta charset=\"utf-8\"><title>线路查询</title>"
                       "<meta name=\"viewport\" content=\"width=device-width\"></head><body style=\"margin:0;font:15px sans-serif\">"
                       "<h2 style=\"margin:8px\">到 " + escapeHtml(end.empty() ? data_->city : end) + " 的线路</h2><ul>";
    for (const BusLine& line : data_->lines) {
        if (line.stops.empty()) continue;
        body += "<li style=\"padding:6px 0\"><b>" + escapeHtml(line.name) + "</b> " + escapeHtml(line.stops.front().name) +
                " — " + escapeHtml(line.stops.back().name) + "</li>";
    }
    body += "</ul><div id=\"common-bottombanner-widget-fis\" style=\"position:fixed;bottom:0;left:0;right:0;"
            "height:50px;background:#3385ff;color:#fff;text-align:center;line-height:50px\">打开地图客户端，查看更多</div>"
            "</body></html>";
    return Answer::text(body, "text/html; charset=utf-8");
}

Answer MapService::navigation(const Request& r) const {
    LatLng from, to;
    const std::string fromName = r.queryValue("origin_name"), toName = r.queryValue("destination_name");
    std::string body = "<!DOCTYPE html><html lang=\"zh\"><head><meta charset=\"utf-8\"><title>路线导航</title>"
                       "<meta name=\"viewport\" content=\"width=device-width\"></head><body><h1>路线导航</h1>";
    if (!parseLatLon(r.queryValue("origin"), &from) || !parseLatLon(r.queryValue("destination"), &to)) {
        return Answer::text(body + "<p>缺少起点或终点。</p></body></html>", "text/html; charset=utf-8", 400);
    }
    body += "<p>从 " + escapeHtml(fromName.empty() ? "起点" : fromName) + " 到 " + escapeHtml(toName.empty() ? "终点" : toName) + "</p>";
    const auto a = data_->snap(from, Profile::Driving), b = data_->snap(to, Profile::Driving);
    const auto path = a && b ? data_->route(*a, *b, Profile::Driving) : std::nullopt;
    if (!path) return Answer::text(body + "<p>暂无驾车路线。</p></body></html>", "text/html; charset=utf-8");
    char summary[96];
    std::snprintf(summary, sizeof summary, "驾车 %s，约%ld分钟", distanceText(path->metres).c_str(),
                  std::max(1L, std::lround(path->seconds / 60)));
    body += "<p>" + std::string(summary) + "</p><ol>";
    const Json leg = legOf(*data_, *path, Profile::Driving, true);
    for (const Json& step : leg["steps"]) body += "<li>" + escapeHtml(step["maneuver"]["instruction"].get<std::string>()) + "</li>";
    return Answer::text(body + "</ol></body></html>", "text/html; charset=utf-8");
}

}  // namespace devserver::map
