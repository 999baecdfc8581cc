#pragma once
// LocationManager: asks for the location permission and delivers the device's position from the
// process's LocationSource to a weakly held delegate, always on the main run loop and on the clock.
//
// Starting updates schedules the first fix (or failure) on the clock: at once for a fixed position,
// a denied permission or services switched off (the source knows its answer), while a position log
// keeps its own timing: its first step `LocationSource::firstFixDelay` seconds later, then one every
// `LocationSource::logInterval` seconds. Stopping cancels whatever is scheduled. Starting while the permission is not determined asks the user
// (who answers by the source), as an explicit request does.

#include "platform/foundation/Clock.h"
#include "platform/location/Location.h"
#include "platform/location/LocationSource.h"
#include "platform/foundation/Weak.h"

#include <QString>

#include <cstddef>
#include <vector>

namespace pf {

class LocationManager;

struct LocationError {
    enum class Code { LocationUnknown, Denied };
    Code code = Code::LocationUnknown;
    QString description;
};

class LocationManagerDelegate : public virtual Trackable {
public:
    virtual ~LocationManagerDelegate() = default;
    // The latest fix is the last element.
    virtual void locationManagerDidUpdateLocations(LocationManager& manager, const std::vector<Location>& locations) {}
    virtual void locationManagerDidFailWithError(LocationManager& manager, const LocationError& error) {}
    virtual void locationManagerDidChangeAuthorizationStatus(LocationManager& manager, AuthorizationStatus status) {}
};

class LocationManager : public virtual Trackable {
public:
    LocationManager();
    ~LocationManager() override;
    LocationManager(const LocationManager&) = delete;
    LocationManager& operator=(const LocationManager&) = delete;

    LocationManagerDelegate* delegate() const { return delegate_.get(); }
    void setDelegate(LocationManagerDelegate* delegate) { delegate_ = Weak<LocationManagerDelegate>(delegate); }

    // The app's permission and whether the device has location services on.
    static AuthorizationStatus authorizationStatus();
    static bool locationServicesEnabled();
    // The user changing the permission in the system settings (tests): every manager's delegate is
    // told on the main run loop.
    static void changeAuthorizationStatus(AuthorizationStatus status);

    // Only while the permission is not determined: the answer (by the source) reaches the
    // delegates on the main run loop.
    void requestAlwaysAuthorization();
    void requestWhenInUseAuthorization();

    // How precise the fixes should be, in metres (or one of the named accuracies), and how far the
    // device moves before the next fix (metres; distanceFilterNone: every fix). The positions of
    // the stand-in source come as they are whatever these say.
    static constexpr double accuracyBestForNavigation = -2;
    static constexpr double accuracyBest = -1;
    static constexpr double accuracyNearestTenMeters = 10;
    static constexpr double accuracyHundredMeters = 100;
    static constexpr double distanceFilterNone = -1;
    double desiredAccuracy() const { return desiredAccuracy_; }
    void setDesiredAccuracy(double metres) { desiredAccuracy_ = metres; }
    double distanceFilter() const { return distanceFilter_; }
    void setDistanceFilter(double metres) { distanceFilter_ = metres; }

    void startUpdatingLocation();
    void stopUpdatingLocation();
    bool isUpdatingLocation() const { return updating_; }
    // The most recent fix, if there has been one.
    const Location* location() const { return hasLocation_ ? &location_ : nullptr; }

private:
    void request(AuthorizationStatus granted);
    void step();
    void notifyStatus(AuthorizationStatus status);

    Weak<LocationManagerDelegate> delegate_;
    bool updating_ = false;
    bool hasLocation_ = false;
    Location location_;
    std::size_t logPosition_ = 0;
    double desiredAccuracy_ = accuracyBest;
    double distanceFilter_ = distanceFilterNone;
    Timer timer_;
};

}  // namespace pf
