#include "platform/map/RouteSearch.h"

#include "platform/map/MapServices.h"
#include "platform/map/RouteText.h"
#include "platform/net/HttpClient.h"

#include <nlohmann/json.hpp>

#include <cmath>
#include <optional>

namespace pf {

namespace {

using Json = nlohmann::json;

std::optional<Json> parse(const HttpResponse& response) {
    if (response.body.isEmpty()) return std::nullopt;
    Json j = Json::parse(response.body.constData(), response.body.constData() + response.body.size(), nullptr, false);
    if (j.is_discarded() || !j.is_object()) return std::nullopt;
    return j;
}

double number(const Json& j, const char* key, double fallback = 0) {
    if (!j.is_object() || !j.contains(key)) return fallback;
    const Json& v = j[key];
    if (v.is_number()) return v.get<double>();
    if (v.is_string()) {
        bool ok = false;
        const double d = QString::fromStdString(v.get<std::string>()).toDouble(&ok);
        return ok ? d : fallback;
    }
    return fallback;
}

QString text(const Json& j, const char* key) {
    if (!j.is_object() || !j.contains(key) || !j[key].is_string()) return {};
    return QString::fromStdString(j[key].get<std::string>());
}

// [lon, lat] as OSRM and GeoJSON write it.
std::optional<LocationCoordinate2D> lonLat(const Json& j) {
    if (!j.is_array() || j.size() < 2 || !j[0].is_number() || !j[1].is_number()) return std::nullopt;
    return LocationCoordinate2D{j[1].get<double>(), j[0].get<double>()};
}

std::vector<MapPoint> geoJsonPoints(const Json& geometry) {
    std::vector<MapPoint> points;
    if (!geometry.is_object() || !geometry.contains("coordinates") || !geometry["coordinates"].is_array()) return points;
    for (const Json& c : geometry["coordinates"]) {
        if (auto ll = lonLat(c)) points.push_back(mercator::mapPointForCoordinate(*ll));
    }
    return points;
}

int rounded(double v) { return static_cast<int>(std::lround(v)); }

QString coordinateText(LocationCoordinate2D c) {
    return QStringLiteral("%1,%2").arg(c.longitude, 0, 'f', 6).arg(c.latitude, 0, 'f', 6);
}

QString latLonText(LocationCoordinate2D c) {
    return QStringLiteral("%1,%2").arg(c.latitude, 0, 'f', 6).arg(c.longitude, 0, 'f', 6);
}

QString joined(const QString& base, const QString& path) {
    if (base.endsWith(QLatin1Char('/'))) return base + path;
    return base + QLatin1Char('/') + path;
}

// The OSRM answer as routes; nothing when it cannot be read; `notFound` when it says so.
std::optional<RouteResult> readOsrm(const Json& answer, RouteMode mode, const RouteSearchOption& option, bool* notFound) {
    const QString code = text(answer, "code");
    if (code == QLatin1String("NoRoute") || code == QLatin1String("NoSegment")) {
        *notFound = true;
        return RouteResult{mode, {}};
    }
    if (code != QLatin1String("Ok") || !answer.contains("routes") || !answer["routes"].is_array()) return std::nullopt;
    RouteResult result{mode, {}};
    std::vector<RouteNode> waypoints;
    if (answer.contains("waypoints") && answer["waypoints"].is_array()) {
        for (const Json& w : answer["waypoints"]) {
            const auto at = lonLat(w.value("location", Json()));
            waypoints.push_back({at.value_or(LocationCoordinate2D{}), text(w, "name")});
        }
    }
    for (const Json& r : answer["routes"]) {
        if (!r.is_object()) return std::nullopt;
        RouteLine line;
        line.distanceMetres = rounded(number(r, "distance"));
        line.duration = RouteDuration::fromSeconds(number(r, "duration"));
        line.starting = {option.from.point, option.from.name};
        line.terminal = {option.to.point, option.to.name};
        if (!waypoints.empty()) {
            line.starting.location = waypoints.front().location;
            line.terminal.location = waypoints.back().location;
            if (line.terminal.title.isEmpty()) line.terminal.title = waypoints.back().title;
        }
        for (const Json& leg : r.value("legs", Json::array())) {
            for (const Json& s : leg.value("steps", Json::array())) {
                if (!s.is_object()) return std::nullopt;
                const Json maneuver = s.value("maneuver", Json::object());
                RouteStep step;
                step.entrance.location = lonLat(maneuver.value("location", Json())).value_or(LocationCoordinate2D{});
                step.entrance.title = text(s, "name");
                step.distanceMetres = rounded(number(s, "distance"));
                step.durationSeconds = rounded(number(s, "duration"));
                step.points = geoJsonPoints(s.value("geometry", Json()));
                if (!step.points.empty()) step.exit.location = mercator::coordinateForMapPoint(step.points.back());
                const QString type = text(maneuver, "type");
                const double bearing = type == QLatin1String("arrive") ? number(maneuver, "bearing_before")
                                                                       : number(maneuver, "bearing_after");
                step.direction = routetext::twelfths(bearing);
                step.entranceInstruction = text(maneuver, "instruction");
                if (step.entranceInstruction.isEmpty()) {
                    step.entranceInstruction = routetext::maneuverInstruction(
                        type, text(maneuver, "modifier"), step.entrance.title, bearing, step.distanceMetres,
                        mode == RouteMode::Walking);
                }
                step.instruction = step.entranceInstruction;
                line.steps.push_back(std::move(step));
            }
        }
        result.routes.push_back(std::move(line));
    }
    if (result.routes.empty()) *notFound = true;
    return result;
}

std::optional<RouteResult> readPlan(const Json& answer, const TransitRouteSearchOption& option, bool* notFound) {
    if (answer.contains("error") && answer["error"].is_object()) {
        *notFound = true;
        return RouteResult{RouteMode::Transit, {}};
    }
    if (!answer.contains("plan") || !answer["plan"].is_object()) return std::nullopt;
    const Json& plan = answer["plan"];
    RouteResult result{RouteMode::Transit, {}};
    auto place = [](const Json& p) {
        return RouteNode{{number(p, "lat"), number(p, "lon")}, text(p, "name")};
    };
    for (const Json& it : plan.value("itineraries", Json::array())) {
        if (!it.is_object()) return std::nullopt;
        RouteLine line;
        line.duration = RouteDuration::fromSeconds(number(it, "duration"));
        line.starting = place(plan.value("from", Json::object()));
        line.terminal = place(plan.value("to", Json::object()));
        if (!option.to.name.isEmpty()) line.terminal.title = option.to.name;
        double distance = 0;
        const Json legs = it.value("legs", Json::array());
        for (size_t i = 0; i < legs.size(); ++i) {
            const Json& leg = legs[i];
            if (!leg.is_object()) return std::nullopt;
            RouteStep step;
            step.entrance = place(leg.value("from", Json::object()));
            step.exit = place(leg.value("to", Json::object()));
            const bool last = i + 1 == legs.size();
            if (last && !option.to.name.isEmpty()) step.exit.title = option.to.name;
            step.distanceMetres = rounded(number(leg, "distance"));
            step.durationSeconds = rounded(number(leg, "duration"));
            distance += number(leg, "distance");
            const Json geometry = leg.value("legGeometry", Json::object());
            for (const auto& c : decodePolyline(text(geometry, "points"))) step.points.push_back(mercator::mapPointForCoordinate(c));
            const QString legMode = text(leg, "mode");
            int stops = -1;
            if (leg.contains("intermediateStops") && leg["intermediateStops"].is_array()) {
                stops = static_cast<int>(leg["intermediateStops"].size()) + 1;
            }
            QString route = text(leg, "routeShortName");
            if (route.isEmpty()) route = text(leg, "route");
            step.instruction = routetext::transitInstruction(legMode, route, text(leg, "headsign"), step.entrance.title,
                                                             step.exit.title, step.distanceMetres, stops, last);
            line.steps.push_back(std::move(step));
        }
        line.distanceMetres = rounded(distance);
        result.routes.push_back(std::move(line));
    }
    if (result.routes.empty()) *notFound = true;
    return result;
}

}  // namespace

RouteDuration RouteDuration::fromSeconds(double seconds) {
    long total = std::max(0L, std::lround(seconds));
    RouteDuration d;
    d.dates = static_cast<int>(total / 86400);
    total %= 86400;
    d.hours = static_cast<int>(total / 3600);
    total %= 3600;
    d.minutes = static_cast<int>(total / 60);
    d.seconds = static_cast<int>(total % 60);
    return d;
}

bool RouteSearch::isValidPoint(LocationCoordinate2D p) {
    return std::isfinite(p.latitude) && std::isfinite(p.longitude) && std::abs(p.latitude) <= 90 &&
           std::abs(p.longitude) <= 180;
}

bool RouteSearch::drivingSearch(const RouteSearchOption& option) { return routeSearch(RouteMode::Driving, option); }

bool RouteSearch::walkingSearch(const RouteSearchOption& option) { return routeSearch(RouteMode::Walking, option); }

bool RouteSearch::routeSearch(RouteMode mode, const RouteSearchOption& option) {
    const QString base = MapServices::addresses().routeServer;
    if (base.isEmpty() || !isValidPoint(option.from.point) || !isValidPoint(option.to.point)) return false;
    QStringList points{coordinateText(option.from.point)};
    for (const PlanNode& w : option.wayPoints) {
        if (!isValidPoint(w.point)) return false;
        points << coordinateText(w.point);
    }
    points << coordinateText(option.to.point);
    const QString profile = mode == RouteMode::Walking ? QStringLiteral("walking") : QStringLiteral("driving");
    const QString url = joined(base, QStringLiteral("route/v1/%1/%2").arg(profile, points.join(QLatin1Char(';'))));
    const uint64_t generation = ++generation_;
    searching_ = true;
    Weak<RouteSearch> self(this);
    HttpClient client;
    client.setAcceptableContentTypes(std::nullopt);
    client.GET(url, Dictionary{{"steps", "true"}, {"geometries", "geojson"}, {"overview", "full"}},
               [self, generation, mode, option](const HttpResponse& response) {
                   RouteSearch* s = self.get();
                   if (!s) return;
                   const auto answer = parse(response);
                   if (!answer) {
                       s->deliver(generation, mode, nullptr, response.failed() ? SearchNetworkError : SearchBadAnswer);
                       return;
                   }
                   bool notFound = false;
                   const auto result = readOsrm(*answer, mode, option, &notFound);
                   if (!result) {
                       s->deliver(generation, mode, nullptr, response.failed() ? SearchNetworkError : SearchBadAnswer);
                       return;
                   }
                   s->deliver(generation, mode, &*result, notFound ? SearchResultNotFound : SearchNoError);
               });
    return true;
}

bool RouteSearch::transitSearch(const TransitRouteSearchOption& option) {
    const QString base = MapServices::addresses().transitServer;
    if (base.isEmpty() || option.city.trimmed().isEmpty() || !isValidPoint(option.from.point) ||
        !isValidPoint(option.to.point)) {
        return false;
    }
    const uint64_t generation = ++generation_;
    searching_ = true;
    Weak<RouteSearch> self(this);
    HttpClient client;
    client.setAcceptableContentTypes(std::nullopt);
    client.GET(joined(base, QStringLiteral("plan")),
               Dictionary{{"fromPlace", latLonText(option.from.point)},
                          {"toPlace", latLonText(option.to.point)},
                          {"mode", "TRANSIT,WALK"},
                          {"numItineraries", "3"},
                          {"showIntermediateStops", "true"}},
               [self, generation, option](const HttpResponse& response) {
                   RouteSearch* s = self.get();
                   if (!s) return;
                   const auto answer = parse(response);
                   bool notFound = false;
                   const auto result = answer ? readPlan(*answer, option, &notFound) : std::nullopt;
                   if (!result) {
                       s->deliver(generation, RouteMode::Transit, nullptr,
                                  response.failed() ? SearchNetworkError : SearchBadAnswer);
                       return;
                   }
                   s->deliver(generation, RouteMode::Transit, &*result, notFound ? SearchResultNotFound : SearchNoError);
               });
    return true;
}

void RouteSearch::deliver(uint64_t generation, RouteMode mode, const RouteResult* result, int errorCode) {
    if (generation != generation_) return;  // a newer search took its place
    searching_ = false;
    RouteSearchDelegate* d = delegate();
    if (!d) return;
    switch (mode) {
    case RouteMode::Driving: d->onGetDrivingRouteResult(*this, result, errorCode); break;
    case RouteMode::Walking: d->onGetWalkingRouteResult(*this, result, errorCode); break;
    case RouteMode::Transit: d->onGetTransitRouteResult(*this, result, errorCode); break;
    }
}

std::vector<LocationCoordinate2D> decodePolyline(const QString& encoded) {
    std::vector<LocationCoordinate2D> out;
    const QByteArray bytes = encoded.toLatin1();
    int index = 0;
    long lat = 0, lng = 0;
    auto next = [&](long* value) {
        long result = 0;
        int shift = 0;
        while (true) {
            if (index >= bytes.size()) return false;
            const int b = static_cast<unsigned char>(bytes[index++]) - 63;
            if (b < 0 || b > 63) return false;
            result |= static_cast<long>(b & 0x1f) << shift;
            shift += 5;
            if (b < 0x20) break;
            if (shift > 60) return false;
        }
        *value += (result & 1) ? ~(result >> 1) : (result >> 1);
        return true;
    };
    while (index < bytes.size()) {
        if (!next(&lat) || !next(&lng)) return {};
        out.push_back({lat / 1e5, lng / 1e5});
    }
    return out;
}

}  // namespace pf
