#pragma once
// The demo city's map for the devserver's map service: districts, water, parks, the road graph,
// the bus lines and the places (attractions, hotels, other places), read from a data folder
// (map/city-map.json and city.json). After loading it is read-only, so any server thread may use it.
//
// Distances come from a local flat projection around the city (metres east and north), which is
// exact enough within a city; shortest paths run on the road graph for a profile (driving keeps to
// roads for cars at their speeds; walking takes every road at one pace).

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace devserver::map {

struct LatLng {
    double lat = 0;
    double lng = 0;
};

struct Polygon {
    std::string name;
    std::string kind;  // lake, river, island, forest, garden, park, leisure, district id
    std::vector<LatLng> ring;
    std::vector<LatLng> line;  // rivers: the centre line
    double widthMetres = 0;
    std::optional<LatLng> label;
};

struct Road {
    std::string name;
    std::string cls;  // primary, secondary, tertiary, residential, pedestrian, footway
    std::vector<LatLng> points;
};

struct Place {
    std::string id;
    std::string name;
    std::string kind;      // attraction, hotel, food, leisure, shopping, transport, service
    std::string kindName;  // the kind as a word ("景点", "酒店", "美食", ...)
    std::string address;
    LatLng at;
};

enum class Profile { Driving, Walking };

// A point moved onto the nearest edge that a profile may use.
struct Snap {
    int edge = -1;
    double along = 0;  // metres from the edge's first node
    LatLng at;
    double offMetres = 0;  // from the asked point
};

// A shortest path: its points and, for each stretch between points, the road it follows.
struct Path {
    std::vector<LatLng> points;
    std::vector<int> roads;  // road of each stretch (points.size() - 1 entries)
    double metres = 0;
    double seconds = 0;
};

struct BusStop {
    std::string name;
    LatLng at;
};

struct BusLine {
    std::string name;
    std::string longName;
    std::vector<BusStop> stops;
    std::vector<Path> between;  // the driving path from stop i to stop i + 1
};

class MapData {
public:
    // Reads `dir`/map/city-map.json and `dir`/city.json; nothing when the map file is missing or
    // unreadable (`error` says why).
    static std::shared_ptr<const MapData> load(const std::string& dir, std::string* error = nullptr);

    std::string city;
    std::string country;
    std::string countryCode;
    std::string agency;
    LatLng southWest, northEast;
    std::vector<Polygon> districts;  // kind: the district's id
    std::vector<Polygon> water;
    std::vector<Polygon> land;
    std::vector<Polygon> parks;
    std::vector<Road> roads;
    std::vector<Place> places;
    std::vector<BusLine> lines;

    // Metres between two points, and the bearing from a to b (degrees clockwise from north).
    static double metres(LatLng a, LatLng b);
    static double bearing(LatLng a, LatLng b);
    static bool inside(const std::vector<LatLng>& ring, LatLng p);

    // The district holding the point, or null.
    const Polygon* districtAt(LatLng p) const;
    // The nearest road within `withinMetres`, or -1; `distance` gets its distance.
    int nearestRoad(LatLng p, double withinMetres, double* distance = nullptr) const;
    // Whether the point lies in the city's bounds grown by `marginMetres`.
    bool nearCity(LatLng p, double marginMetres) const;

    // Routing.
    std::optional<Snap> snap(LatLng p, Profile profile) const;
    std::optional<Path> route(const Snap& from, const Snap& to, Profile profile) const;
    // Metres and seconds from `from` to every node (walking trees for the plan search).
    struct Tree {
        Snap from;
        Profile profile = Profile::Walking;
        std::vector<double> cost;    // seconds
        std::vector<double> metres;
        std::vector<int> via;        // edge used to reach each node, -1 at the roots
    };
    Tree tree(const Snap& from, Profile profile) const;
    // The cost of reaching a snapped point in a tree (seconds), and the path there.
    double costTo(const Tree& tree, const Snap& to, double* metres = nullptr) const;
    std::optional<Path> pathTo(const Tree& tree, const Snap& to) const;

    static double speed(const std::string& cls, Profile profile);  // metres per second; 0: closed

    struct Node {
        LatLng at;
    };
    struct Edge {
        int a = -1, b = -1;
        int road = -1;
        std::vector<LatLng> points;  // from a to b
        double length = 0;
    };
    const std::vector<Node>& nodes() const { return nodes_; }
    const std::vector<Edge>& edges() const { return edges_; }

private:
    void buildGraph();
    void buildLines();
    int nodeAt(LatLng p);
    // The points of an edge between two distances along it, in that order.
    std::vector<LatLng> edgeSlice(int edge, double from, double to) const;

    std::vector<Node> nodes_;
    std::vector<Edge> edges_;
    std::vector<std::vector<int>> adjacent_;  // node -> edges
};

}  // namespace devserver::map
