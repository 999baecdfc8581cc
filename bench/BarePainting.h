#pragma once
// The bare references of the drawing benchmarks: what each visible view of a tree shows (its
// background colour, its picture, its text), painted with plain QPainter calls, with no layout or
// caching of our own; and an honest scroller built on it, a widget that keeps its picture in its
// backing store between frames.
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/View.h"

#include <QImage>
#include <QPaintEvent>
#include <QPainter>
#include <QRegion>
#include <QWidget>

#include <cmath>
#include <unordered_map>

namespace bench {

// Paints `v` and its subtree. With an `area` (canvas pixels), views that cannot reach it are left
// out: a view that clips, or has no subviews, by its bounds.
inline void paintBare(QPainter& p, const pf::View& v, const QRect* area = nullptr) {
    if (v.isHidden() || v.alpha() <= 0.001) return;
    const pf::Rect f = v.frame();
    const pf::Rect b = v.bounds();
    const QRectF box(b.x, b.y, b.width, b.height);
    p.save();
    p.translate(f.x - b.x, f.y - b.y);
    if (area && (v.clipsToBounds() || v.subviews().empty()) &&
        !p.transform().mapRect(box).toAlignedRect().intersects(*area)) {
        p.restore();
        return;
    }
    if (v.clipsToBounds()) p.setClipRect(box, Qt::IntersectClip);
    if (!v.backgroundColor().isClear()) p.fillRect(box, v.backgroundColor().toQColor());
    if (const auto* image = dynamic_cast<const pf::ImageView*>(&v); image && image->image() && !image->image()->isNull()) {
        const pf::Rect r = pf::ImageView::placeContent(image->contentMode(), image->image()->size(), b);
        p.drawImage(QRectF(r.x, r.y, r.width, r.height), image->image()->bitmap());
    } else if (const auto* label = dynamic_cast<const pf::Label*>(&v); label && !label->text().isEmpty()) {
        // The label's size in points of the canvas (72 to the inch) on any device.
        QFont font = label->font().qfont();
        font.setPointSizeF(font.pointSizeF() * 72.0 / p.device()->logicalDpiY());
        p.setFont(font);
        p.setPen(label->currentTextColor().toQColor());
        p.drawText(box, Qt::AlignVCenter | Qt::AlignLeft | Qt::TextSingleLine, label->text());
    }
    for (const auto& sub : v.subviews()) paintBare(p, *sub, area);
    p.restore();
}

// The window at 2 pixels per point through a painter on a device of its size in pixels (within
// `area` only, when given).
inline void paintBareWindow(QPainter& p, const pf::View& window, const QRect* area = nullptr) {
    if (area) p.setClipRect(*area);
    p.setRenderHint(QPainter::Antialiasing, true);
    p.setRenderHint(QPainter::TextAntialiasing, true);
    p.scale(2, 2);
    p.fillRect(QRectF(0, 0, window.bounds().width, window.bounds().height), Qt::black);
    paintBare(p, window, area);
}

// The window on a canvas of its size at 2 pixels per point.
inline void paintBareWindow(QImage& canvas, const pf::View& window) {
    QPainter p(&canvas);
    paintBareWindow(p, window);
}

// An honest hand-written scroller: a plain Qt widget that shows a window whose one scroll view is
// being dragged and draws it into its own backing store. A frame scrolls the pixels of the scroll
// view that no opaque view above it covers (QWidget::scroll, in the backing store or by the X
// server) and paints, with the plain QPainter calls above, the strip that comes into view, what
// floats above the scroll view without covering it, and the scroll view's subviews that did not
// move with its content (their old and new place); Qt then presents what changed. Anything else
// (a first frame, a sideways or partial-pixel move) paints the whole window.
class BareScroller : public QWidget {
public:
    BareScroller(const pf::View& scroller, const pf::View& window) : scroller_(scroller), window_(window) {
        setAttribute(Qt::WA_OpaquePaintEvent);
        setFixedSize(static_cast<int>(window.bounds().width * 2), static_cast<int>(window.bounds().height * 2));
    }

