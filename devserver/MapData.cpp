/*
 * Loads the city map and the demo place records into a MapData, turns its roads into an undirected
 * graph, and routes over that graph by travel time. Roads are cut into edges at their own
 * vertices, at crossings, and where a road ends within 25 m of another. Bus lines are then routed
 * between their stops over that graph, so buildGraph must run before buildLines. Routing snaps a
 * point onto the nearest usable edge, grows a shortest-time tree from that edge's two ends, and
 * rebuilds the path from the tree's via links. All distances use a flat projection around
 * g_origin, a global that load() resets to the centre of the loaded map's bounds.
 */
#include "devserver/MapData.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <limits>
#include <map>
#include <queue>
#include <set>
#include <sstream>

namespace devserver::map {

namespace {

using Json = nlohmann::json;

constexpr double kPi = 3.14159265358979323846;
constexpr double kMetresPerDegree = 111319.49;  // on the sphere of 6378137 m
constexpr double kJoinMetres = 1.0;              // points closer than this are one node
constexpr double kTeeMetres = 25.0;              // a road ending this close to another joins it
constexpr double kInfinity = std::numeric_limits<double>::infinity();

// The local flat projection: metres east and north of a fixed point near the city.
struct Flat {
    double x = 0, y = 0;
};
// Shared by every MapData. load() overwrites it with the bounds' centre before building the graph,
// so loading another map changes the projection for all maps.
LatLng g_origin{30.25, 120.15};

// Equirectangular projection: east metres are scaled by cos of the origin latitude. At 30.25° one
// degree of longitude is about 96,160 m, against 111,319 m for one of latitude.
Flat flat(LatLng p) {
    return {(p.lng - g_origin.lng) * kMetresPerDegree * std::cos(g_origin.lat * kPi / 180.0),
            (p.lat - g_origin.lat) * kMetresPerDegree};
}

LatLng lerp(LatLng a, LatLng b, double t) { return {a.lat + (b.lat - a.lat) * t, a.lng + (b.lng - a.lng) * t}; }

// The nearest point of segment ab to p: its parameter t in [0, 1] and the distance in metres.
double project(LatLng p, LatLng a, LatLng b, double* t) {
    const Flat fp = flat(p), fa = flat(a), fb = flat(b);
    const double dx = fb.x - fa.x, dy = fb.y - fa.y;
    const double len2 = dx * dx + dy * dy;
    double u = len2 > 0 ? ((fp.x - fa.x) * dx + (fp.y - fa.y) * dy) / len2 : 0;
    u = std::clamp(u, 0.0, 1.0);
    *t = u;
    return std::hypot(fa.x + dx * u - fp.x, fa.y + dy * u - fp.y);
}

bool readText(const std::string& path, std::string* out) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    std::ostringstream ss;
    ss << in.rdbuf();
    *out = ss.str();
    return true;
}

// Accepts a number or numeric text; anything else, and text atof cannot read, gives 0.
double num(const Json& v) {
    if (v.is_number()) return v.get<double>();
    if (v.is_string()) return std::atof(v.get<std::string>().c_str());
    return 0;
}

// Each element is a [lat, lng] pair, first value latitude. Elements with fewer than two values are
// skipped and extra values are ignored.
std::vector<LatLng> points(const Json& list) {
    std::vector<LatLng> out;
    if (!list.is_array()) return out;
    for (const Json& p : list) {
        if (p.is_array() && p.size() >= 2) out.push_back({num(p[0]), num(p[1])});
    }
    return out;
}

// kind comes from "id" when present, else from "kind". The label is wrapped in an array so
// points() reads it as one pair, and a malformed label leaves label unset.
Polygon polygon(const Json& j) {
    Polygon p;
    p.name = j.value("name", std::string());
    p.kind = j.contains("id") ? j.value("id", std::string()) : j.value("kind", std::string());
    p.ring = points(j.value("polygon", Json::array()));
    p.line = points(j.value("line", Json::array()));
    p.widthMetres = j.value("widthMetres", 0.0);
    if (j.contains("label")) {
        const auto l = points(Json::array({j["label"]}));
        if (!l.empty()) p.label = l.front();
    }
    return p;
}

}  // namespace

// Straight-line metres in the flat projection, so accuracy falls off with distance from g_origin.
double MapData::metres(LatLng a, LatLng b) {
    const Flat fa = flat(a), fb = flat(b);
    return std::hypot(fb.x - fa.x, fb.y - fa.y);
}

