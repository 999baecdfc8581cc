#include "platform/map/Overlay.h"

#include <QPainter>
#include <QPainterPath>

namespace pf {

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
    // Skip what cannot show: a line wholly outside the view, or points closer than a quarter point.
    const double margin = lineWidth() * viewport.unitsPerPoint();
    MapRect visible = viewport.visibleMapRect();
    visible = {visible.x - margin, visible.y - margin, visible.width + 2 * margin, visible.height + 2 * margin};
    if (!line->boundingMapRect().intersects(visible) && !line->boundingMapRect().isEmpty()) return;
    QPainterPath path;
    Point last{};
    bool started = false;
    const auto& pts = line->points();
    for (size_t i = 0; i < pts.size(); ++i) {
        const Point q = viewport.pointForMapPoint(pts[i]);
        if (!started) {
            path.moveTo(q.x, q.y);
            started = true;
        } else if (i + 1 == pts.size() || std::abs(q.x - last.x) + std::abs(q.y - last.y) >= 0.25) {
            path.lineTo(q.x, q.y);
        } else {
            continue;
        }
        last = q;
    }
    p.save();
    p.setRenderHint(QPainter::Antialiasing, true);
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(strokeColor().toQColor(), lineWidth(), Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.drawPath(path);
    p.restore();
}

}  // namespace pf
