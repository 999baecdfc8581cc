/*
 * Builds the request of each route search, sends it with the HTTP client and hands the answer to
 * the RouteReader functions, whose result or failure code reaches the delegate through deliver.
 * Each accepted search raises generation_ and sets searching_. Its callback carries that
 * generation and holds the object only weakly, so an answer for a gone object is dropped, and
 * deliver drops any answer whose generation is no longer the newest. Also turns seconds into day,
 * hour, minute and second parts, and Google's encoded polylines into coordinates.
 */
#include "platform/map/RouteSearch.h"

#include "platform/foundation/AnswerReading.h"
#include "platform/map/MapServices.h"
#include "platform/map/RouteReader.h"
#include "platform/net/HttpClient.h"

#include <cmath>
#include <optional>

namespace pf {

namespace {

// Longitude first, six decimals: latitude 39.9, longitude 116.4 gives "116.400000,39.900000", the
// order of the points in the OSRM path.
QString coordinateText(LocationCoordinate2D c) {
    return QStringLiteral("%1,%2").arg(c.longitude, 0, 'f', 6).arg(c.latitude, 0, 'f', 6);
}

// Latitude first, as the plan API's fromPlace and toPlace take it.
QString latLonText(LocationCoordinate2D c) {
    return QStringLiteral("%1,%2").arg(c.latitude, 0, 'f', 6).arg(c.longitude, 0, 'f', 6);
}

QString joined(const QString& base, const QString& path) {
    if (base.endsWith(QLatin1Char('/'))) return base + path;
    return base + QLatin1Char('/') + path;
}

// The code of an answer that gave no result: the reader's, or for a reader that gave up without
// one, whether an answer arrived at all.
int failureCode(const HttpResponse& response, int error) {
    // The code starts as SearchBadAnswer, so it stays that when the reader sets nothing; only a
    // SearchNoError or SearchResultNotFound left without a result falls to the response's own
    // state.
    if (error == SearchNetworkError || error == SearchBadAnswer) return error;
    return response.failed() ? SearchNetworkError : SearchBadAnswer;
}

}  // namespace

RouteDuration RouteDuration::fromSeconds(double seconds) {
    // Rounds to whole seconds and makes negatives zero, then takes off days, hours and minutes:
    // 90061.4 gives 1 day, 1 hour, 1 minute, 1 second.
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

bool RouteSearch::isValidPoint(LocationCoordinate2D p) { return isValidCoordinate(p); }

bool RouteSearch::drivingSearch(const RouteSearchOption& option) { return routeSearch(RouteMode::Driving, option); }

bool RouteSearch::walkingSearch(const RouteSearchOption& option) { return routeSearch(RouteMode::Walking, option); }

bool RouteSearch::routeSearch(RouteMode mode, const RouteSearchOption& option) {
    const QString base = MapServices::addresses().routeServer;
    // Refused before generation_ moves, so a refused search leaves one already under way free to
    // answer.
    if (base.isEmpty() || !isValidPoint(option.from.point) || !isValidPoint(option.to.point)) return false;
    QStringList points{coordinateText(option.from.point)};
    for (const PlanNode& w : option.wayPoints) {
        if (!isValidPoint(w.point)) return false;
        points << coordinateText(w.point);
    }
    points << coordinateText(option.to.point);
    const QString profile = mode == RouteMode::Walking ? QStringLiteral("walking") : QStringLiteral("driving");
    // The points are joined by semicolons from the start, through the way points, to the end, e.g.
    // route/v1/walking/A;W;B.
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
                   int error = SearchBadAnswer;
                   const auto result = answer::guarded("route answer", [&] {
                       return routeanswer::readOsrm(response, mode, option, &error);
                   });
                   // A present result keeps the reader's code (SearchNoError or
                   // SearchResultNotFound); an absent one gets its code from failureCode.
                   s->deliver(generation, mode, result ? &*result : nullptr, result ? error : failureCode(response, error));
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
                   int error = SearchBadAnswer;
                   const auto result = answer::guarded("transit answer", [&] {
                       return routeanswer::readPlan(response, option, &error);
                   });
                   s->deliver(generation, RouteMode::Transit, result ? &*result : nullptr,
                              result ? error : failureCode(response, error));
               });
    return true;
}

void RouteSearch::deliver(uint64_t generation, RouteMode mode, const RouteResult* result, int errorCode) {
    if (generation != generation_) return;  // a newer search took its place
    // Cleared only for the newest search, so isSearching stays true while a superseded search's
    // answer is dropped.
    searching_ = false;
    RouteSearchDelegate* d = delegate();
    if (!d) return;
    switch (mode) {
    case RouteMode::Driving: d->onGetDrivingRouteResult(*this, result, errorCode); break;
    case RouteMode::Walking: d->onGetWalkingRouteResult(*this, result, errorCode); break;
    case RouteMode::Transit: d->onGetTransitRouteResult(*this, result, errorCode); break;
    }
}

// Each value is a run of 5-bit chunks, one per byte minus 63, and the 0x20 bit means more chunks
// follow. The value is the difference from the previous latitude or longitude. A text that ends
// inside a value, or has a byte outside 63 to 126, gives an empty list.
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
            if (shift > 30) return false;  // beyond any coordinate: the sums below stay far from overflow
        }
        *value += (result & 1) ? ~(result >> 1) : (result >> 1);
        return true;
    };
    while (index < bytes.size()) {
        if (!next(&lat) || !next(&lng)) return {};
        // Running sums are in hundred-thousandths of a degree: 3990000 is 39.9.
        out.push_back({lat / 1e5, lng / 1e5});
    }
    return out;
}

}  // namespace pf
