/*
 * Sends one nearby place search to the geocoder's "search" endpoint and hands the answer to the
 * delegate on the main run loop. Each call bumps `generation_`, and the reply is dropped unless it
 * still matches, so only the latest accepted search reaches the delegate. The service is asked for
 * every entry up to the end of the wanted page, and the reader keeps only that page.
 */
#include "platform/map/PoiSearch.h"
#include "platform/foundation/Delivery.h"

#include "platform/foundation/AnswerReading.h"
#include "platform/map/MapServices.h"
#include "platform/map/NominatimReader.h"
#include "platform/map/RouteSearch.h"
#include "platform/net/HttpClient.h"

#include <cmath>

namespace pf {

bool PoiSearch::poiSearchNearBy(const NearbySearchOption& option) {
    // The option is checked before any request goes out. A negative page index is also refused,
    // and a refused search never calls the delegate.
    const QString base = MapServices::addresses().geocoderServer;
    if (base.isEmpty() || option.keyword.trimmed().isEmpty() || !RouteSearch::isValidPoint(option.location) ||
        option.radiusMetres < 1 || option.pageCapacity < 1 || option.pageIndex < 0) {
        return false;
    }
    // A page holds at most maximumPageCapacity entries. Asking for 80 gives pages of 50.
    const int capacity = std::min(option.pageCapacity, maximumPageCapacity);
    // The box around the point: the radius in degrees of latitude and of longitude there.
    const double dLat = option.radiusMetres / 111319.49;
    // At 60° latitude the cosine is 0.5, so the box is twice as many degrees wide as it is tall.
    // The 0.01 floor keeps the division finite at the poles.
    const double dLng = dLat / std::max(0.01, std::cos(option.location.latitude * M_PI / 180.0));
    const LocationCoordinate2D c = option.location;
    // The viewbox is written as west, north, east, south, to six decimals.
    const QString viewbox = QStringLiteral("%1,%2,%3,%4")
                                .arg(c.longitude - dLng, 0, 'f', 6)
                                .arg(c.latitude + dLat, 0, 'f', 6)
                                .arg(c.longitude + dLng, 0, 'f', 6)
                                .arg(c.latitude - dLat, 0, 'f', 6);
    // The service has no pages: ask for everything up to the end of this page and keep the page.
    const int limit = std::min(maximumPageCapacity, capacity * (option.pageIndex + 1));
    // The limit above is the page's end. A capacity of 10 at page 2 asks for 30 entries, and page
    // 5 (60) is held to 50.
    const uint64_t generation = ++generation_;
    HttpClient client;
    client.setAcceptableContentTypes(std::nullopt);
    client.GET(nominatim::endpoint(base, QStringLiteral("search")),
               Dictionary{{"format", "jsonv2"},
                          {"q", option.keyword.trimmed()},
                          {"viewbox", viewbox},
                          {"bounded", "1"},
                          {"limit", QString::number(limit)},
                          {"addressdetails", "1"},
                          {"accept-language", "zh-CN"}},
               deliveryTo(this, [generation, option, capacity](PoiSearch& s, const HttpResponse& response) {
                   // An answer for a superseded search is dropped without calling the delegate.
                   if (generation != s.generation_) return;
                   int error = SearchNoError;
                   const auto result = answer::guarded("place answer", [&] {
                       return nominatim::readSearch(response, option.pageIndex, capacity, &error);
                   });
                   // A reader that gives nothing and sets no error still reports a bad answer, so
                   // the delegate never sees no result with SearchNoError.
                   if (!result && error == SearchNoError) error = SearchBadAnswer;
                   // The delegate is called only if it still exists. With no result it is given a
                   // null pointer.
                   if (Held<PoiSearchDelegate> d = hold(s.delegate_)) d->onGetPoiResult(s, result ? &*result : nullptr, error);
               }));
    return true;
}

}  // namespace pf