// atan2(east, north) measures clockwise from north: due east is 90, due south 180. Negative angles
// are moved into [0, 360), and a result that rounds up to 360 becomes 0.
double MapData::bearing(LatLng a, LatLng b) {
    const Flat fa = flat(a), fb = flat(b);
    double d = std::atan2(fb.x - fa.x, fb.y - fa.y) * 180.0 / kPi;
    if (d < 0) d += 360.0;
    return d >= 360.0 ? 0.0 : d;
}

// Even-odd test: each ring edge that spans p's latitude with its crossing east of p flips the
// result. Points on the boundary may fall either way, and an empty ring gives false.
bool MapData::inside(const std::vector<LatLng>& ring, LatLng p) {
    bool hit = false;
    for (size_t i = 0, j = ring.size() - 1; i < ring.size(); j = i++) {
        const LatLng a = ring[i], b = ring[j];
        if ((a.lat > p.lat) != (b.lat > p.lat) && p.lng < (b.lng - a.lng) * (p.lat - a.lat) / (b.lat - a.lat) + a.lng) {
            hit = !hit;
        }
    }
    return hit;
}

// Metres per second; 30 km/h is about 8.33 m/s. Walking uses 1.4 m/s on every class. Driving on an
// unknown class gives 0, which snap() and tree() treat as unusable.
double MapData::speed(const std::string& cls, Profile profile) {
    // City traffic: well below the roads' limits.
    if (profile == Profile::Walking) return 1.4;
    if (cls == "primary") return 30 / 3.6;
    if (cls == "secondary") return 25 / 3.6;
    if (cls == "tertiary") return 20 / 3.6;
    if (cls == "residential") return 15 / 3.6;
    return 0;
}

// Returns nullptr with `error` set when the map file is missing or not a JSON object. parse with
// exceptions off returns a discarded value instead of throwing.
std::shared_ptr<const MapData> MapData::load(const std::string& dir, std::string* error) {
    auto fail = [&](const std::string& why) -> std::shared_ptr<const MapData> {
        if (error) *error = why;
        return nullptr;
    };
    std::string text;
    if (!readText(dir + "/map/city-map.json", &text)) return fail("no map/city-map.json");
    const Json j = Json::parse(text, nullptr, false);
    if (j.is_discarded() || !j.is_object()) return fail("map/city-map.json is not a JSON object");
    auto data = std::make_shared<MapData>();
    data->city = j.value("city", std::string());
    data->country = j.value("country", std::string());
    data->countryCode = j.value("countryCode", std::string());
    data->agency = j.value("agency", std::string());
    const Json b = j.value("bounds", Json::object());
    data->southWest = {b.value("south", 0.0), b.value("west", 0.0)};
    data->northEast = {b.value("north", 0.0), b.value("east", 0.0)};
    // Must come before buildGraph, since every flat() projection there depends on it.
    g_origin = {(data->southWest.lat + data->northEast.lat) / 2, (data->southWest.lng + data->northEast.lng) / 2};
    for (const Json& d : j.value("districts", Json::array())) data->districts.push_back(polygon(d));
    for (const Json& d : j.value("water", Json::array())) data->water.push_back(polygon(d));
    for (const Json& d : j.value("land", Json::array())) data->land.push_back(polygon(d));
    for (const Json& d : j.value("parks", Json::array())) data->parks.push_back(polygon(d));
    for (const Json& r : j.value("roads", Json::array())) {
        Road road{r.value("name", std::string()), r.value("class", std::string()), points(r.value("points", Json::array()))};
        // Roads with fewer than two points are dropped. buildGraph and the search listing rely on
        // front(), back() and a middle vertex existing.
        if (road.points.size() >= 2) data->roads.push_back(std::move(road));
    }
    for (const Json& l : j.value("busLines", Json::array())) {
        BusLine line{l.value("name", std::string()), l.value("longName", std::string()), {}, {}};
        for (const Json& s : l.value("stops", Json::array())) {
            line.stops.push_back({s.value("name", std::string()), {num(s.value("lat", Json())), num(s.value("lng", Json()))}});
        }
        // Lines with fewer than two stops are dropped, since buildLines routes between consecutive
        // stops.
        if (line.stops.size() >= 2) data->lines.push_back(std::move(line));
    }

    // The places of the demo records.
    if (readText(dir + "/city.json", &text)) {
        const Json c = Json::parse(text, nullptr, false);
        if (c.is_object()) {
            std::map<std::string, std::string> categories;
            for (const Json& k : c.value("placeCategories", Json::array())) {
                categories[k.value("key", std::string())] = k.value("name", std::string());
            }
            auto add = [&](const Json& item, const std::string& idKey, const std::string& nameKey, const std::string& kind,
                           const std::string& kindName) {
                Place p{item.value(idKey, std::string()), item.value(nameKey, std::string()), kind, kindName,
                        item.value("addr", std::string()), {num(item.value("lat", Json())), num(item.value("lng", Json()))}};
                // Items without a name are skipped.
                if (!p.name.empty()) data->places.push_back(std::move(p));
            };
            for (const Json& a : c.value("attractions", Json::array())) add(a, "id", "title", "attraction", "景点");
            for (const Json& h : c.value("hotels", Json::array())) add(h, "id", "title", "hotel", "酒店");
            for (const Json& p : c.value("places", Json::array())) {
                const std::string kind = p.value("category", std::string());
                // The category key is mapped to its display name. An unknown key uses the key
                // itself as the kind name.
                add(p, "uid", "name", kind, categories.count(kind) ? categories[kind] : kind);
            }
        }
    }
    // buildLines snaps and routes over the graph, so the graph must exist first.
    data->buildGraph();
    data->buildLines();
    return data;
}

