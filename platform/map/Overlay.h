#pragma once
// Shapes laid over a map view's tiles (overlays) and the views that draw them. An overlay is a
// shared value in map points; its view draws it in the map's coordinates at every zoom level,
// under the annotation views. Main run loop only.

#include "platform/foundation/Geometry.h"
#include "platform/map/MapGeometry.h"
#include "platform/foundation/Weak.h"

#include <QImage>
#include <QPainterPath>

#include <functional>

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

    // Called on main when what the view draws has changed by itself (work it finished in the
    // background); the map view that shows it sets this to draw again.
    void setChangeHandler(std::function<void()> handler) { changed_ = std::move(handler); }

protected:
    void changed() const {
        if (changed_) changed_();
    }

private:
    std::shared_ptr<Overlay> overlay_;
    Color fill_;
    Color stroke_ = Color::black();
    double lineWidth_ = 1.0;
    std::function<void()> changed_;
};

// Strokes a polyline (its fill colour has no area to fill) with round joins and caps.
//
// The line is drawn once per whole zoom level onto a layer that then moves with the map: frames
// that pan copy pixels and frames between whole levels scale them. Layers are kept for the level
// shown and the levels either side of it (and one more, so that going back and forth between two
// levels keeps the neighbours of both); those either side are drawn on the background queue
// when they are missing, so the first frame at the next level in or out finds its layer ready.
// The first frame at a level whose layer is not ready (still being drawn, or left behind by a pan)
// shows the layer of a level next to it, scaled, while the layer is drawn in the background, and
// the map draws again (`changed`) when it is ready; with no such neighbour the frame draws the
// layer itself. While layers are being drawn the run loop counts as busy.
class PolylineView : public OverlayView {
public:
    explicit PolylineView(std::shared_ptr<Polyline> polyline);
    Polyline* polyline() const { return static_cast<Polyline*>(overlay()); }
    void draw(QPainter& painter, const MapViewport& viewport) const override;

    // How many layers have been drawn so far (on main and in the background), and the whole
    // levels that have one now.
    int layersDrawn() const { return layersDrawn_; }
    std::vector<int> layerLevels() const;

private:
    struct Style {
        double scale = 0;  // device pixels per point
        Color colour;
        double width = 0;
        bool operator==(const Style&) const = default;
    };
    // The pixels of a layer; those of a layer let go are kept to draw the next one in (no new
    // memory to fault in).
    struct Pixels {
        std::unique_ptr<uchar[]> bytes;
        size_t size = 0;
    };
    struct Layer {
        std::shared_ptr<Pixels> pixels;
        QImage image;  // on `pixels`
        MapRect area;  // map units that the image covers
        int level = 0;  // the whole level it was drawn for
        uint64_t serial = 0;  // when it was asked for: of two layers of a level, the later stays
    };

    // The part of the line that a layer of `level` holds for a view of `viewSize` points around
    // `centre`: the whole line while that stays small, else the view and half as much again
    // around it.
    MapRect layerArea(int level, MapPoint centre, Size viewSize) const;
    const Layer* layerFor(int level) const;
    // Kept pixels that hold at least `bytes`, or nothing.
    std::shared_ptr<Pixels> sparePixels(size_t bytes) const;
    void keep(Layer layer) const;
    static Layer strokeLayer(const std::vector<MapPoint>& points, const MapRect& area, int level, double scale,
                             QColor colour, double width, std::shared_ptr<Pixels> pixels);
    // Draws the layer of `level` on the background queue unless it is drawn or on its way.
    void prepare(int level, const MapRect& area) const;

    mutable std::vector<Layer> layers_;
    mutable std::vector<std::shared_ptr<Pixels>> spare_;
    mutable Style style_;          // of every kept layer
    mutable std::vector<int> preparing_;  // levels being drawn in the background, for `style_`
    mutable int shownLevel_ = -1;  // the whole level of the latest frame
    mutable int layersDrawn_ = 0;
    mutable uint64_t serials_ = 0;
};

}  // namespace pf
