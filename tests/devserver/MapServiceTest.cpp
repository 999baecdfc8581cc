// The devserver's map service over the demo city: routes, plans, addresses and tiles computed from
// resources/demo, in the shapes of the OSRM, OpenTripPlanner, Nominatim and XYZ tile protocols.
#include "devserver/MapService.h"
#include "devserver/MapTiles.h"

#include "tests/support/ServerFixture.h"

#include <httplib.h>
#include <nlohmann/json.hpp>

#include <QImage>

#include <cmath>
#include <fstream>
#include <set>
#include <sstream>

namespace {

using json = nlohmann::json;
using devserver::map::LatLng;
using devserver::map::MapData;

// Demo data folder, fixed at compile time from LQ_SOURCE_DIR. Both the mounted service and the
// direct MapData::load calls read from it.
const std::string kDemo = LQ_SOURCE_DIR "/resources/demo";

// The default location fix (the city centre) in map coordinates, and two hotels.
const LatLng kCentre{30.2477, 120.1646};
const LatLng kLakeHotel{30.25721, 120.15603};   // 渠湖国际大酒店, 湖滨路18号
const LatLng kStationHotel{30.28853, 120.17452};  // 站前快捷酒店

// Longitude first, then latitude, the order the OSRM route path takes. Nine significant digits
// keep all five decimals of the constants.
std::string ll(LatLng p) {
    std::ostringstream s;
    s.precision(9);
    s << p.lng << "," << p.lat;
    return s.str();
}

// Latitude first, then longitude, the order used by fromPlace and toPlace in plan requests.
std::string latLon(LatLng p) {
    std::ostringstream s;
    s.precision(9);
    s << p.lat << "," << p.lng;
    return s.str();
}

// Google's polyline decoding, written here apart from the server's encoder.
std::vector<LatLng> decode(const std::string& text) {
    // Each value is a run of 5-bit groups, with each character offset by 63 and 0x20 set on every
    // group except the last. The low bit of the gathered number marks a negative delta. Latitude
    // and longitude are deltas from the previous point at 1e5 per degree, so a running lat of
    // 3024770 gives 30.2477.
    std::vector<LatLng> out;
    size_t i = 0;
    long lat = 0, lng = 0;
    auto next = [&](long* v) {
        long result = 0;
        int shift = 0, b = 0;
        do {
            // text.at throws on a truncated value instead of reading past the end.
            b = text.at(i++) - 63;
            result |= static_cast<long>(b & 0x1f) << shift;
            shift += 5;
        } while (b >= 0x20);
        *v += (result & 1) ? ~(result >> 1) : (result >> 1);
    };
    while (i < text.size()) {
        next(&lat);
        next(&lng);
        out.push_back({lat / 1e5, lng / 1e5});
    }
    return out;
}

class MapServiceTest : public lqtest::ServerFixture {
protected:
    // Mounts the map service under the "map" prefix on the fixture's server. A failure stops the
    // test and shows the message that mount wrote into error.
    void SetUp() override {
        ServerFixture::SetUp();
        std::string error;
        ASSERT_TRUE(devserver::map::MapService::mount(server, kDemo, "map", &error)) << error;
    }
    // URL encoding is off so that commas, semicolons and the percent escapes in search queries
    // reach the server exactly as written.
    httplib::Result get(const std::string& target) {
        httplib::Client c("127.0.0.1", server.port());
        c.set_url_encode(false);
        return c.Get(target);
    }
    // A wrong status records a failure but does not stop the test. The body is then parsed without
    // exceptions, so a non-JSON body gives a discarded value whose lookups fail the expectations
    // that follow.
    json getJson(const std::string& target, int status = 200) {
        auto res = get(target);
        EXPECT_TRUE(res);
        if (!res) return {};
        EXPECT_EQ(res->status, status) << target << "\n" << res->body;
        return json::parse(res->body, nullptr, false);
    }
    // Joins the points as lng,lat pairs separated by ';' and asks for steps and GeoJSON geometry,
    // so coordinates come back as [lng, lat] arrays.
    json route(const std::string& profile, const std::vector<LatLng>& points, int status = 200) {
        std::string coords;
        for (const LatLng& p : points) coords += (coords.empty() ? "" : ";") + ll(p);
        return getJson("/map/osrm/route/v1/" + profile + "/" + coords + "?steps=true&geometries=geojson", status);
    }
};

// Collects one string per step. instruction and type are read from the maneuver, and any other key
// from the step itself. A missing or non-string field throws.
std::vector<std::string> stepField(const json& leg, const std::string& key) {
    std::vector<std::string> out;
    for (const auto& s : leg["steps"]) out.push_back(key == "instruction" ? s["maneuver"]["instruction"].get<std::string>()
                                                     : key == "type"      ? s["maneuver"]["type"].get<std::string>()
                                                                          : s[key].get<std::string>());
    return out;
}

}  // namespace

