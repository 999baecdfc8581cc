#include "platform/map/Overlay.h"

#include "platform/foundation/RunLoop.h"
#include "platform/foundation/Delivery.h"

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

// A layer's side against the view's, when the layer holds only part of the line.
constexpr double kAroundView = 1.5;
// Layers kept at most, and the pixels of layers let go kept for the next ones.
constexpr size_t kKeptLayers = 4;
constexpr size_t kSparePixels = 2;
// The largest side of a layer in pixels.
constexpr double kMaxLayerSide = 4096;

// The line's points as a drawing at a zoom level whose (0, 0) is `origin`; a point closer than
// half a point to the one before is left out. With a `within` rectangle (points of the drawing),
// only the segments that cross it are kept (the stroker's work grows with the whole path, not
// with the part that is painted).
QPainterPath pathFor(const std::vector<MapPoint>& pts, MapPoint origin, double zoomLevel, const QRectF& within = {}) {
    const double k = 1.0 / mercator::mapUnitsPerPoint(zoomLevel);
    QPainterPath path;
    Point last{};
    bool started = false, open = false;
    for (size_t i = 0; i < pts.size(); ++i) {
        const Point q{(pts[i].x - origin.x) * k, (pts[i].y - origin.y) * k};
        if (!started) {
            started = true;
        } else if (i + 1 == pts.size() || std::abs(q.x - last.x) + std::abs(q.y - last.y) >= 0.5) {
            // The segment's box meets the rectangle (a level or upright segment has an empty box).
            const bool crosses = within.isNull() ||
                                 (std::max(q.x, last.x) >= within.left() && std::min(q.x, last.x) <= within.right() &&
                                  std::max(q.y, last.y) >= within.top() && std::min(q.y, last.y) <= within.bottom());
            if (crosses) {
                if (!open) path.moveTo(last.x, last.y);
                path.lineTo(q.x, q.y);
            }
            open = crosses;
        } else {
            continue;
        }
        last = q;
    }
    return path;
}

// The size in pixels of a layer of `area` at a whole level.
QSize layerSize(const MapRect& area, int level, double scale) {
    const double pixelsPerUnit = scale / mercator::mapUnitsPerPoint(level);
    return {std::max(1, static_cast<int>(std::ceil(area.width * pixelsPerUnit)) + 1),
            std::max(1, static_cast<int>(std::ceil(area.height * pixelsPerUnit)) + 1)};
}

size_t layerBytes(const MapRect& area, int level, double scale) {
    const QSize size = layerSize(area, level, scale);
    return static_cast<size_t>(size.width()) * static_cast<size_t>(size.height()) * 4;
}

}  // namespace