// ---- the road graph -------------------------------------------------------------------------

int MapData::nodeAt(LatLng p) {
    // Linear scan that returns the first node within 1 m, else appends a new one. The cost is O(n)
    // per call, and the first point seen at a place fixes the node's position.
    for (size_t i = 0; i < nodes_.size(); ++i) {
        if (metres(nodes_[i].at, p) < kJoinMetres) return static_cast<int>(i);
    }
    nodes_.push_back({p});
    return static_cast<int>(nodes_.size() - 1);
}

// A Cut's where is the segment index plus the fraction along it: 2.5 is halfway between points 2
// and 3.
void MapData::buildGraph() {
    struct Cut {
        double where;  // segment index + parameter
        int node;
    };
    std::vector<std::vector<Cut>> cuts(roads.size());
    for (size_t r = 0; r < roads.size(); ++r) {
        const auto& pts = roads[r].points;
        // Every road vertex becomes a cut, so each vertex is a graph node.
        for (size_t i = 0; i < pts.size(); ++i) cuts[r].push_back({static_cast<double>(i), nodeAt(pts[i])});
    }
    // Crossings of two roads.
    std::set<std::pair<size_t, size_t>> crossing;
    for (size_t r = 0; r < roads.size(); ++r) {
        for (size_t s = r + 1; s < roads.size(); ++s) {
            const auto& P = roads[r].points;
            const auto& Q = roads[s].points;
            for (size_t i = 0; i + 1 < P.size(); ++i) {
                for (size_t k = 0; k + 1 < Q.size(); ++k) {
                    const Flat a = flat(P[i]), b = flat(P[i + 1]), c = flat(Q[k]), d = flat(Q[k + 1]);
                    // Segment intersection in the flat plane. A near-zero denominator means
                    // parallel or collinear segments, which are skipped. t and u both in [0, 1]
                    // mean the segments meet.
                    const double den = (b.x - a.x) * (d.y - c.y) - (b.y - a.y) * (d.x - c.x);
                    if (std::abs(den) < 1e-9) continue;
                    const double t = ((c.x - a.x) * (d.y - c.y) - (c.y - a.y) * (d.x - c.x)) / den;
                    const double u = ((c.x - a.x) * (b.y - a.y) - (c.y - a.y) * (b.x - a.x)) / den;
                    if (t < 0 || t > 1 || u < 0 || u > 1) continue;
                    const int node = nodeAt(lerp(P[i], P[i + 1], t));
                    cuts[r].push_back({i + t, node});
                    cuts[s].push_back({k + u, node});
                    // Stored in both orders so the tee pass can look up either road first.
                    crossing.insert({r, s});
                    crossing.insert({s, r});
                }
            }
        }
    }
    // Roads that end on (or just short of) another road join it there, unless they cross it
    // already (an end just past a crossing is a stub, not a second junction).
    for (size_t r = 0; r < roads.size(); ++r) {
        // For each end, the nearest point of every other road within 25 m (inclusive) gets a cut
        // carrying the end's node. The edges of that other road therefore run through the end
        // point itself.
        for (const LatLng end : {roads[r].points.front(), roads[r].points.back()}) {
            const int endNode = nodeAt(end);
            for (size_t s = 0; s < roads.size(); ++s) {
                if (s == r || crossing.count({r, s})) continue;
                const auto& Q = roads[s].points;
                double best = kTeeMetres;
                double where = -1;
                for (size_t k = 0; k + 1 < Q.size(); ++k) {
                    double t = 0;
                    const double d = project(end, Q[k], Q[k + 1], &t);
                    if (d <= best) {
                        best = d;
                        where = k + t;
                    }
                }
                if (where >= 0) cuts[s].push_back({where, endNode});
            }
        }
    }
    // Edges between consecutive cuts of each road.
    for (size_t r = 0; r < roads.size(); ++r) {
        auto& list = cuts[r];
        // Edges follow the cuts in order along the road.
        std::sort(list.begin(), list.end(), [](const Cut& x, const Cut& y) { return x.where < y.where; });
        const auto& pts = roads[r].points;
        for (size_t i = 0; i + 1 < list.size(); ++i) {
            const Cut from = list[i], to = list[i + 1];
            // Consecutive cuts on one node, e.g. a vertex and a crossing merged within 1 m, give
            // no edge.
            if (from.node == to.node) continue;
            Edge e;
            e.a = from.node;
            e.b = to.node;
            e.road = static_cast<int>(r);
            e.points.push_back(nodes_[from.node].at);
            // Copies the road vertices strictly between the two cuts. For cuts 1.4 and 3.0 only
            // vertex 2 is copied, since vertex 3 is the end cut itself.
            for (int v = static_cast<int>(std::floor(from.where)) + 1; v < to.where && v < static_cast<int>(pts.size()); ++v) {
                if (v > from.where) e.points.push_back(pts[v]);
            }
            e.points.push_back(nodes_[to.node].at);
            for (size_t k = 0; k + 1 < e.points.size(); ++k) e.length += metres(e.points[k], e.points[k + 1]);
            // Zero-length edges are dropped.
            if (e.length <= 0) continue;
            edges_.push_back(std::move(e));
        }
    }
    // Each edge is listed under both its ends, so the graph is undirected.
    adjacent_.assign(nodes_.size(), {});
    for (size_t e = 0; e < edges_.size(); ++e) {
        adjacent_[edges_[e].a].push_back(static_cast<int>(e));
        adjacent_[edges_[e].b].push_back(static_cast<int>(e));
    }
}