// From the centre to the lake hotel, the route must depart along 鼓楼大街, turn right onto 湖滨路 and
// arrive. The instructions write 910 metres in 米 and 1.2 km in 公里.
TEST_F(MapServiceTest, RoutesFollowTheRoadsWithChineseSteps) {
    const json answer = route("driving", {kCentre, kLakeHotel});
    ASSERT_EQ(answer["code"], "Ok");
    const json& r = answer["routes"][0];
    const json& leg = r["legs"][0];
    EXPECT_EQ(stepField(leg, "name"), (std::vector<std::string>{"鼓楼大街", "湖滨路", "湖滨路"}));
    EXPECT_EQ(stepField(leg, "type"), (std::vector<std::string>{"depart", "turn", "arrive"}));
    EXPECT_EQ(stepField(leg, "instruction"),
              (std::vector<std::string>{"沿鼓楼大街向西行驶910米", "右转，沿湖滨路向北行驶1.2公里", "到达终点"}));
    EXPECT_EQ(leg["steps"][1]["maneuver"]["modifier"], "right");
    // The distance is the length of the drawn line, and the steps add up to it.
    double stepMetres = 0, lineMetres = 0;
    for (const auto& s : leg["steps"]) stepMetres += s["distance"].get<double>();
    const auto& coords = r["geometry"]["coordinates"];
    for (size_t i = 0; i + 1 < coords.size(); ++i) {
        // Coordinates are [lng, lat], so the indices are swapped to build LatLng{lat, lng}.
        lineMetres += MapData::metres({coords[i][1], coords[i][0]}, {coords[i + 1][1], coords[i + 1][0]});
    }
    EXPECT_NEAR(stepMetres, r["distance"].get<double>(), 0.5);
    EXPECT_NEAR(lineMetres, r["distance"].get<double>(), 1.0);
    EXPECT_GT(r["duration"].get<double>(), r["distance"].get<double>() / 8.4);  // no faster than 30 km/h
    // Way points are where the route meets the roads.
    ASSERT_EQ(answer["waypoints"].size(), 2u);
    EXPECT_EQ(answer["waypoints"][1]["name"], "湖滨路");
    // Under 20 m between the requested hotel point and where the route meets 湖滨路.
    EXPECT_LT(answer["waypoints"][1]["distance"].get<double>(), 20);
}

