#pragma once
// GeoCodeSearch: the address at a point (reverse geocoding), from Nominatim's "reverse" (the
// geocoder named in MapServices), with the address's city.
//
// A search answers at once whether it was accepted (refused: no geocoder address, or a point
// outside the world's degrees). An accepted one calls the delegate once on the main run loop:
// with a result and SearchNoError, with an empty result and SearchResultNotFound (no address
// there), or with no result and SearchNetworkError or SearchBadAnswer. A newer search supersedes
// an earlier one still under way.

#include "platform/map/SearchTypes.h"
#include "platform/foundation/Weak.h"

#include <cstdint>

namespace pf {

class GeoCodeSearch;

class GeoCodeSearchDelegate : public virtual Trackable {
public:
    virtual void onGetReverseGeoCodeResult(GeoCodeSearch& search, const ReverseGeoCodeResult* result, int errorCode) {}
};

struct ReverseGeoCodeOption {
    LocationCoordinate2D reverseGeoPoint;
};

class GeoCodeSearch : public virtual Trackable {
public:
    GeoCodeSearch() = default;
    GeoCodeSearch(const GeoCodeSearch&) = delete;
    GeoCodeSearch& operator=(const GeoCodeSearch&) = delete;

    GeoCodeSearchDelegate* delegate() const { return delegate_.get(); }
    void setDelegate(GeoCodeSearchDelegate* delegate) { delegate_ = Weak<GeoCodeSearchDelegate>(delegate); }

    [[nodiscard]] bool reverseGeoCode(const ReverseGeoCodeOption& option);

private:
    Weak<GeoCodeSearchDelegate> delegate_;
    uint64_t generation_ = 0;
};

}  // namespace pf
