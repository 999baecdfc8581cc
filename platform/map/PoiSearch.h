#pragma once
// PoiSearch: places near a point whose names match a keyword, from Nominatim's "search" bounded to
// a box of the given radius around the point (the geocoder named in MapServices). Results come in
// the service's order, a page at a time.
//
// A search answers at once whether it was accepted (refused: no geocoder address, an empty
// keyword, an invalid point, a radius or page capacity below 1). An accepted one calls the
// delegate once on the main run loop: with a result and SearchNoError, with an empty result and
// SearchResultNotFound, or with no result and SearchNetworkError or SearchBadAnswer. A newer
// search supersedes an earlier one still under way.

#include "platform/map/SearchTypes.h"
#include "platform/foundation/Weak.h"

#include <QString>

#include <cstdint>

namespace pf {

class PoiSearch;

class PoiSearchDelegate : public virtual Trackable {
public:
    virtual void onGetPoiResult(PoiSearch& search, const PoiResult* result, int errorCode) {}
};

struct NearbySearchOption {
    QString keyword;
    LocationCoordinate2D location;
    int radiusMetres = 1000;
    int pageIndex = 0;       // from 0
    int pageCapacity = 10;   // at most 50
};

class PoiSearch : public virtual Trackable {
public:
    PoiSearch() = default;
    PoiSearch(const PoiSearch&) = delete;
    PoiSearch& operator=(const PoiSearch&) = delete;

    PoiSearchDelegate* delegate() const { return delegate_.get(); }
    void setDelegate(PoiSearchDelegate* delegate) { delegate_ = Weak<PoiSearchDelegate>(delegate); }

    [[nodiscard]] bool poiSearchNearBy(const NearbySearchOption& option);

    static constexpr int maximumPageCapacity = 50;

private:
    Weak<PoiSearchDelegate> delegate_;
    uint64_t generation_ = 0;
};

}  // namespace pf
