// The map service's addresses (Nominatim's search and reverse look-up): the demo city's districts,
// places and roads.
#include "devserver/MapAnswers.h"
#include "devserver/MapService.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdlib>
#include <map>
#include <set>

namespace devserver::map {

namespace {

// A stable id of a name (Nominatim's place_id and osm_id are numbers).
long long idOf(const std::string& text) {
    // Hashes the bytes by xor then multiply in 64-bit unsigned arithmetic, then reduces the hash
    // to 1..1000000000. The id is therefore never 0, and the same text always gives the same id
    // across runs.
    unsigned long long h = 1469598103934665603ULL;
    for (unsigned char c : text) {
        h ^= c;
        h *= 1099511628211ULL;
    }
    return static_cast<long long>(h % 1000000000ULL) + 1;
}

// One result before it becomes JSON. Its fields are filled positionally by brace lists in
// everything() and reverse(), so their order must not change. rank is written as place_rank and
// osmType as osm_type.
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
    // The mark is several bytes in UTF-8, so the test compares its whole byte length at the end.
    // Only ASCII digits directly before it count: "湖滨路18号" gives "18号". An address with no digits
    // before the mark, or one not ending in it, gives an empty string.
    const std::string mark = "号";
    if (address.size() < mark.size() || address.compare(address.size() - mark.size(), mark.size(), mark) != 0) return {};
    size_t start = address.size() - mark.size();
    while (start > 0 && std::isdigit(static_cast<unsigned char>(address[start - 1]))) --start;
    if (start == address.size() - mark.size()) return {};
    return address.substr(start);
}

}  // namespace

// Builds the address object and, through `display`, the comma-joined display name. A road is
// looked for within 300 m unless the result is itself a road, and a house number is written only
// when such a road is found. Example: place "A" with "18号" near "湖滨路" in "湖滨区" gives "A, 18号湖滨路,
// 湖滨区, city, country".
static Json addressOf(const MapData& d, const Found& f, std::string* display) {
    Json address = Json::object();
    double off = 0;
    const int road = f.category == "highway" ? -1 : d.nearestRoad(f.at, 300, &off);
    std::vector<std::string> parts;
    // A boundary's own name is not put first; a district's name comes from the district look-up
    // below when its point lies inside its ring.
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
    // place_id and osm_id are the same hash of category and name, so two results of one category
    // with the same name share an id.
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
    // The bounding box is a fixed ±0.0005° of latitude and ±0.0006° of longitude around the point,
    // not the feature's extent. It is written as south, north, west, east, each as six-decimal
    // text.
    const double dLat = 0.0005, dLng = 0.0006;
    j["boundingbox"] = Json::array({fixed6(f.at.lat - dLat), fixed6(f.at.lat + dLat), fixed6(f.at.lng - dLng), fixed6(f.at.lng + dLng)});
    return j;
}

namespace {

// Lists every searchable entry in order: districts, then places, then roads. Search's stable sort
// keeps this order among equal importance. The importances rank districts (0.6) above attractions
// (0.5), hotels (0.45), other places (0.4) and roads (0.35).
std::vector<Found> everything(const MapData& d) {
    std::vector<Found> out;
    for (const Polygon& district : d.districts) {
        // A district without a label uses its first ring point, or a default LatLng when the ring
        // is empty.
        const LatLng at = district.label.value_or(district.ring.empty() ? LatLng{} : district.ring.front());
        out.push_back({district.name, "boundary", "administrative", "city_district", at, 0.6, {}, 16, "relation"});
    }
    for (const Place& p : d.places) {
        // Places start as amenities. Attractions and hotels are replaced whole, while the other
        // kinds below only change single fields.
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
        // Only the first road of each name is listed. Its point is the middle vertex, e.g. index 2
        // of 5 points. load() keeps only roads with at least two points, so points is never empty
        // here.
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
    // A missing or non-numeric limit reads as 0 through atoi and becomes 10; any value is capped
    // at 50.
    int limit = std::atoi(r.queryValue("limit").c_str());
    if (limit <= 0) limit = 10;
    limit = std::min(limit, 50);
    const bool details = r.queryValue("addressdetails") == "1";
    bool bounded = r.queryValue("bounded") == "1";
    double left = 0, top = 0, right = 0, bottom = 0;
    // bounded only takes effect with a viewbox of exactly four numbers. Otherwise the box is
    // ignored rather than rejected. The corners may come in either order, as the min/max tests
    // below allow.
    const auto box = split(r.queryValue("viewbox"), ',');
    if (box.size() != 4 || !parseNumber(box[0], &left) || !parseNumber(box[1], &top) || !parseNumber(box[2], &right) ||
        !parseNumber(box[3], &bottom)) {
        bounded = false;
    }
    Json out = Json::array();
    if (q.empty()) return jsonAnswer(out);
    // The kind words of the places ("景点", "酒店", "美食", ...) find every place of their kind.
    std::map<std::string, std::string> kindOf;
    // A later place with the same name overwrites the kind name of an earlier one.
    for (const Place& p : d.places) kindOf[p.name] = p.kindName;
    std::vector<Found> found;
    for (const Found& f : everything(d)) {
        // A name matches when it contains the query bytes anywhere. A kind matches only on exact
        // equality, so "酒店" lists every hotel. Districts and roads never match by kind. count() is
        // checked first so that operator[] does not insert.
        const bool byName = f.name.find(q) != std::string::npos;
        const bool byKind = kindOf.count(f.name) && kindOf[f.name] == q;
        if (!byName && !byKind) continue;
        if (bounded && (f.at.lng < std::min(left, right) || f.at.lng > std::max(left, right) ||
                        f.at.lat < std::min(top, bottom) || f.at.lat > std::max(top, bottom))) {
            continue;
        }
        found.push_back(f);
    }
    // Results are ordered by importance, highest first, before the limit is applied.
    std::stable_sort(found.begin(), found.end(), [](const Found& a, const Found& b) { return a.importance > b.importance; });
    for (const Found& f : found) {
        if (static_cast<int>(out.size()) >= limit) break;
        out.push_back(placeJson(d, f, details));
    }
    return jsonAnswer(out);
}

// Invalid or out-of-range coordinates answer 400. A point more than 1000 m outside the city bounds
// answers 200 with an error field.
Answer MapService::reverse(const Request& r) const {
    const MapData& d = *data_;
    double lat = 0, lng = 0;
    if (!parseNumber(r.queryValue("lat"), &lat) || !parseNumber(r.queryValue("lon"), &lng) || std::abs(lat) > 90 ||
        std::abs(lng) > 180) {
        return jsonAnswer({{"error", {{"code", 400}, {"message", "Parameter 'lat' or 'lon' missing or invalid."}}}}, 400);
    }
    const LatLng p{lat, lng};
    // Unlike search, address details are on unless addressdetails is exactly "0".
    const bool details = r.queryValue("addressdetails") != "0";
    if (!d.nearCity(p, 1000)) return jsonAnswer({{"error", "Unable to geocode"}});
    // A place within 50 metres, else the nearest road, else the district.
    const Place* nearest = nullptr;
    // <= lets a later place at equal distance win, and a place exactly 50 m away still counts.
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
        // Takes the last entry of everything() with the place's name, so the answer carries the
        // same house number, category and importance as in search.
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
    // For roads, the answer's position is the queried point.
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

}  // namespace devserver::map
