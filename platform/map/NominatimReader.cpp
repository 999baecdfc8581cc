/*
 * Turns the body of a Nominatim answer into a reverse-geocode result or into one page of places,
 * and sets `*error` on every path that returns. `parse` decodes the JSON and tells a failed
 * request from a bad body. `point` and `components` read the coordinate and the address fields
 * that both readers share. A reverse answer is a single object; a search answer is an array, and
 * only its objects with a valid point are kept before paging.
 */
#include "platform/map/NominatimReader.h"

#include "platform/foundation/AnswerReading.h"
#include "platform/foundation/Json.h"

#include <algorithm>
#include <climits>
#include <cmath>

namespace pf::nominatim {

namespace {

// A place's point, or none when it is not inside the world's degrees.
std::optional<LocationCoordinate2D> point(const Value& place) {
    const auto lat = answer::number(place["lat"]);
    const auto lon = answer::number(place["lon"]);
    // A latitude or longitude out of range, such as lat 91, gives no point, so a search drops that
    // place and a reverse answer counts as bad.
    if (!lat || !lon || std::abs(*lat) > 90 || std::abs(*lon) > 180) return std::nullopt;
    return LocationCoordinate2D{*lat, *lon};
}

// The first of the keys that the address has.
QString firstOf(const Value& address, std::initializer_list<const char*> keys) {
    for (const char* k : keys) {
        const QString v = answer::text(address[k]);
        if (!v.isEmpty()) return v;
    }
    return {};
}

AddressComponent components(const Value& address) {
    AddressComponent a;
    // Keys are tried in order, so "state" wins over "province"; a field that has none of its keys
    // stays empty.
    a.province = firstOf(address, {"state", "province", "region"});
    a.city = firstOf(address, {"city", "town", "municipality", "village"});
    a.district = firstOf(address, {"city_district", "district", "county", "suburb"});
    a.streetName = firstOf(address, {"road", "pedestrian", "footway", "street"});
    a.streetNumber = answer::identifier(address["house_number"]);
    return a;
}

std::optional<Value> parse(const HttpResponse& response, int* error) {
    // An empty body is never decoded; with no document, a failed request is a network error and
    // anything else is a bad answer.
    std::optional<Value> doc = response.body.isEmpty() ? std::nullopt : json::decode(response.body);
    if (!doc) *error = response.failed() ? SearchNetworkError : SearchBadAnswer;
    return doc;
}

}  // namespace

QString endpoint(const QString& base, const QString& name) {
    return base.endsWith(QLatin1Char('/')) ? base + name : base + QLatin1Char('/') + name;
}

std::optional<ReverseGeoCodeResult> readReverse(const HttpResponse& response, LocationCoordinate2D asked, int* error) {
    const auto doc = parse(response, error);
    if (!doc) return std::nullopt;
    if (!doc->isDictionary()) {
        *error = SearchBadAnswer;
        return std::nullopt;
    }
    const Value& j = *doc;
    ReverseGeoCodeResult r;
    // The asked coordinate stands in until the answer's own point is read, so a not-found result
    // still says where was asked.
    r.location = asked;
    // An object carrying an "error" key is a valid empty result, returned without an address.
    if (j.toDictionary().contains(QStringLiteral("error"))) {
        *error = SearchResultNotFound;
        return r;
    }
    const auto at = point(j);
    if (!at) {
        *error = SearchBadAnswer;
        return std::nullopt;
    }
    r.location = *at;
    r.address = answer::text(j["display_name"]);
    r.name = answer::text(j["name"]);
    r.addressDetail = components(j["address"]);
    *error = SearchNoError;
    return r;
}

std::optional<PoiResult> readSearch(const HttpResponse& response, int pageIndex, int pageCapacity, int* error) {
    const auto doc = parse(response, error);
    if (!doc) return std::nullopt;
    if (!doc->isArray() || pageCapacity < 1 || pageIndex < 0) {
        *error = SearchBadAnswer;
        return std::nullopt;
    }
    // The places that can be read: objects with a point.
    std::vector<const Value*> places;
    for (const Value& place : doc->toArray()) {
        if (place.isDictionary() && point(place)) places.push_back(&place);
    }
    PoiResult r;
    r.currentPageIndex = pageIndex;
    r.pageCapacity = pageCapacity;
    r.totalPoiNum = static_cast<int>(std::min<size_t>(places.size(), INT_MAX));
    // Ceiling division in 64 bits: 23 places at capacity 10 give (23 + 9) / 10 = 3 pages.
    r.pageNum = static_cast<int>((static_cast<qint64>(r.totalPoiNum) + pageCapacity - 1) / pageCapacity);
    const qint64 first = static_cast<qint64>(pageIndex) * pageCapacity;
    // Page 2 of those 23 reads indices 20 to 22; a page past the end reads none and ends as not
    // found.
    for (qint64 i = first; i < std::min<qint64>(r.totalPoiNum, first + pageCapacity); ++i) {
        const Value& place = *places[static_cast<size_t>(i)];
        PoiInfo p;
        p.uid = answer::identifier(place["place_id"]);
        p.name = answer::text(place["name"]);
        p.address = answer::text(place["display_name"]);
        p.category = answer::text(place["type"]);
        p.location = *point(place);
        p.city = components(place["address"]).city;
        // A nameless place takes the first comma-separated part of its display name, trimmed.
        if (p.name.isEmpty()) p.name = p.address.section(QLatin1Char(','), 0, 0).trimmed();
        r.pois.push_back(std::move(p));
    }
    *error = r.pois.empty() ? SearchResultNotFound : SearchNoError;
    return r;
}

}  // namespace pf::nominatim
