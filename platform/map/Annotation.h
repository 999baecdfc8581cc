#pragma once
// What a map view marks: annotations (a coordinate with a title and subtitle) and the user's own
// location. Annotations are shared values that the map view holds while they are on it; a
// screen keeps its own pointers to find them again. Main run loop only.

#include "platform/location/Location.h"
#include "platform/foundation/Weak.h"

#include <QString>

#include <optional>

namespace pf {

class Annotation : public virtual Trackable {
public:
    ~Annotation() override = default;
    virtual LocationCoordinate2D coordinate() const = 0;
    virtual QString title() const { return {}; }
    virtual QString subtitle() const { return {}; }
};

// An annotation whose coordinate, title and subtitle are set by its owner.
class PointAnnotation : public Annotation {
public:
    PointAnnotation() = default;
    explicit PointAnnotation(LocationCoordinate2D coordinate, QString title = {})
        : coordinate_(coordinate), title_(std::move(title)) {}

    LocationCoordinate2D coordinate() const override { return coordinate_; }
    void setCoordinate(LocationCoordinate2D coordinate) { coordinate_ = coordinate; }
    QString title() const override { return title_; }
    void setTitle(const QString& title) { title_ = title; }
    QString subtitle() const override { return subtitle_; }
    void setSubtitle(const QString& subtitle) { subtitle_ = subtitle; }

private:
    LocationCoordinate2D coordinate_;
    QString title_;
    QString subtitle_;
};

// The user's location as the map kit reports it: a fix in the map service's coordinates, the
// heading (degrees clockwise from north) once the device has moved, and a title for its callout.
// No fix yet: `location()` is empty.
class UserLocation : public Annotation {
public:
    LocationCoordinate2D coordinate() const override { return location_ ? location_->coordinate() : LocationCoordinate2D{}; }
    QString title() const override { return title_; }
    void setTitle(const QString& title) { title_ = title; }

    const std::optional<Location>& location() const { return location_; }
    void setLocation(const Location& location) { location_ = location; }
    const std::optional<double>& headingDegrees() const { return heading_; }
    void setHeadingDegrees(std::optional<double> degrees) { heading_ = degrees; }
    bool isUpdating() const { return updating_; }
    void setUpdating(bool on) { updating_ = on; }

private:
    std::optional<Location> location_;
    std::optional<double> heading_;
    QString title_;
    bool updating_ = false;
};

}  // namespace pf
