#pragma once
// Reads Nominatim's answers (format "jsonv2", with address details) into the map kit's values.
// Internal to the geocoding and place searches.

#include "platform/map/SearchTypes.h"
#include "platform/net/HttpResponse.h"

#include <optional>

namespace pf::nominatim {

QString endpoint(const QString& base, const QString& name);
// The address; `*error` says why there is none, or that the result is empty (no address there).
std::optional<ReverseGeoCodeResult> readReverse(const HttpResponse& response, LocationCoordinate2D asked, int* error);
// The page `pageIndex` of `pageCapacity` places.
std::optional<PoiResult> readSearch(const HttpResponse& response, int pageIndex, int pageCapacity, int* error);

}  // namespace pf::nominatim