// Both routes start at the same point. Only walking may use 岚山步道, so the walk's first step is on
// it and says 步行, while the driving route never names it and stops over 500 m from the pavilion.
TEST_F(MapServiceTest, WalkersTakeFootpathsThatCarsCannot) {
    const LatLng pavilion{30.23051, 120.11902};  // 落霞亭 on the hill path
    const json walk = route("walking", {{30.2475, 120.1190}, pavilion});
    const json drive = route("driving", {{30.2475, 120.1190}, pavilion});
    ASSERT_EQ(walk["code"], "Ok");
    ASSERT_EQ(drive["code"], "Ok");
    const auto walkRoads = stepField(walk["routes"][0]["legs"][0], "name");
    const auto driveRoads = stepField(drive["routes"][0]["legs"][0], "name");
    EXPECT_EQ(walkRoads.front(), "岚山步道");
    EXPECT_EQ(std::count(driveRoads.begin(), driveRoads.end(), "岚山步道"), 0);
    EXPECT_NE(walk["routes"][0]["legs"][0]["steps"][0]["maneuver"]["instruction"].get<std::string>().find("步行"),
              std::string::npos);
    // A walk ends at the pavilion; the car stops on the nearest road, far from it.
    EXPECT_LT(walk["waypoints"][1]["distance"].get<double>(), 5);
    EXPECT_GT(drive["waypoints"][1]["distance"].get<double>(), 500);
}

// Three points give two legs, each ending with an arrive step, and one way point per input point.
TEST_F(MapServiceTest, WayPointsMakeOneLegEach) {
    const json answer = route("driving", {kCentre, kLakeHotel, kStationHotel});
    ASSERT_EQ(answer["code"], "Ok");
    const json& legs = answer["routes"][0]["legs"];
    ASSERT_EQ(legs.size(), 2u);
    for (const auto& leg : legs) EXPECT_EQ(leg["steps"].back()["maneuver"]["type"], "arrive");
    EXPECT_EQ(answer["waypoints"].size(), 3u);
}

// Each request answers 400 with an OSRM-style code: an unknown profile, a coordinate that does not
// parse, a single point, a start far from any demo road, and a service other than route.
TEST_F(MapServiceTest, RouteRequestsThatCannotBeAnsweredSayWhy) {
    struct Case {
        std::string target;
        std::string code;
    };
    const Case cases[] = {
        {"/map/osrm/route/v1/flying/" + ll(kCentre) + ";" + ll(kLakeHotel), "InvalidOptions"},
        {"/map/osrm/route/v1/driving/120.16,30.24;abc", "InvalidQuery"},
        {"/map/osrm/route/v1/driving/" + ll(kCentre), "InvalidQuery"},
        {"/map/osrm/route/v1/driving/116.40,39.91;" + ll(kCentre), "NoSegment"},
        {"/map/osrm/table/v1/driving/" + ll(kCentre), "InvalidUrl"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.target);
        EXPECT_EQ(getJson(c.target, 400)["code"], c.code);
    }
}

TEST_F(MapServiceTest, PlansRideTheDemoBusesBetweenShortWalks) {
    // From the station hotel to the old town: bus line 2 runs from the station to the old town.
    const json answer = getJson("/map/otp/plan?fromPlace=" + latLon(kStationHotel) + "&toPlace=30.2046,120.1651&mode=TRANSIT,WALK");
    ASSERT_TRUE(answer.contains("plan")) << answer.dump();
    const json& best = answer["plan"]["itineraries"][0];
    std::vector<std::string> modes;
    for (const auto& leg : best["legs"]) modes.push_back(leg["mode"]);
    EXPECT_EQ(modes, (std::vector<std::string>{"WALK", "BUS", "WALK"}));
    const json& bus = best["legs"][1];
    EXPECT_EQ(bus["route"], "2");
    EXPECT_EQ(bus["from"]["name"], "火车站站");
    EXPECT_EQ(bus["to"]["name"], "渠江古镇站");
    EXPECT_EQ(bus["intermediateStops"].size(), 7u);
    // Each leg's line starts where the leg starts and ends where it ends; the legs follow one another.
    long long clock = best["startTime"];
    // Each leg's decoded line must start and end within 5 m of its from and to points. Each leg
    // starts when the previous one ended, except that a bus leg starts 180000 ms later. duration
    // is the elapsed time rounded to whole seconds: for example, 1234567 ms gives
    // (1234567+500)/1000 = 1235.
    for (const auto& leg : best["legs"]) {
        const auto points = decode(leg["legGeometry"]["points"]);
        ASSERT_GE(points.size(), 2u);
        EXPECT_LT(MapData::metres(points.front(), {leg["from"]["lat"], leg["from"]["lon"]}), 5);
        EXPECT_LT(MapData::metres(points.back(), {leg["to"]["lat"], leg["to"]["lon"]}), 5);
        EXPECT_EQ(leg["startTime"].get<long long>(), clock + (leg["mode"] == "BUS" ? 180000 : 0));
        clock = leg["endTime"];
    }
    EXPECT_EQ(best["endTime"], clock);
    EXPECT_EQ(best["duration"].get<long long>(), (clock - best["startTime"].get<long long>() + 500) / 1000);
}

