#pragma once
// LocationService: the map kit's source of the user's location for map screens. It runs a
// platform location manager, turns each device fix into the map service's coordinates (the
// CoordinateConverter) and reports it, with the heading once the device has moved, to a weakly
// held delegate, always on the main run loop and on the clock. A failed fix (denied, switched off,
// unknown) is reported as an error; the service keeps running until it is stopped.

#include "platform/location/LocationManager.h"
#include "platform/map/Annotation.h"
#include "platform/foundation/Weak.h"

#include <memory>

namespace pf {

class LocationService;

class LocationServiceDelegate : public virtual Trackable {
public:
    virtual void willStartLocatingUser(LocationService& service) {}
    virtual void didStopLocatingUser(LocationService& service) {}
    virtual void didUpdateUserLocation(LocationService& service, const UserLocation& location) {}
    virtual void didUpdateUserHeading(LocationService& service, const UserLocation& location) {}
    virtual void didFailToLocateUserWithError(LocationService& service, const LocationError& error) {}
};

class LocationService : public LocationManagerDelegate {
public:
    LocationService();
    ~LocationService() override;

    LocationServiceDelegate* delegate() const { return delegate_.get(); }
    void setDelegate(LocationServiceDelegate* delegate) { delegate_ = Weak<LocationServiceDelegate>(delegate); }

    void startUserLocationService();
    void stopUserLocationService();
    bool isRunning() const { return manager_.isUpdatingLocation(); }
    // The latest location (its title can be set for the map's callout).
    UserLocation& userLocation() { return *user_; }
    const std::shared_ptr<UserLocation>& sharedUserLocation() const { return user_; }

    // Fixes closer together than this give no heading.
    static constexpr double headingMinimumMetres = 1.0;

    void locationManagerDidUpdateLocations(LocationManager& manager, const std::vector<Location>& locations) override;
    void locationManagerDidFailWithError(LocationManager& manager, const LocationError& error) override;

private:
    LocationManager manager_;
    Weak<LocationServiceDelegate> delegate_;
    std::shared_ptr<UserLocation> user_;
};

}  // namespace pf
