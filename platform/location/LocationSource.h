#pragma once
// Where the device's position comes from, for the whole process: the stand-in for the phone's
// positioning hardware and for the user's answer to the location permission.
//
// - a fixed position (the default: the city centre, 30.25 N 120.16 E): one fix at once after each
//   start;
// - a position log: fixes (or failures) one after another, the first a short delay after start,
//   then one every `logInterval` seconds, until the log runs out;
// - "denied": the user has refused the app its location; starting updates gives a failure;
// - "off": location services are switched off for the whole device.
//
// The app sets it from a text setting (`configure`), tests call the `use...` operations. Every
// change of source puts the permission back to what a fresh installation has: not determined,
// or denied for the "denied" source.

#include "platform/location/Location.h"

#include <QString>
#include <QStringList>

#include <vector>

namespace pf {

enum class AuthorizationStatus { NotDetermined, Restricted, Denied, AuthorizedAlways, AuthorizedWhenInUse };

class LocationSource {
public:
    enum class Kind { Fixed, Log, Denied, Off };

    // One step of a position log: a fix at the coordinate, or a failure to locate.
    struct Entry {
        bool failure = false;
        LocationCoordinate2D coordinate;
        bool operator==(const Entry&) const = default;
    };

    static constexpr LocationCoordinate2D cityCentre{30.25, 120.16};
    // Metres of uncertainty that every fix reports.
    static constexpr double defaultAccuracy = 65.0;
    // Seconds from starting updates to a position log's first step, and between its steps.
    static constexpr double firstFixDelay = 0.1;
    static constexpr double logInterval = 1.0;

    static LocationSource& shared();

    // Reads a setting: empty for the city centre, "denied", "off", "LAT LNG" (also "LAT,LNG") for
    // a fixed position, anything else the path of a position log (relative paths lie in the
    // bundle's resource folder). A log holds one "LAT LNG" or "fail" per line; blank lines and
    // lines starting with "#" are skipped. Answers false, logging why and keeping the current
    // source, when the setting cannot be used.
    bool configure(const QString& setting);

    void useFixed(LocationCoordinate2D coordinate, double accuracy = defaultAccuracy);
    void useLog(std::vector<Entry> entries);
    // Lines as in a log file; answers false (changing nothing) on a line it cannot read.
    bool useLogLines(const QStringList& lines);
    void useDenied();
    void useServicesOff();
    // The default source: the city centre, permission not determined.
    void reset();

    Kind kind() const { return kind_; }
    LocationCoordinate2D fixedCoordinate() const { return fixed_; }
    double accuracy() const { return accuracy_; }
    const std::vector<Entry>& log() const { return log_; }
    bool servicesEnabled() const { return kind_ != Kind::Off; }

    // The user's answer for this app, kept for the process; LocationManager changes it and tells
    // its delegates.
    AuthorizationStatus authorizationStatus() const { return status_; }
    void setAuthorizationStatus(AuthorizationStatus status) { status_ = status; }

    // Parses one line of a position log.
    [[nodiscard]] static bool parseEntry(const QString& line, Entry* entry);

private:
    void use(Kind kind);

    Kind kind_ = Kind::Fixed;
    LocationCoordinate2D fixed_ = cityCentre;
    double accuracy_ = defaultAccuracy;
    std::vector<Entry> log_;
    AuthorizationStatus status_ = AuthorizationStatus::NotDetermined;
};

}  // namespace pf
