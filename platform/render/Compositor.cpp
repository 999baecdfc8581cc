#include "platform/render/Compositor.h"

#include "platform/render/Painting.h"
#include "platform/render/Renderer.h"
#include "platform/ui/ScrollView.h"

#include <QPainter>

#include <cmath>
#include <cstring>

namespace pf {

namespace {

QRect covering(const QTransform& device, const QRectF& rect) { return device.mapRect(rect).toAlignedRect(); }

QRectF boundsRect(const View& v) {
    const Rect b = v.bounds();
    return {b.x, b.y, b.width, b.height};
}

// The pixels that a rectangle covers whole.
QRect inside(const QRectF& r) {
    const int left = static_cast<int>(std::ceil(r.left())), top = static_cast<int>(std::ceil(r.top()));
    const int right = static_cast<int>(std::floor(r.right())), bottom = static_cast<int>(std::floor(r.bottom()));
    if (right <= left || bottom <= top) return {};
    return {QPoint(left, top), QPoint(right - 1, bottom - 1)};
}

bool near(double a, double b) { return std::fabs(a - b) < 1e-7; }

bool sameTransform(const QTransform& a, const QTransform& b) {
    return near(a.m11(), b.m11()) && near(a.m12(), b.m12()) && near(a.m21(), b.m21()) && near(a.m22(), b.m22()) &&
           near(a.dx(), b.dx()) && near(a.dy(), b.dy()) && a.type() <= QTransform::TxScale &&
           b.type() <= QTransform::TxScale;
}

// Past this many rectangles a region to paint becomes its bounding rectangle.
constexpr int kMostRectangles = 12;

// Pixels past its bounds beyond which a view's own painting is taken not to reach.
constexpr double kFar = 128;

bool paintsBorder(const View& v) { return v.layer().borderWidth > 0 && !v.layer().borderColor.isClear(); }

// The pixels a view's own painting covers with an opaque colour: its plain, unrotated background
// at full opacity.
QRect solidPixels(const View& v, const QTransform& device, double opacity, const QRect& clip) {
    if (opacity < 1.0 || v.backgroundColor().a < 1.0 || v.layer().cornerRadius > 0) return {};
    if (device.type() > QTransform::TxScale) return {};
    return inside(device.mapRect(boundsRect(v))) & clip;
}

}  // namespace

Compositor::Compositor(double scale) : scale_(scale) {}

void Compositor::setScale(double scale) {
    if (scale == scale_) return;
    scale_ = scale;
    valid_ = false;
}

void Compositor::damageOld(const QRect& rect) {
    if (!rect.isEmpty()) oldDamage_.push_back(rect);
}

bool Compositor::canMove(const View& v, const Drawn& was, const QTransform& device, const QRect& clip, double opacity,
                         Move* move) const {
    // A scroll view draws its own content in content coordinates too, so all of it moves.
    if (!dynamic_cast<const ScrollView*>(&v)) return false;
    // Opaque, square and plain: its pixels show nothing from behind it and nothing in place.
    if (opacity != 1.0 || !v.clipsToBounds() || v.backgroundColor().a < 1.0 || v.backgroundPatternImage()) return false;
    const Layer& l = v.layer();
    if (l.cornerRadius > 0 || paintsBorder(v) || (l.shadowOpacity > 0 && !l.shadowColor.isClear())) return false;
    if (was.clip != clip) return false;
    // Unrotated, at the same scale, moved by whole pixels.
    if (device.type() > QTransform::TxScale || was.device.type() > QTransform::TxScale) return false;
    if (!near(device.m11(), was.device.m11()) || !near(device.m22(), was.device.m22())) return false;
    const double dx = device.dx() - was.device.dx(), dy = device.dy() - was.device.dy();
    const double rx = std::round(dx), ry = std::round(dy);
    if (!near(dx, rx) || !near(dy, ry)) return false;
    // Only its content moved: the view itself covers the same pixels as before.
    const QRect own = covering(device, painting::paintedBounds(v)) & clip;
    if (own != was.own) return false;
    const QRectF place = device.mapRect(boundsRect(v));
    const QRect whole = inside(place) & clip;
    const QPoint delta(static_cast<int>(rx), static_cast<int>(ry));
    const QRect area = whole & whole.translated(delta);
    if (area.isEmpty()) return false;
    const QRect all = place.toAlignedRect() & clip;
    for (const Move& m : moves_) {
        if (m.clip.intersects(all)) return false;
    }
    move->delta = delta;
    move->area = area;
    move->clip = all;
    return true;
}

QRect Compositor::visit(const View& v, const QTransform& parentDevice, const QRect& clip, double parentOpacity,
                        const Move* moving) {
    if (!painting::shows(v) || clip.isEmpty()) return {};
    const QTransform device = painting::placement(v) * parentDevice;
    const double opacity = parentOpacity * v.alpha();
    auto [it, fresh] = drawn_.try_emplace(&v);
    Drawn& d = it->second;  // stays valid while the map grows (its nodes do not move)
    // What the view paints (asked only of views near the clip: a label lays its text out to
    // answer), asked again only when the view was marked or its bounds changed.
    const QRectF place = device.mapRect(boundsRect(v));
    QRect own;
    if (place.adjusted(-kFar, -kFar, kFar, kFar).intersects(clip)) {
        const Rect b = v.bounds();
        if (!d.paintedKnown || d.paintedGeneration != v.displayGeneration() || !(d.paintedFor == b)) {
            d.painted = painting::paintedBounds(v);
            d.paintedGeneration = v.displayGeneration();
            d.paintedFor = b;
            d.paintedKnown = true;
        }
        own = covering(device, d.painted) & clip;
    }
    QRect childClip = clip;
    if (v.clipsToBounds()) childClip &= place.toAlignedRect();
    Move move;
    bool moves = false;
    if (fresh) {
        damage_ += own;
    } else {
        // A view draws for its size: resized, it changed, even where its clip hides the change of
        // its outline (a picture centred in a view that hangs past the window's edge).
        bool same = d.generation == v.displayGeneration() && d.opacity == opacity && d.size == v.bounds().size();
        if (same && moving) {
            // Inside a moved scroll view: unchanged when it moved with it.
            const QTransform expected = d.device * QTransform::fromTranslate(moving->delta.x(), moving->delta.y());
            same = sameTransform(expected, device) &&
                   (d.clip.translated(moving->delta) & moving->area) == (clip & moving->area);
        } else if (same) {
            same = d.clip == clip && d.device == device;
            if (!same && canMove(v, d, device, clip, opacity, &move)) same = moves = true;
        }
        if (!same) {
            damageOld(d.own);
            damage_ += own;
        }
        d.changed = !same;
    }
    if (fresh) d.changed = true;
    d.solid = solidPixels(v, device, opacity, clip);
    d.device = device;
    d.clip = clip;
    d.own = own;
    d.opacity = opacity;
    d.generation = v.displayGeneration();
    d.size = v.bounds().size();
    d.frame = frame_;
    d.order = order_++;
    d.border = paintsBorder(v);
    if (moves) move.order = d.order;
    const Move* inner = moving ? moving : (moves ? &move : nullptr);
    QRect tree = own;
    for (const auto& sub : v.subviews()) tree |= visit(*sub, device, childClip, opacity, inner);
    d.tree = tree;
    d.last = order_ - 1;
    if (moves) {
        move.last = d.last;
        moves_.push_back(move);
    }
    return tree;
}

// Unchanged opaque views painted over the scroll view keep their pixels: the move leaves out
// where they are and where their pixels would be carried from.
void Compositor::coverMove(Move& m) const {
    m.moved = m.area;
    for (const auto& [view, d] : drawn_) {
        if (d.order > m.last && !d.changed && d.solid.intersects(m.clip)) m.covered += d.solid & m.clip;
    }
    if (m.covered.isEmpty()) return;
    QRegion moved = QRegion(m.area).subtracted(m.covered).subtracted(m.covered.translated(m.delta));
    // Moved band by band, rows in order; a sideways move of several pieces in a band could read a
    // piece another has already written, so it moves whole.
    bool oneInEachBand = true;
    int lastTop = -1;
    for (const QRect& r : moved) {
        if (r.top() == lastTop) oneInEachBand = false;
        lastTop = r.top();
    }
    if (m.delta.x() != 0 && !oneInEachBand) {
        m.covered = QRegion();
        return;
    }
    m.moved = moved;
}

void Compositor::moveContent(const Frame::Move& piece) {
    // Rows in the order that never overwrites a row still to be read.
    const QRect& to = piece.to;
    const QRect from = to.translated(-piece.delta);
    const int bytes = to.width() * 4;
    const int rows = to.height();
    for (int i = 0; i < rows; ++i) {
        const int row = piece.delta.y() > 0 ? rows - 1 - i : i;
        uchar* dst = canvas_.scanLine(to.top() + row) + to.left() * 4;
        const uchar* src = canvas_.constScanLine(from.top() + row) + from.left() * 4;
        std::memmove(dst, src, static_cast<size_t>(bytes));
    }
}

QRegion Compositor::Frame::changed() const {
    QRegion all = paint;
    for (const Move& m : moves) all += m.to;
    return all;
}

QRegion Compositor::fewRectangles(const QRegion& area) {
    return area.rectCount() > kMostRectangles ? QRegion(area.boundingRect()) : area;
}

void Compositor::invalidate(const QRegion& area) {
    for (const QRect& r : area) stale_.push_back(r);
}

QRegion Compositor::render(Window& window) {
    const Size points = window.bounds().size();
    const QSize size(std::max(1, static_cast<int>(std::lround(points.width * scale_))),
                     std::max(1, static_cast<int>(std::lround(points.height * scale_))));
    if (canvas_.size() != size) {
        canvas_ = Renderer::makeCanvas(points, scale_);
        valid_ = false;
    }
    const Frame frame = prepare(window);
    if (frame.isEmpty()) return {};
    for (const Frame::Move& piece : frame.moves) moveContent(piece);
    if (!frame.paint.isEmpty()) {
        QPainter p(&canvas_);
        paint(window, p, fewRectangles(frame.paint));
    }
    return frame.changed();
}

Compositor::Frame Compositor::prepare(Window& window) {
    window.layoutIfNeeded();
    ++counters_.frames;
    ++frame_;
    const Size points = window.bounds().size();
    const QSize size(std::max(1, static_cast<int>(std::lround(points.width * scale_))),
                     std::max(1, static_cast<int>(std::lround(points.height * scale_))));
    if (size != size_) {
        size_ = size;
        valid_ = false;
    }
    const bool full = !valid_;
    const QRect all(QPoint(0, 0), size);
    oldDamage_.clear();
    damage_ = QRegion();
    moves_.clear();
    order_ = 0;
    visit(window, painting::windowTransform(window, scale_), all, 1.0, nullptr);
    // Views that no longer show: their old place.
    for (auto it = drawn_.begin(); it != drawn_.end();) {
        if (it->second.frame != frame_) {
            damageOld(it->second.own);
            it = drawn_.erase(it);
        } else {
            ++it;
        }
    }
    // Pixels of the target painted from another state: as if something had gone from them.
    for (const QRect& r : stale_) damageOld(r);
    stale_.clear();
    if (full) {
        moves_.clear();
        damage_ = all;
    } else {
        for (Move& m : moves_) {
            coverMove(m);
            // What is painted over the scroll view after it (later views, the borders of its
            // ancestors) moved with its pixels: paint it again where it was carried and where it
            // is, unless it lies under what the move left alone. Only its part over the scroll
            // view: the pixels around it did not move.
            for (const auto& [view, d] : drawn_) {
                const bool later = d.order > m.last;
                const bool borderAbove = d.border && d.order < m.order && d.last >= m.last;
                const QRect over = d.own & m.clip;
                if (!(later || borderAbove) || over.isEmpty()) continue;
                if (later && !d.changed && QRegion(over).subtracted(m.covered).isEmpty()) continue;
                damage_ += over;
                damageOld(over);
            }
            // The strip that comes into view, the strips beside what the move left alone, and
            // the part pixels that edge the view.
            damage_ += QRegion(m.clip).subtracted(m.moved).subtracted(m.covered);
        }
        // Old places, and where a move carried their pixels.
        for (const QRect& r : oldDamage_) {
            damage_ += r;
            for (const Move& m : moves_) {
                const QRegion carried = m.moved.translated(-m.delta).intersected(r);
                if (!carried.isEmpty()) damage_ += carried.translated(m.delta);
            }
        }
        damage_ &= all;
    }
    valid_ = true;
    Frame frame;
    if (damage_.isEmpty() && moves_.empty()) return frame;
    for (const Move& m : moves_) {
        // Pieces in the order that never overwrites a piece still to be read.
        const int count = m.moved.rectCount();
        const QRect* pieces = m.moved.begin();
        for (int k = 0; k < count; ++k) {
            const QRect& to = pieces[m.delta.y() > 0 ? count - 1 - k : k];
            frame.moves.push_back({to, m.delta});
            counters_.pixelsMoved += static_cast<uint64_t>(to.width()) * static_cast<uint64_t>(to.height());
        }
    }
    frame.paint = damage_;
    ++counters_.paintedFrames;
    return frame;
}

namespace {

// Paints the window within `r` of the painter's device, under a clip of that rectangle. (Under a
// clip of several rectangles the painter rounds the edges of antialiased shapes a little
// differently; a rectangle that covers the whole device is painted without a clip, as a
// screenshot is, since clipped, a rounded shape's edge can come out a level apart.)
void paintWithin(QPainter& p, const QRect& r, const View& window, double scale, const painting::Filter* filter) {
    p.save();
    const QPaintDevice* device = p.device();
    if (!r.contains(QRect(0, 0, device->width(), device->height()))) p.setClipRect(r);
    painting::paintWindow(p, window, scale, filter);
    p.restore();
}

}  // namespace

void Compositor::paint(const Window& window, QPainter& p, const QRegion& area) {
    if (area.isEmpty()) return;
    struct Damaged : painting::Filter {
        const std::unordered_map<const View*, Drawn>& drawn;
        QRect area;
        uint64_t* painted;
        Damaged(const std::unordered_map<const View*, Drawn>& d, uint64_t* n) : drawn(d), painted(n) {}
        bool paints(const View& v) const override {
            const auto it = drawn.find(&v);
            if (it == drawn.end() || !area.intersects(it->second.tree)) return false;
            ++*painted;
            return true;
        }
    } filter(drawn_, &counters_.viewsPainted);
    for (const QRect& r : area) {
        filter.area = r;
        paintWithin(p, r, window, scale_, &filter);
        counters_.pixelsPainted += static_cast<uint64_t>(r.width()) * static_cast<uint64_t>(r.height());
    }
}

void Compositor::paintAfresh(const Window& window, QPainter& p, double scale, const QRegion& area) {
    for (const QRect& r : area) paintWithin(p, r, window, scale, nullptr);
}

}  // namespace pf