// Two nearby points by the lake get a one-leg walk. A start outside the demo area still answers
// HTTP 200, as getJson's default expects, but with error id 404 and no plan.
TEST_F(MapServiceTest, PlansOfferAWalkForShortTripsAndNothingFarAway) {
    const json near = getJson("/map/otp/plan?fromPlace=30.2572,120.1560&toPlace=30.2541,120.1546&mode=TRANSIT,WALK");
    ASSERT_TRUE(near.contains("plan"));
    const json& walk = near["plan"]["itineraries"][0];
    ASSERT_EQ(walk["legs"].size(), 1u);
    EXPECT_EQ(walk["legs"][0]["mode"], "WALK");

    const json far = getJson("/map/otp/plan?fromPlace=39.91,116.40&toPlace=" + latLon(kCentre) + "&mode=TRANSIT,WALK");
    ASSERT_TRUE(far.contains("error"));
    EXPECT_EQ(far["error"]["id"], 404);
    EXPECT_FALSE(far.contains("plan"));
}

// The name is the place at the point when there is one and the road otherwise. City and country
// code are the same in every case, and lat comes back as a JSON string.
TEST_F(MapServiceTest, ReverseGeocodingNamesThePlaceRoadDistrictAndCity) {
    struct Case {
        const char* what;
        LatLng at;
        std::string name, road, district;
    };
    const Case cases[] = {
        {"at a hotel", {30.2572, 120.1560}, "渠湖国际大酒店", "湖滨路", "湖滨区"},
        {"on a road away from places", {30.2680, 120.1625}, "岚渠大道", "岚渠大道", "东城区"},
        {"the default location fix", kCentre, "鼓楼大街", "鼓楼大街", "东城区"},
        {"in the hills", {30.2330, 120.1100}, "岚山步道", "岚山步道", "岚山区"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // std::to_string writes six decimals, for example 30.257200.
        const json a = getJson("/map/nominatim/reverse?format=jsonv2&lat=" + std::to_string(c.at.lat) +
                               "&lon=" + std::to_string(c.at.lng) + "&addressdetails=1");
        EXPECT_EQ(a["name"], c.name);
        EXPECT_EQ(a["address"]["road"], c.road);
        EXPECT_EQ(a["address"]["city_district"], c.district);
        EXPECT_EQ(a["address"]["city"], "岚渠市");
        EXPECT_EQ(a["address"]["country_code"], "cn");
        EXPECT_TRUE(a["lat"].is_string());  // Nominatim writes numbers as text
    }
    // Off the map, the answer is still 200 but carries an error text and no address. A latitude
    // that does not parse answers 400.
    const json away = getJson("/map/nominatim/reverse?format=jsonv2&lat=39.91&lon=116.40");
    EXPECT_EQ(away["error"], "Unable to geocode");
    EXPECT_FALSE(away.contains("address"));
    getJson("/map/nominatim/reverse?format=jsonv2&lat=abc&lon=1", 400);
}

// A word in a name finds the places that contain it. The hotel word finds at least 12 when limit
// allows 50. viewbox with bounded=1 keeps only those inside the box, and limit=2 caps the list.
// display_name joins name, house number with road, district, city and country.
TEST_F(MapServiceTest, SearchFindsPlacesByNameOrKindWithinTheBox) {
    auto names = [&](const std::string& query) {
        std::vector<std::string> out;
        for (const auto& p : getJson("/map/nominatim/search?format=jsonv2&addressdetails=1&" + query)) out.push_back(p["name"]);
        return out;
    };
    const auto lake = names("q=%E6%B8%A0%E6%B9%96");  // 渠湖
    EXPECT_NE(std::find(lake.begin(), lake.end(), "渠湖风景区"), lake.end());
    EXPECT_NE(std::find(lake.begin(), lake.end(), "渠湖国际大酒店"), lake.end());
    // "酒店" names every hotel; a box around the lake keeps only those near it.
    EXPECT_GE(names("q=%E9%85%92%E5%BA%97&limit=50").size(), 12u);
    const auto boxed = names("q=%E9%85%92%E5%BA%97&viewbox=120.150,30.262,120.160,30.235&bounded=1");
    EXPECT_EQ(std::set<std::string>(boxed.begin(), boxed.end()),
              (std::set<std::string>{"渠湖国际大酒店", "湖滨雅舍精品酒店", "望渠楼宾馆", "翠屿湖景酒店"}));
    EXPECT_EQ(names("q=%E9%85%92%E5%BA%97&limit=2").size(), 2u);
    EXPECT_TRUE(names("q=nothing-like-this").empty());
    const json one = getJson("/map/nominatim/search?format=jsonv2&addressdetails=1&q=%E9%9D%92%E7%9F%B3%E5%B7%B7%E5%AE%A2%E6%A0%88");
    ASSERT_EQ(one.size(), 1u);
    EXPECT_EQ(one[0]["address"]["road"], "青石巷");
    EXPECT_EQ(one[0]["address"]["house_number"], "47号");
    EXPECT_EQ(one[0]["display_name"], "青石巷客栈, 47号青石巷, 东城区, 岚渠市, 中国");
}

// Tiles are fetched as z/x/y.png, with @2x for a 512-pixel tile, and fetching the same tile again
// must return identical bytes. colours samples every fourth pixel in both directions, so a count
// of 1 means the sampled grid is a single colour.
TEST_F(MapServiceTest, TilesAreDrawnOnceOverTheCityAndBlankElsewhere) {
    auto tile = [&](const std::string& path) {
        auto res = get("/map/tile/" + path);
        EXPECT_TRUE(res);
        EXPECT_EQ(res->status, 200) << path;
        EXPECT_EQ(res->get_header_value("Content-Type"), "image/png");
        QImage image;
        image.loadFromData(reinterpret_cast<const uchar*>(res->body.data()), static_cast<int>(res->body.size()), "PNG");
        return std::make_pair(image, res->body);
    };
    auto colours = [](const QImage& image) {
        std::set<QRgb> seen;
        for (int y = 0; y < image.height(); y += 4) {
            for (int x = 0; x < image.width(); x += 4) seen.insert(image.pixel(x, y));
        }
        return seen.size();
    };
    // The lake at zoom 15 (the tile holding 30.2485 N 120.1440 E), plain and at twice the pixels.
    const auto [lake, bytes] = tile("15/27319/13493.png");
    EXPECT_EQ(lake.size(), QSize(256, 256));
    EXPECT_GT(colours(lake), 20u);
    EXPECT_EQ(tile("15/27319/13493@2x.png").first.size(), QSize(512, 512));
    EXPECT_EQ(tile("15/27319/13493.png").second, bytes);  // kept, same bytes
    // Outside the zoom range and away from the city: one plain colour.
    for (const std::string blank : {"9/426/210.png", "19/437139/215887.png", "15/0/0.png"}) {
        SCOPED_TRACE(blank);
        EXPECT_EQ(colours(tile(blank).first), 1u);
    }
    // 404 for a missing y, non-numeric x and y, an x out of range for its zoom (zoom 3 has 8
    // columns, 0 to 7), and a .jpg extension.
    for (const std::string bad : {"15/27320.png", "15/a/b.png", "3/8/0.png", "15/27319/13493.jpg"}) {
        auto res = get("/map/tile/" + bad);
        ASSERT_TRUE(res);
        EXPECT_EQ(res->status, 404) << bad;
    }
}

// The renderer is built for zooms 10 to 18 and gives a label list per zoom. No two boxes at one
// zoom may intersect; overlap is tested strictly on both axes, so boxes that only touch pass.
TEST(MapTiles, LabelsArePlacedOncePerZoomWithoutOverlapping) {
    auto data = MapData::load(kDemo);
    ASSERT_TRUE(data);
    devserver::map::TileRenderer tiles(data, 10, 18);
    for (int z = 10; z <= 18; ++z) {
        SCOPED_TRACE(z);
        const auto& labels = tiles.labels(z);
        EXPECT_FALSE(labels.empty());
        for (size_t i = 0; i < labels.size(); ++i) {
            for (size_t k = i + 1; k < labels.size(); ++k) {
                const auto& a = labels[i];
                const auto& b = labels[k];
                EXPECT_FALSE(a.boxLeft < b.boxRight && b.boxLeft < a.boxRight && a.boxTop < b.boxBottom &&
                             b.boxTop < a.boxBottom)
                    << a.text << " / " << b.text;
            }
        }
    }
    // Road names come in at zoom 13; district names leave after 13.
    auto has = [&](int z, const std::string& text) {
        const auto& l = tiles.labels(z);
        return std::any_of(l.begin(), l.end(), [&](const auto& x) { return x.text == text; });
    };
    EXPECT_TRUE(has(11, "湖滨区"));
    EXPECT_FALSE(has(15, "湖滨区"));
    EXPECT_FALSE(has(12, "湖滨路"));
    EXPECT_TRUE(has(15, "湖滨路"));
}

// Every attraction and hotel in city.json must fall in the district its area names, carry that
// district's name in its address, and snap to a walkable road within 250 m. lat and lng are stored
// as strings, hence stod.
TEST(MapData, TheDemoRecordsLieInTheirDistrictsAndNearARoad) {
    auto data = MapData::load(kDemo);
    ASSERT_TRUE(data);
    std::ifstream in(kDemo + "/city.json");
    const json city = json::parse(in);
    std::map<std::string, std::string> districtNames;
    for (const auto& a : city["areas"]) districtNames[a["id"]] = a["name"];
    for (const char* list : {"attractions", "hotels"}) {
        for (const auto& item : city[list]) {
            SCOPED_TRACE(item["title"].get<std::string>());
            const LatLng at{std::stod(item["lat"].get<std::string>()), std::stod(item["lng"].get<std::string>())};
            const auto* district = data->districtAt(at);
            ASSERT_NE(district, nullptr);
            EXPECT_EQ(district->kind, item["area"]);
            // The district's name is in the record's address.
            EXPECT_NE(item["addr"].get<std::string>().find(districtNames[item["area"]]), std::string::npos);
            const auto walk = data->snap(at, devserver::map::Profile::Walking);
            ASSERT_TRUE(walk);
            EXPECT_LT(walk->offMetres, 250);
        }
    }
    // Every road joins the one network: from the centre, every road can be reached on foot.
    const auto start = data->snap(kCentre, devserver::map::Profile::Walking);
    // tree gives a cost per node from the centre's snapped point. The a end of every edge must
    // have a finite cost, which is how reachability on foot is checked.
    const auto tree = data->tree(*start, devserver::map::Profile::Walking);
    for (const auto& e : data->edges()) {
        EXPECT_TRUE(std::isfinite(tree.cost[e.a])) << data->roads[e.road].name;
    }
    // The loaded data holds exactly five entries in lines.
    EXPECT_EQ(data->lines.size(), 5u);
}
