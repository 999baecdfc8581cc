/*
 * Each LocationManager registers itself in a static list of weak references, so a permission
 * change made through any manager is queued with deliverLater to every live manager's delegate.
 * Updates run on timer_: startUpdatingLocation requests when-in-use permission and schedules step.
 * step reads the shared LocationSource and reports a denial, a failure or one fix. For a log
 * source, step takes the next log entry and schedules the following step after logInterval.
 */
#include "platform/location/LocationManager.h"

#include "platform/foundation/RunLoop.h"
#include "platform/foundation/Delivery.h"

#include <algorithm>

namespace pf {

namespace {

// Every live manager, so that a change of permission reaches all their delegates.
std::vector<Weak<LocationManager>>& managers() {
    static std::vector<Weak<LocationManager>> list;
    return list;
}

bool isAuthorized(AuthorizationStatus s) {
    return s == AuthorizationStatus::AuthorizedAlways || s == AuthorizationStatus::AuthorizedWhenInUse;
}

}  // namespace

LocationManager::LocationManager() { managers().push_back(Weak<LocationManager>(this)); }

LocationManager::~LocationManager() {
    auto& list = managers();
    // Also drops entries whose manager is already gone, so stale weak references do not pile up.
    list.erase(std::remove_if(list.begin(), list.end(), [this](const auto& m) { return !m.get() || m.get() == this; }),
               list.end());
}

AuthorizationStatus LocationManager::authorizationStatus() { return LocationSource::shared().authorizationStatus(); }

bool LocationManager::locationServicesEnabled() { return LocationSource::shared().servicesEnabled(); }

void LocationManager::changeAuthorizationStatus(AuthorizationStatus status) {
    // Setting the current status again changes nothing and notifies no one.
    if (status == authorizationStatus()) return;
    LocationSource::shared().setAuthorizationStatus(status);
    // A copy is walked, so managers created or destroyed while notifying cannot invalidate the
    // loop.
    const auto list = managers();
    for (const auto& m : list) {
        if (LocationManager* manager = m.get()) manager->notifyStatus(status);
    }
}

void LocationManager::notifyStatus(AuthorizationStatus status) {
    deliverLater(this, [status](LocationManager& m) {
        // The delegate is read when the delivery runs, not when it is queued, so one set or
        // cleared in between is the one that counts.
        if (Held<LocationManagerDelegate> d = hold(m.delegate_)) d->locationManagerDidChangeAuthorizationStatus(m, status);
    });
}

void LocationManager::request(AuthorizationStatus granted) {
    const LocationSource& source = LocationSource::shared();
    // Only a request made while NotDetermined, with services enabled, changes the status. A source
    // of kind Denied turns any request into Denied, which still notifies every delegate.
    if (source.authorizationStatus() != AuthorizationStatus::NotDetermined || !source.servicesEnabled()) return;
    changeAuthorizationStatus(source.kind() == LocationSource::Kind::Denied ? AuthorizationStatus::Denied : granted);
}

void LocationManager::requestAlwaysAuthorization() { request(AuthorizationStatus::AuthorizedAlways); }

void LocationManager::requestWhenInUseAuthorization() { request(AuthorizationStatus::AuthorizedWhenInUse); }

void LocationManager::startUpdatingLocation() {
    // A second start while updating neither restarts the timer nor resets the log position.
    if (updating_) return;
    updating_ = true;
    request(AuthorizationStatus::AuthorizedWhenInUse);
    // A position log plays on its own timing; every other source knows its answer at once, which
    // comes on the clock's next turn.
    const bool log = LocationSource::shared().kind() == LocationSource::Kind::Log;
    timer_.start(log ? LocationSource::firstFixDelay : 0.0, deliveryTo(this, [](LocationManager& m) { m.step(); }));
}

void LocationManager::stopUpdatingLocation() {
    updating_ = false;
    timer_.cancel();
}

// One delivery. The delegate is called last: it may stop the updates or let the manager go.
void LocationManager::step() {
    const LocationSource& source = LocationSource::shared();
    const AuthorizationStatus status = source.authorizationStatus();
    // Disabled services, Denied or Restricted report one Denied error per start, and no further
    // step is scheduled.
    if (!source.servicesEnabled() || status == AuthorizationStatus::Denied ||
        status == AuthorizationStatus::Restricted) {
        const LocationError error{LocationError::Code::Denied, QStringLiteral("Location access denied")};
        if (Held<LocationManagerDelegate> d = hold(delegate_)) d->locationManagerDidFailWithError(*this, error);
        return;
    }
    // Any other status that is not authorized ends the step silently, with nothing scheduled.
    if (!isAuthorized(status)) return;

    LocationSource::Entry entry{false, source.fixedCoordinate()};
    if (source.kind() == LocationSource::Kind::Log) {
        // An exhausted log delivers nothing and schedules nothing.
        if (logPosition_ >= source.log().size()) return;
        entry = source.log()[logPosition_++];
        // The next step is scheduled before the delegate runs, so a delegate that calls
        // stopUpdatingLocation cancels it. A failure entry still leaves the log running.
        if (logPosition_ < source.log().size()) {
            timer_.start(LocationSource::logInterval, deliveryTo(this, [](LocationManager& m) { m.step(); }));
        }
    }
    if (entry.failure) {
        const LocationError error{LocationError::Code::LocationUnknown, QStringLiteral("Location unknown")};
        if (Held<LocationManagerDelegate> d = hold(delegate_)) d->locationManagerDidFailWithError(*this, error);
        return;
    }
    // The timestamp is the moment of delivery; the coordinate and accuracy come from the source.
    // location_ is set before the delegate call, so the delegate sees the new fix on the manager.
    location_ = Location(entry.coordinate, source.accuracy(), QDateTime::currentDateTimeUtc());
    hasLocation_ = true;
    const std::vector<Location> update{location_};
    if (Held<LocationManagerDelegate> d = hold(delegate_)) d->locationManagerDidUpdateLocations(*this, update);
}

}  // namespace pf