// Each pair of consecutive stops is snapped to driving roads and routed. When either snap or the
// route fails, a straight two-point path with road -1 is used. It keeps roads one entry shorter
// than points, as pathTo's paths do.
void MapData::buildLines() {
    for (BusLine& line : lines) {
        line.between.clear();
        for (size_t i = 0; i + 1 < line.stops.size(); ++i) {
            const auto a = snap(line.stops[i].at, Profile::Driving);
            const auto b = snap(line.stops[i + 1].at, Profile::Driving);
            std::optional<Path> p;
            if (a && b) p = route(*a, *b, Profile::Driving);
            if (!p) {
                Path straight;
                straight.points = {line.stops[i].at, line.stops[i + 1].at};
                straight.roads = {-1};
                straight.metres = metres(line.stops[i].at, line.stops[i + 1].at);
                p = straight;
            }
            line.between.push_back(*p);
        }
    }
}

// ---- look-ups -------------------------------------------------------------------------------

const Polygon* MapData::districtAt(LatLng p) const {
    // Returns the first district in vector order whose ring contains p, or nullptr.
    for (const Polygon& d : districts) {
        if (inside(d.ring, p)) return &d;
    }
    return nullptr;
}

// Returns -1 when no road lies within withinMetres, and then `distance` is set to withinMetres. On
// equal distance the later road wins.
int MapData::nearestRoad(LatLng p, double withinMetres, double* distance) const {
    int best = -1;
    double bestD = withinMetres;
    for (size_t r = 0; r < roads.size(); ++r) {
        const auto& pts = roads[r].points;
        for (size_t i = 0; i + 1 < pts.size(); ++i) {
            double t = 0;
            const double d = project(p, pts[i], pts[i + 1], &t);
            if (d <= bestD) {
                bestD = d;
                best = static_cast<int>(r);
            }
        }
    }
    if (distance) *distance = bestD;
    return best;
}

