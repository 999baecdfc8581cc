#include "platform/map/NominatimReader.h"

#include <nlohmann/json.hpp>

namespace pf::nominatim {

namespace {

using Json = nlohmann::json;

QString text(const Json& j, const char* key) {
    if (!j.is_object() || !j.contains(key)) return {};
    const Json& v = j[key];
    if (v.is_string()) return QString::fromStdString(v.get<std::string>());
    if (v.is_number_integer()) return QString::number(v.get<long long>());
    return {};
}

double number(const Json& j, const char* key) {
    if (!j.is_object() || !j.contains(key)) return 0;
    const Json& v = j[key];
    if (v.is_number()) return v.get<double>();
    if (v.is_string()) return QString::fromStdString(v.get<std::string>()).toDouble();
    return 0;
}

// The first of the keys that the address has.
QString firstOf(const Json& address, std::initializer_list<const char*> keys) {
    for (const char* k : keys) {
        const QString v = text(address, k);
        if (!v.isEmpty()) return v;
    }
    return {};
}

AddressComponent components(const Json& address) {
    AddressComponent a;
    a.province = firstOf(address, {"state", "province", "region"});
    a.city = firstOf(address, {"city", "town", "municipality", "village"});
    a.district = firstOf(address, {"city_district", "district", "county", "suburb"});
    a.streetName = firstOf(address, {"road", "pedestrian", "footway", "street"});
    a.streetNumber = text(address, "house_number");
    return a;
}

std::optional<Json> parse(const HttpResponse& response, int* error) {
    if (response.body.isEmpty()) {
        *error = response.failed() ? SearchNetworkError : SearchBadAnswer;
        return std::nullopt;
    }
    Json j = Json::parse(response.body.constData(), response.body.constData() + response.body.size(), nullptr, false);
    if (j.is_discarded()) {
        *error = response.failed() ? SearchNetworkError : SearchBadAnswer;
        return std::nullopt;
    }
    return j;
}

}  // namespace

QString endpoint(const QString& base, const QString& name) {
    return base.endsWith(QLatin1Char('/')) ? base + name : base + QLatin1Char('/') + name;
}

std::optional<ReverseGeoCodeResult> readReverse(const HttpResponse& response, LocationCoordinate2D asked, int* error) {
    const auto j = parse(response, error);
    if (!j) return std::nullopt;
    if (!j->is_object()) {
        *error = SearchBadAnswer;
        return std::nullopt;
    }
    ReverseGeoCodeResult r;
    r.location = asked;
    if (j->contains("error")) {
        *error = SearchResultNotFound;
        return r;
    }
    if (!j->contains("lat") || !j->contains("lon")) {
        *error = SearchBadAnswer;
        return std::nullopt;
    }
    r.location = {number(*j, "lat"), number(*j, "lon")};
    r.address = text(*j, "display_name");
    r.name = text(*j, "name");
    if (j->contains("address")) r.addressDetail = components((*j)["address"]);
    *error = SearchNoError;
    return r;
}

std::optional<PoiResult> readSearch(const HttpResponse& response, int pageIndex, int pageCapacity, int* error) {
    const auto j = parse(response, error);
    if (!j) return std::nullopt;
    if (!j->is_array()) {
        *error = SearchBadAnswer;
        return std::nullopt;
    }
    PoiResult r;
    r.currentPageIndex = pageIndex;
    r.pageCapacity = pageCapacity;
    r.totalPoiNum = static_cast<int>(j->size());
    r.pageNum = (r.totalPoiNum + pageCapacity - 1) / pageCapacity;
    const int first = pageIndex * pageCapacity;
    for (int i = first; i < std::min(r.totalPoiNum, first + pageCapacity); ++i) {
        const Json& place = (*j)[static_cast<size_t>(i)];
        PoiInfo p;
        p.uid = text(place, "place_id");
        p.name = text(place, "name");
        p.address = text(place, "display_name");
        p.category = text(place, "type");
        p.location = {number(place, "lat"), number(place, "lon")};
        if (place.contains("address")) p.city = components(place["address"]).city;
        if (p.name.isEmpty()) p.name = p.address.section(QLatin1Char(','), 0, 0).trimmed();
        r.pois.push_back(std::move(p));
    }
    *error = r.pois.empty() ? SearchResultNotFound : SearchNoError;
    return r;
}

}  // namespace pf::nominatim
