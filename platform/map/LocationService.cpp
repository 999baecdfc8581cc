/*
 * Turns the platform location manager's fixes into the map service's coordinates and passes them
 * to the delegate, keeping the latest fix and heading in a UserLocation shared with whoever asks
 * for it. Start and stop are guarded by the manager's own updating flag, so repeated calls do
 * nothing and the will-start and did-stop calls come once per run. A heading is set only when two
 * successive converted fixes lie at least headingMinimumMetres apart, and it is reported after the
 * location itself.
 */
#include "platform/map/LocationService.h"

#include "platform/map/CoordinateConverter.h"
#include "platform/map/MapGeometry.h"

namespace pf {

// The service is the manager's delegate for its whole life, and the destructor stops updates so no
// fix arrives for a destroyed service.
LocationService::LocationService() : user_(std::make_shared<UserLocation>()) { manager_.setDelegate(this); }

LocationService::~LocationService() { manager_.stopUpdatingLocation(); }

void LocationService::startUserLocationService() {
    if (manager_.isUpdatingLocation()) return;
    // The shared location is marked as updating before the delegate hears that locating starts.
    user_->setUpdating(true);
    if (auto* d = delegate()) d->willStartLocatingUser(*this);
    manager_.startUpdatingLocation();
}

void LocationService::stopUserLocationService() {
    if (!manager_.isUpdatingLocation()) return;
    manager_.stopUpdatingLocation();
    user_->setUpdating(false);
    if (auto* d = delegate()) d->didStopLocatingUser(*this);
}

void LocationService::locationManagerDidUpdateLocations(LocationManager&, const std::vector<Location>& locations) {
    if (locations.empty()) return;
    // Only the newest fix of a batch is used; earlier ones in the same batch are dropped.
    const Location& fix = locations.back();
    const Location converted(CoordinateConverter::fromDevice(fix.coordinate()), fix.horizontalAccuracy(),
                             fix.timestamp());
    bool headingChanged = false;
    // The first fix has no previous one, so it never gives a heading; later fixes compare
    // converted coordinates with converted ones.
    if (const auto& previous = user_->location()) {
        const LocationCoordinate2D from = previous->coordinate(), to = converted.coordinate();
        if (mercator::metersBetweenCoordinates(from, to) >= headingMinimumMetres) {
            user_->setHeadingDegrees(mercator::bearingDegrees(from, to));
            headingChanged = true;
        }
    }
    user_->setLocation(converted);
    // The delegate may destroy the service while it is told of the location; the weak handle keeps
    // the heading call from reaching a dead object.
    Weak<LocationService> self(this);
    if (auto* d = delegate()) d->didUpdateUserLocation(*this, *user_);
    if (!self) return;
    if (headingChanged) {
        if (auto* d = delegate()) d->didUpdateUserHeading(*this, *user_);
    }
}

void LocationService::locationManagerDidFailWithError(LocationManager&, const LocationError& error) {
    if (auto* d = delegate()) d->didFailToLocateUserWithError(*this, error);
}

}  // namespace pf