// The margin in metres is turned into degrees. The longitude margin is widened by 1/cos of the
// origin latitude.
bool MapData::nearCity(LatLng p, double marginMetres) const {
    const double dLat = marginMetres / kMetresPerDegree;
    const double dLng = dLat / std::cos(g_origin.lat * kPi / 180.0);
    return p.lat >= southWest.lat - dLat && p.lat <= northEast.lat + dLat && p.lng >= southWest.lng - dLng &&
           p.lng <= northEast.lng + dLng;
}

// ---- routing --------------------------------------------------------------------------------

std::optional<Snap> MapData::snap(LatLng p, Profile profile) const {
    // Searches every edge with a positive speed for the profile. along is metres from the edge's a
    // end. On equal distance the first edge found is kept, and with no usable edge the result is
    // nullopt.
    std::optional<Snap> best;
    for (size_t e = 0; e < edges_.size(); ++e) {
        const Edge& edge = edges_[e];
        if (speed(roads[edge.road].cls, profile) <= 0) continue;
        double along = 0;
        for (size_t k = 0; k + 1 < edge.points.size(); ++k) {
            const double seg = metres(edge.points[k], edge.points[k + 1]);
            double t = 0;
            const double d = project(p, edge.points[k], edge.points[k + 1], &t);
            if (!best || d < best->offMetres) best = Snap{static_cast<int>(e), along + seg * t, lerp(edge.points[k], edge.points[k + 1], t), d};
            along += seg;
        }
    }
    return best;
}

// from and to are metres from the edge's a end, and the slice is reversed when to < from. Points
// within 1 cm of the previous one are skipped. An empty result falls back to the edge's first
// point.
std::vector<LatLng> MapData::edgeSlice(int edge, double from, double to) const {
    const Edge& e = edges_[edge];
    const bool reverse = to < from;
    const double lo = std::min(from, to), hi = std::max(from, to);
    std::vector<LatLng> out;
    double along = 0;
    for (size_t k = 0; k + 1 < e.points.size(); ++k) {
        const double seg = metres(e.points[k], e.points[k + 1]);
        const double s0 = along, s1 = along + seg;
        if (s1 >= lo && s0 <= hi && seg > 0) {
            const double t0 = std::clamp((lo - s0) / seg, 0.0, 1.0), t1 = std::clamp((hi - s0) / seg, 0.0, 1.0);
            const LatLng p0 = lerp(e.points[k], e.points[k + 1], t0), p1 = lerp(e.points[k], e.points[k + 1], t1);
            if (out.empty() || metres(out.back(), p0) > 0.01) out.push_back(p0);
            if (metres(out.back(), p1) > 0.01) out.push_back(p1);
        }
        along = s1;
    }
    if (out.empty()) out.push_back(e.points.front());
    if (reverse) std::reverse(out.begin(), out.end());
    return out;
}

// Dijkstra over travel time (length / speed) from both ends of the snapped edge, which are the
// roots with via -1. Edges whose class speed is 0 for the profile are never crossed. metres
// records the length of the chosen time-shortest path, not the shortest length.
MapData::Tree MapData::tree(const Snap& from, Profile profile) const {
    Tree t;
    t.from = from;
    t.profile = profile;
    t.cost.assign(nodes_.size(), kInfinity);
    t.metres.assign(nodes_.size(), kInfinity);
    t.via.assign(nodes_.size(), -1);
    using Item = std::pair<double, int>;
    std::priority_queue<Item, std::vector<Item>, std::greater<>> queue;
    const Edge& start = edges_[from.edge];
    const double v0 = speed(roads[start.road].cls, profile);
    auto relax = [&](int node, double cost, double metres, int via) {
        if (cost < t.cost[node]) {
            t.cost[node] = cost;
            t.metres[node] = metres;
            t.via[node] = via;
            queue.push({cost, node});
        }
    };
    // Reaching start.a means going back `along` metres, and reaching start.b means the rest of the
    // edge.
    relax(start.a, from.along / v0, from.along, -1);
    relax(start.b, (start.length - from.along) / v0, start.length - from.along, -1);
    while (!queue.empty()) {
        const auto [cost, node] = queue.top();
        queue.pop();
        // Skips stale queue entries left behind when a node was improved after being pushed.
        if (cost > t.cost[node]) continue;
        for (int e : adjacent_[node]) {
            const Edge& edge = edges_[e];
            const double v = speed(roads[edge.road].cls, profile);
            if (v <= 0) continue;
            const int other = edge.a == node ? edge.b : edge.a;
            relax(other, cost + edge.length / v, t.metres[node] + edge.length, e);
        }
    }
    return t;
}