// The line stroked opaque onto a layer of `area` at a whole level, on `pixels` when they are
// large enough (else on new ones). Touches only its arguments: it runs on the background queue as
// well as on main.
PolylineView::Layer PolylineView::strokeLayer(const std::vector<MapPoint>& pts, const MapRect& area, int level,
                                              double scale, QColor colour, double width, std::shared_ptr<Pixels> pixels) {
    const QSize size = layerSize(area, level, scale);
    const size_t bytes = layerBytes(area, level, scale);
    if (!pixels || pixels->size < bytes) {
        pixels = std::make_shared<Pixels>();
        pixels->bytes.reset(new uchar[bytes]);
        pixels->size = bytes;
    }
    QImage layer(pixels->bytes.get(), size.width(), size.height(), size.width() * 4, QImage::Format_ARGB32_Premultiplied);
    layer.fill(Qt::transparent);
    QPainter q(&layer);
    q.setRenderHint(QPainter::Antialiasing, true);
    q.scale(scale, scale);
    colour.setAlphaF(1.0);
    q.setBrush(Qt::NoBrush);
    q.setPen(QPen(colour, width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    // Segments outside the layer (with room for the line's width) are left out.
    const QRectF within(-width, -width, layer.width() / scale + 2 * width, layer.height() / scale + 2 * width);
    q.drawPath(pathFor(pts, {area.x, area.y}, level, within));
    q.end();
    return {std::move(pixels), std::move(layer), area, level, 0};
}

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

std::vector<int> PolylineView::layerLevels() const {
    std::vector<int> out;
    for (const Layer& l : layers_) out.push_back(l.level);
    std::sort(out.begin(), out.end());
    return out;
}

const PolylineView::Layer* PolylineView::layerFor(int level) const {
    for (const Layer& l : layers_) {
        if (l.level == level) return &l;
    }
    return nullptr;
}

void PolylineView::keep(Layer layer) const {
    if (std::abs(layer.level - shownLevel_) > 1) return;
    // A layer of the same level asked for later stays.
    const Layer* same = layerFor(layer.level);
    if (same && same->serial > layer.serial) return;
    auto letGo = [this](Layer& l) {
        l.image = QImage();
        if (l.pixels && l.pixels.use_count() == 1 && spare_.size() < kSparePixels) spare_.push_back(std::move(l.pixels));
        l.pixels.reset();
    };
    for (Layer& l : layers_) {
        if (l.level == layer.level || std::abs(l.level - shownLevel_) > 2) letGo(l);
    }
    layers_.erase(std::remove_if(layers_.begin(), layers_.end(), [&](const Layer& l) { return l.image.isNull(); }),
                  layers_.end());
    layers_.push_back(std::move(layer));
    // The levels nearest the one shown stay: those either side of it, and one more, so that
    // going back and forth between two levels keeps the neighbours of both.
    std::stable_sort(layers_.begin(), layers_.end(), [&](const Layer& a, const Layer& b) {
        return std::abs(a.level - shownLevel_) < std::abs(b.level - shownLevel_);
    });
    while (layers_.size() > kKeptLayers) {
        letGo(layers_.back());
        layers_.pop_back();
    }
}

std::shared_ptr<PolylineView::Pixels> PolylineView::sparePixels(size_t bytes) const {
    // The smallest that is large enough.
    auto best = spare_.end();
    for (auto it = spare_.begin(); it != spare_.end(); ++it) {
        if ((*it)->size >= bytes && (best == spare_.end() || (*it)->size < (*best)->size)) best = it;
    }
    if (best == spare_.end()) return nullptr;
    auto pixels = std::move(*best);
    spare_.erase(best);
    return pixels;
}

MapRect PolylineView::layerArea(int level, MapPoint centre, Size viewSize) const {
    const double units = mercator::mapUnitsPerPoint(level);
    const double margin = lineWidth() * units;
    const MapRect b = polyline()->boundingMapRect();
    const MapRect line{b.x - margin, b.y - margin, b.width + 2 * margin, b.height + 2 * margin};
    const double pixelsPerUnit = style_.scale / units;
    const MapRect around{centre.x - viewSize.width * units * kAroundView / 2, centre.y - viewSize.height * units * kAroundView / 2,
                         viewSize.width * units * kAroundView, viewSize.height * units * kAroundView};
    const double linePixels = line.width * pixelsPerUnit * line.height * pixelsPerUnit;
    const double aroundPixels = around.width * pixelsPerUnit * around.height * pixelsPerUnit;
    if (linePixels <= aroundPixels && line.width * pixelsPerUnit <= kMaxLayerSide && line.height * pixelsPerUnit <= kMaxLayerSide) {
        return line;
    }
    return intersection(line, around);
}

void PolylineView::prepare(int level, const MapRect& area) const {
    if (area.isEmpty() || std::find(preparing_.begin(), preparing_.end(), level) != preparing_.end()) return;
    preparing_.push_back(level);
    // The work owns its pixels and its result until the hand-back takes them.
    auto result = std::make_shared<Layer>();
    result->pixels = sparePixels(layerBytes(area, level, style_.scale));
    auto busy = std::make_shared<runloop::BusyToken>();
    const Style style = style_;
    const QColor colour = style.colour.toQColor();
    const uint64_t serial = ++serials_;
    runloop::background(
        [result, points = polyline()->points(), area, level, style, colour] {
            *result = strokeLayer(points, area, level, style.scale, colour, style.width, std::move(result->pixels));
        },
        deliveryTo(this, [result, level, style, serial, busy](const PolylineView& view) {
            if (!(style == view.style_)) return;
            auto& waiting = view.preparing_;
            waiting.erase(std::remove(waiting.begin(), waiting.end(), level), waiting.end());
            ++view.layersDrawn_;
            if (result->image.isNull()) return;
            result->serial = serial;
            view.keep(std::move(*result));
            if (level == view.shownLevel_) view.changed();
        }));
}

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
        p.drawPath(pathFor(line->points(), viewport.mapPointForPoint({0, 0}), viewport.zoomLevel));
        p.restore();
        return;
    }
    // Drawn opaque and laid over at the stroke's alpha, the line looks as a translucent line
    // should (no darker spots where it meets itself).
    const Style style{t.m11(), strokeColor(), lineWidth()};
    if (!(style == style_)) {
        layers_.clear();
        spare_.clear();
        preparing_.clear();
        style_ = style;
    }
    const int level = static_cast<int>(std::lround(viewport.zoomLevel));
    const bool newLevel = level != shownLevel_;
    shownLevel_ = level;
    const Layer* shown = layerFor(level);
    if (shown && !contains(shown->area, needed)) shown = nullptr;
    const MapRect area = layerArea(level, viewport.center, viewport.size);
    if (!shown && (newLevel || std::find(preparing_.begin(), preparing_.end(), level) != preparing_.end())) {
        // The first frame at a level whose layer is not ready: the level next to it stands in,
        // scaled, while the layer is drawn in the background.
        for (int near : {level + 1, level - 1}) {
            const Layer* l = layerFor(near);
            if (l && contains(l->area, needed)) {
                shown = l;
                prepare(level, area);
                break;
            }
        }
    }
    if (!shown) {
        Layer drawn = strokeLayer(line->points(), area, level, style.scale, strokeColor().toQColor(), style.width,
                                  sparePixels(layerBytes(area, level, style.scale)));
        drawn.serial = ++serials_;
        keep(std::move(drawn));
        ++layersDrawn_;
        shown = layerFor(level);
    }
    // The layer's top left on the device: in whole pixels at its own level, else scaled smoothly.
    const double pixelsPerUnit = style.scale / mercator::mapUnitsPerPoint(shown->level);
    const double enlarge = std::exp2(viewport.zoomLevel - shown->level);
    const QPointF viewOrigin = t.map(QPointF(0, 0));
    const double shownPerUnit = pixelsPerUnit * enlarge;
    const double x = viewOrigin.x() + (shown->area.x - visible.x) * shownPerUnit;
    const double y = viewOrigin.y() + (shown->area.y - visible.y) * shownPerUnit;
    p.save();
    p.resetTransform();
    p.setOpacity(p.opacity() * strokeColor().a);
    if (enlarge == 1.0) {
        p.drawImage(QPointF(std::round(x), std::round(y)), shown->image);
    } else {
        p.setRenderHint(QPainter::SmoothPixmapTransform, true);
        p.drawImage(QRectF(x, y, shown->image.width() * enlarge, shown->image.height() * enlarge), shown->image);
    }
    p.restore();

    // The levels either side, drawn in the background for the frame that reaches them.
    for (int near : {level - 1, level + 1}) {
        if (near < 0) continue;
        const double units = mercator::mapUnitsPerPoint(near);
        const double nearMargin = lineWidth() * units;
        const MapRect nearLine{b.x - nearMargin, b.y - nearMargin, b.width + 2 * nearMargin, b.height + 2 * nearMargin};
        const MapRect nearView{viewport.center.x - viewport.size.width * units / 2,
                               viewport.center.y - viewport.size.height * units / 2, viewport.size.width * units,
                               viewport.size.height * units};
        const MapRect nearNeeded = intersection(nearLine, nearView);
        // Only a missing one: a layer that a pan has left behind is drawn again once its level
        // is reached (the level shown stands in meanwhile).
        if (nearNeeded.isEmpty() || layerFor(near)) continue;
        prepare(near, layerArea(near, viewport.center, viewport.size));
    }
}

}  // namespace pf
