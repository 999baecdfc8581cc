/*
 * Sends a reverse geocoding request to the configured address server and hands the parsed answer
 * to the delegate. A generation counter lets only the newest request's answer through. A missing
 * result with no error code is reported as a bad answer.
 */
#include "platform/map/GeoCodeSearch.h"
#include "platform/foundation/Delivery.h"

#include "platform/foundation/AnswerReading.h"
#include "platform/map/MapServices.h"
#include "platform/map/NominatimReader.h"
#include "platform/map/RouteSearch.h"
#include "platform/net/HttpClient.h"

namespace pf {

bool GeoCodeSearch::reverseGeoCode(const ReverseGeoCodeOption& option) {
    const QString base = MapServices::addresses().geocoderServer;
    const LocationCoordinate2D p = option.reverseGeoPoint;
    // No request is made and the delegate hears nothing when no server is set or the point is
    // invalid.
    if (base.isEmpty() || !RouteSearch::isValidPoint(p)) return false;
    // Each call moves the generation on, so answers to earlier requests still in flight are
    // dropped.
    const uint64_t generation = ++generation_;
    HttpClient client;
    client.setAcceptableContentTypes(std::nullopt);
    client.GET(nominatim::endpoint(base, QStringLiteral("reverse")),
               Dictionary{{"format", "jsonv2"},
                          {"lat", QString::number(p.latitude, 'f', 6)},
                          {"lon", QString::number(p.longitude, 'f', 6)},
                          {"addressdetails", "1"},
                          {"accept-language", "zh-CN"}},
               deliveryTo(this, [generation, p](GeoCodeSearch& s, const HttpResponse& response) {
                   if (generation != s.generation_) return;
                   int error = SearchNoError;
                   const auto result =
                       answer::guarded("address answer", [&] { return nominatim::readReverse(response, p, &error); });
                   // A missing result always carries an error code, so the delegate never gets
                   // null with `SearchNoError`.
                   if (!result && error == SearchNoError) error = SearchBadAnswer;
                   if (Held<GeoCodeSearchDelegate> d = hold(s.delegate_)) d->onGetReverseGeoCodeResult(s, result ? &*result : nullptr, error);
               }));
    return true;
}

}  // namespace pf