// Returns the cheapest arrival at the target: via the edge's a end, via its b end, or directly
// along the shared edge. On a 100 m edge with start 20 and target 70 at 8.33 m/s, the direct way
// costs 50 m, about 6 s. The result is infinite when the target edge is unusable or unreached.
double MapData::costTo(const Tree& t, const Snap& to, double* metresOut) const {
    const Edge& e = edges_[to.edge];
    const double v = speed(roads[e.road].cls, t.profile);
    double best = kInfinity, bestMetres = kInfinity;
    if (v > 0) {
        const double viaA = t.cost[e.a] + to.along / v, viaB = t.cost[e.b] + (e.length - to.along) / v;
        if (viaA < best) {
            best = viaA;
            bestMetres = t.metres[e.a] + to.along;
        }
        if (viaB < best) {
            best = viaB;
            bestMetres = t.metres[e.b] + e.length - to.along;
        }
        if (t.from.edge == to.edge) {
            const double direct = std::abs(to.along - t.from.along);
            if (direct / v <= best) {
                best = direct / v;
                bestMetres = direct;
            }
        }
    }
    if (metresOut) *metresOut = bestMetres;
    return best;
}

// Rebuilds the path that costTo priced, or returns nullopt when it is unreachable. The same-edge
// test compares against total so that the direct way is used exactly when costTo chose it.
std::optional<Path> MapData::pathTo(const Tree& t, const Snap& to) const {
    const double total = costTo(t, to);
    if (!std::isfinite(total)) return std::nullopt;
    const Edge& last = edges_[to.edge];
    const double v = speed(roads[last.road].cls, t.profile);
    Path path;
    auto append = [&](const std::vector<LatLng>& pts, int road) {
        for (const LatLng& p : pts) {
            if (!path.points.empty() && metres(path.points.back(), p) < 0.01) continue;
            if (!path.points.empty()) path.roads.push_back(road);
            path.points.push_back(p);
        }
    };
    path.points.push_back(t.from.at);
    if (t.from.edge == to.edge && std::abs(std::abs(to.along - t.from.along) / v - total) < 1e-9) {
        append(edgeSlice(to.edge, t.from.along, to.along), last.road);
    } else {
        // The end node of the tree path, then the edges back to a root.
        const int end = (t.cost[last.a] + to.along / v <= t.cost[last.b] + (last.length - to.along) / v) ? last.a : last.b;
        std::vector<int> chain;  // edges from the root to `end`
        int node = end;
        // Follows via links back to a root; afterwards node is the root end of the start edge.
        while (t.via[node] >= 0) {
            const int e = t.via[node];
            chain.push_back(e);
            node = edges_[e].a == node ? edges_[e].b : edges_[e].a;
        }
        std::reverse(chain.begin(), chain.end());
        const Edge& first = edges_[t.from.edge];
        // Runs from the start point to the root end: along 0 for a, the edge length for b.
        append(edgeSlice(t.from.edge, t.from.along, node == first.a ? 0.0 : first.length), first.road);
        for (int e : chain) {
            const Edge& edge = edges_[e];
            std::vector<LatLng> pts = edge.points;
            // Edge points run from a to b, so they are reversed when walking the edge from b.
            if (edge.b == node) std::reverse(pts.begin(), pts.end());
            append(pts, edge.road);
            node = edge.a == node ? edge.b : edge.a;
        }
        // Runs from the end node along the last edge to the target.
        append(edgeSlice(to.edge, end == last.a ? 0.0 : last.length, to.along), last.road);
    }
    if (path.points.empty() || metres(path.points.back(), to.at) > 0.01) append({to.at}, last.road);
    // roads holds one entry per segment, aligned with points. A segment with road -1, or with
    // speed 0, is timed at walking speed 1.4 m/s.
    for (size_t i = 0; i + 1 < path.points.size(); ++i) {
        const double m = metres(path.points[i], path.points[i + 1]);
        path.metres += m;
        const int road = path.roads[i];
        const double s = road >= 0 ? speed(roads[road].cls, t.profile) : 1.4;
        path.seconds += m / (s > 0 ? s : 1.4);
    }
    return path;
}

// Builds a fresh tree per call; routing one start to many targets can reuse a single tree() with
// pathTo().
std::optional<Path> MapData::route(const Snap& from, const Snap& to, Profile profile) const {
    return pathTo(tree(from, profile), to);
}

}  // namespace devserver::map
