#include "platform/map/Overlay.h"

#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <cmath>

namespace pf {

namespace {

MapRect intersection(const MapRect& a, const MapRect& b) {
    const double x0 = std::max(a.x, b.x), y0 = std::max(a.y, b.y);
    const double x1 = std::min(a.x + a.width, b.x + b.width), y1 = std::min(a.y + a.height, b.y + b.height);
    if (x1 <= x0 || y1 <= y0) return {};
    return {x0, y0, x1 - x0, y1 - y0};
}

bool contains(const MapRect& outer, const MapRect& inner) {
    return inner.x >= outer.x && inner.y >= outer.y && inner.x + inner.width <= outer.x + outer.width &&
           inner.y + inner.height <= outer.y + outer.height;
}

}  // namespace

LocationCoordinate2D Overlay::coordinate() const {
    const MapRect r = boundingMapRect();
    return mercator::coordinateForMapPoint({r.x + r.width / 2, r.y + r.height / 2});
}

Polyline::Polyline(std::vector<MapPoint> points) : points_(std::move(points)), bounds_(MapRect::bounding(points_)) {}

std::shared_ptr<Polyline> Polyline::withPoints(std::vector<MapPoint> points) {
    return std::shared_ptr<Polyline>(new Polyline(std::move(points)));
}

std::shared_ptr<Polyline> Polyline::withCoordinates(const std::vector<LocationCoordinate2D>& coordinates) {
    std::vector<MapPoint> points;
    points.reserve(coordinates.size());
    for (const auto& c : coordinates) points.push_back(mercator::mapPointForCoordinate(c));
    return withPoints(std::move(points));
}

PolylineView::PolylineView(std::shared_ptr<Polyline> polyline) : OverlayView(std::move(polyline)) {}

void PolylineView::draw(QPainter& p, const MapViewport& viewport) const {
    const Polyline* line = polyline();
    if (!line || line->points().size() < 2 || strokeColor().isClear() || lineWidth() <= 0) return;
    // The line's area (with room for its width) that the view shows; nothing when none.
    const double margin = lineWidth() * viewport.unitsPerPoint();
    const MapRect b = line->boundingMapRect();
    const MapRect lineArea{b.x - margin, b.y - margin, b.width + 2 * margin, b.height + 2 * margin};
    const MapRect visible = viewport.visibleMapRect();
    const MapRect needed = intersection(lineArea, visible);
    if (needed.isEmpty()) return;

    const QTransform t = p.transform();
    if (t.type() > QTransform::TxScale || t.m11() <= 0 || std::abs(t.m11() - t.m22()) > 1e-9) {
        p.save();
        p.setRenderHint(QPainter::Antialiasing, true);
        p.setBrush(Qt::NoBrush);
        p.setPen(QPen(strokeColor().toQColor(), lineWidth(), Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        p.drawPath(pathFor(viewport.mapPointForPoint({0, 0}), viewport.zoomLevel));
        p.restore();
        return;
    }
    // The line is drawn once per whole zoom level onto a layer that then moves with the map: a pan
    // only copies pixels, and a zoom between whole levels enlarges or shrinks the layer of the
    // nearest one. Drawn opaque and laid over at the stroke's alpha, it looks as a translucent line
    // should (no darker spots where it meets itself).
    const double scale = t.m11();
    const double level = std::round(viewport.zoomLevel);
    const double pixelsPerUnit = scale / mercator::mapUnitsPerPoint(level);
    const double enlarge = std::exp2(viewport.zoomLevel - level);
    const bool same = !cache_.image.isNull() && cache_.zoomLevel == level && cache_.scale == scale &&
                      cache_.colour == strokeColor() && cache_.width == lineWidth();
    if (!same || !contains(cache_.area, needed)) {
        // The whole line while its layer stays small; else the view and as much again around it.
        MapRect area = lineArea;
        constexpr double maxPixels = 2048;
        if (area.width * pixelsPerUnit > maxPixels || area.height * pixelsPerUnit > maxPixels) {
            const MapRect around{visible.x - visible.width / 2, visible.y - visible.height / 2, visible.width * 2,
                                 visible.height * 2};
            area = intersection(lineArea, around);
        }
        QImage layer(std::max(1, static_cast<int>(std::ceil(area.width * pixelsPerUnit)) + 1),
                     std::max(1, static_cast<int>(std::ceil(area.height * pixelsPerUnit)) + 1),
                     QImage::Format_ARGB32_Premultiplied);
        layer.fill(Qt::transparent);
        {
            QPainter q(&layer);
            q.setRenderHint(QPainter::Antialiasing, true);
            q.scale(scale, scale);
            QColor opaque = strokeColor().toQColor();
            opaque.setAlphaF(1.0);
            q.setBrush(Qt::NoBrush);
            q.setPen(QPen(opaque, lineWidth(), Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
            q.drawPath(pathFor({area.x, area.y}, level));
        }
        cache_ = {std::move(layer), area, level, scale, strokeColor(), lineWidth()};
    }
    // The layer's top left on the device: in whole pixels at a whole level, else scaled smoothly.
    const QPointF viewOrigin = t.map(QPointF(0, 0));
    const double shown = pixelsPerUnit * enlarge;
    const double x = viewOrigin.x() + (cache_.area.x - visible.x) * shown;
    const double y = viewOrigin.y() + (cache_.area.y - visible.y) * shown;
    p.save();
    p.resetTransform();
    p.setOpacity(p.opacity() * strokeColor().a);
    if (enlarge == 1.0) {
        p.drawImage(QPointF(std::round(x), std::round(y)), cache_.image);
    } else {
        p.setRenderHint(QPainter::SmoothPixmapTransform, true);
        p.drawImage(QRectF(x, y, cache_.image.width() * enlarge, cache_.image.height() * enlarge), cache_.image);
    }
    p.restore();
}

QPainterPath PolylineView::pathFor(MapPoint origin, double zoomLevel) const {
    // Points of a drawing whose (0, 0) is `origin`; a point closer than half a point to the one
    // before is left out.
    const double k = 1.0 / mercator::mapUnitsPerPoint(zoomLevel);
    QPainterPath path;
    Point last{};
    bool started = false;
    const auto& pts = polyline()->points();
    for (size_t i = 0; i < pts.size(); ++i) {
        const Point q{(pts[i].x - origin.x) * k, (pts[i].y - origin.y) * k};
        if (!started) {
            path.moveTo(q.x, q.y);
            started = true;
        } else if (i + 1 == pts.size() || std::abs(q.x - last.x) + std::abs(q.y - last.y) >= 0.5) {
            path.lineTo(q.x, q.y);
        } else {
            continue;
        }
        last = q;
    }
    return path;
}

}  // namespace pf
