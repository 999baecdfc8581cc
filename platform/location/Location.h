#pragma once
// A position on the earth and one fix of the device's position. Coordinates are degrees of
// WGS-84, the system of satellite positioning, unless a caller says otherwise (the map kit's
// conversion turns them into the map service's system: platform/map/CoordinateConverter.h).

#include <QDateTime>
#include <QString>

#include <optional>
#include <utility>

namespace pf {

struct LocationCoordinate2D {
    double latitude = 0;
    double longitude = 0;

    bool operator==(const LocationCoordinate2D&) const = default;
};

// The one test of a coordinate from anywhere (a setting, a server, a package, a fix): both
// degrees finite, the latitude within ±90 and the longitude within ±180. NaN and infinities fail.
[[nodiscard]] bool isValidCoordinate(LocationCoordinate2D coordinate);

// Reads "LAT LNG" (two numbers apart by blanks or a comma, latitude first): nothing for text
// that is not exactly two numbers or for a coordinate that fails `isValidCoordinate`.
[[nodiscard]] std::optional<LocationCoordinate2D> coordinateFromText(const QString& text);

// One fix: where the device was, how sure it is (radius in metres) and when.
class Location {
public:
    Location() = default;
    Location(LocationCoordinate2D coordinate, double horizontalAccuracy, QDateTime timestamp)
        : coordinate_(coordinate), horizontalAccuracy_(horizontalAccuracy), timestamp_(std::move(timestamp)) {}

    LocationCoordinate2D coordinate() const { return coordinate_; }
    double horizontalAccuracy() const { return horizontalAccuracy_; }
    QDateTime timestamp() const { return timestamp_; }

private:
    LocationCoordinate2D coordinate_;
    double horizontalAccuracy_ = -1;  // negative: no valid fix
    QDateTime timestamp_;
};

}  // namespace pf