    // One frame, painted and presented before it returns.
    void frame() {
        const QRect all = rect();
        const QRect table = pixels(scroller_.convertRect(scroller_.bounds(), nullptr)) & all;
        const pf::Point offset = scroller_.bounds().origin();
        const double dy = (offset_.y - offset.y) * 2;
        const bool whole = !drawn_ || offset.x != offset_.x || std::fabs(dy - std::round(dy)) > 1e-7 ||
                           scroller_.backgroundColor().a < 1.0;
        offset_ = offset;
        drawn_ = true;
        if (whole) {
            remember();
            repaint();
            return;
        }
        const int delta = static_cast<int>(std::round(dy));
        // What lies above the scroll view: opaque views cover it, the others float over it.
        QRegion cover, floating;
        bool passed = false;
        above(window_, passed, table, cover, floating);
        const QRegion shown = QRegion(table).subtracted(cover);
        const QRegion moved = shown.intersected(shown.translated(0, delta));
        // Band by band, in the order that never overwrites a band still to be read.
        if (delta != 0) {
            const int count = moved.rectCount();
            const QRect* bands = moved.begin();
            for (int k = 0; k < count; ++k) {
                const QRect& to = bands[delta > 0 ? count - 1 - k : k];
                scroll(0, delta, to | to.translated(0, -delta));
                pixelsMoved += static_cast<uint64_t>(to.width()) * static_cast<uint64_t>(to.height());
            }
        }
        QRegion dirty = shown.subtracted(moved) + floating.intersected(table);
        // Subviews that did not move with the content (or came and went).
        std::unordered_map<const pf::View*, QRect> now;
        for (const auto& sub : scroller_.subviews()) {
            if (sub->isHidden() || sub->alpha() <= 0.001) continue;
            const QRect at = pixels(sub->convertRect(sub->bounds(), nullptr));
            now[sub.get()] = at;
            const auto was = placed_.find(sub.get());
            if (was == placed_.end()) dirty += at;
            else if (was->second.translated(0, delta) != at) dirty += QRegion(was->second.translated(0, delta)) + at;
        }
        for (const auto& [view, at] : placed_) {
            if (!now.count(view)) dirty += at.translated(0, delta);
        }
        placed_ = std::move(now);
        dirty &= shown;
        if (!dirty.isEmpty()) repaint(dirty);
    }

    uint64_t pixelsMoved = 0;
    uint64_t pixelsPainted = 0;

protected:
    void paintEvent(QPaintEvent* e) override {
        QPainter p(this);
        const QRegion parts = e->region().rectCount() > 12 ? QRegion(e->region().boundingRect()) : e->region();
        for (const QRect& r : parts) {
            p.save();
            paintBareWindow(p, window_, &r);
            p.restore();
            pixelsPainted += static_cast<uint64_t>(r.width()) * static_cast<uint64_t>(r.height());
        }
    }

private:
    static QRect pixels(const pf::Rect& r) { return QRectF(r.x * 2, r.y * 2, r.width * 2, r.height * 2).toAlignedRect(); }

    // The pixels a rectangle covers whole.
    static QRect inside(const pf::Rect& r) {
        const int left = static_cast<int>(std::ceil(r.x * 2)), top = static_cast<int>(std::ceil(r.y * 2));
        const int right = static_cast<int>(std::floor(r.maxX() * 2)), bottom = static_cast<int>(std::floor(r.maxY() * 2));
        return right > left && bottom > top ? QRect(left, top, right - left, bottom - top) : QRect();
    }

    static bool opaque(const pf::View& v) {
        return v.backgroundColor().a >= 1.0 && v.layer().cornerRadius <= 0 && v.transform().isIdentity();
    }

    // Views painted after the scroll view that reach into it: an opaque one (and all it holds)
    // covers its rectangle, any other floats over it.
    void above(const pf::View& v, bool& passed, const QRect& table, QRegion& cover, QRegion& floating) {
        if (v.isHidden() || v.alpha() <= 0.001) return;
        if (&v == &scroller_) {
            passed = true;
            return;
        }
        if (passed) {
            const pf::Rect r = v.convertRect(v.bounds(), nullptr);
            if (!pixels(r).intersects(table)) {
                if (v.clipsToBounds() || v.subviews().empty()) return;
            } else if (v.alpha() >= 1.0 && opaque(v) && v.clipsToBounds()) {
                cover += inside(r);
                return;
            } else if (v.alpha() >= 1.0 && opaque(v)) {
                cover += inside(r);
            } else {
                floating += pixels(r);
            }
        }
        for (const auto& sub : v.subviews()) above(*sub, passed, table, cover, floating);
    }

    void remember() {
        placed_.clear();
        for (const auto& sub : scroller_.subviews()) {
            if (sub->isHidden() || sub->alpha() <= 0.001) continue;
            placed_[sub.get()] = pixels(sub->convertRect(sub->bounds(), nullptr));
        }
    }

    const pf::View& scroller_;
    const pf::View& window_;
    bool drawn_ = false;
    pf::Point offset_;
    std::unordered_map<const pf::View*, QRect> placed_;
};

}  // namespace bench
