#pragma once
// Shapes laid over a map view's tiles (overlays) and the views that draw them. An overlay is a
// shared value in map points; its view draws it in the map's coordinates at every zoom level,
// under the annotation views. Main run loop only.

#include "platform/foundation/Geometry.h"
#include "platform/map/MapGeometry.h"
#include "platform/ui/Weak.h"

#include <QImage>
#include <QPainterPath>

#include <memory>
#include <vector>

class QPainter;

namespace pf {

class Overlay : public virtual Trackable {
public:
    ~Overlay() override = default;
    virtual MapRect boundingMapRect() const = 0;
    // The overlay's centre.
    virtual LocationCoordinate2D coordinate() const;
};

// A line through map points, in order.
class Polyline : public Overlay {
public:
    static std::shared_ptr<Polyline> withPoints(std::vector<MapPoint> points);
    static std::shared_ptr<Polyline> withCoordinates(const std::vector<LocationCoordinate2D>& coordinates);

    const std::vector<MapPoint>& points() const { return points_; }
    int pointCount() const { return static_cast<int>(points_.size()); }
    MapRect boundingMapRect() const override { return bounds_; }

private:
    explicit Polyline(std::vector<MapPoint> points);
    std::vector<MapPoint> points_;
    MapRect bounds_;
};

// Draws one overlay; the map view asks its delegate for one per overlay and draws nothing for an
// overlay without a view.
class OverlayView : public virtual Trackable {
public:
    explicit OverlayView(std::shared_ptr<Overlay> overlay) : overlay_(std::move(overlay)) {}
    ~OverlayView() override = default;

    Overlay* overlay() const { return overlay_.get(); }
    Color fillColor() const { return fill_; }
    void setFillColor(const Color& color) { fill_ = color; }
    Color strokeColor() const { return stroke_; }
    void setStrokeColor(const Color& color) { stroke_ = color; }
    // Points, whatever the zoom level.
    double lineWidth() const { return lineWidth_; }
    void setLineWidth(double points) { lineWidth_ = points; }

    // Paints the overlay in the coordinates of the map view's bounds.
    virtual void draw(QPainter& painter, const MapViewport& viewport) const = 0;

private:
    std::shared_ptr<Overlay> overlay_;
    Color fill_;
    Color stroke_ = Color::black();
    double lineWidth_ = 1.0;
};

// Strokes a polyline (its fill colour has no area to fill) with round joins and caps. It keeps the
// line drawn for the last whole zoom level and device scale, so frames that pan copy pixels and
// frames between whole levels scale them.
class PolylineView : public OverlayView {
public:
    explicit PolylineView(std::shared_ptr<Polyline> polyline);
    Polyline* polyline() const { return static_cast<Polyline*>(overlay()); }
    void draw(QPainter& painter, const MapViewport& viewport) const override;

private:
    QPainterPath pathFor(MapPoint origin, double zoomLevel) const;

    struct Layer {
        QImage image;
        MapRect area;  // map units that the image covers
        double zoomLevel = -1;  // the whole level it was drawn for
        double scale = 0;
        Color colour;
        double width = 0;
    };
    mutable Layer cache_;
};

}  // namespace pf
