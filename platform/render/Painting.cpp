#include "platform/render/Painting.h"

#include "platform/ui/Image.h"
#include "platform/ui/PlainPicture.h"

#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <typeinfo>
#include <cmath>

namespace pf::painting {

namespace {

QPainterPath shape(const Rect& r, double radius) {
    QPainterPath path;
    const QRectF rect(r.x, r.y, r.width, r.height);
    if (radius > 0) path.addRoundedRect(rect, radius, radius);
    else path.addRect(rect);
    return path;
}

bool hasShadow(const Layer& l) { return l.shadowOpacity > 0 && !l.shadowColor.isClear(); }

void paintShadow(QPainter& p, const View& v, const Rect& b) {
    const Layer& l = v.layer();
    if (!hasShadow(l)) return;
    const int steps = std::max(1, static_cast<int>(std::ceil(l.shadowRadius)));
    QColor c = l.shadowColor.toQColor();
    p.save();
    p.setPen(Qt::NoPen);
    for (int i = steps; i >= 1; --i) {
        const double grow = l.shadowRadius * i / steps;
        c.setAlphaF(static_cast<float>(l.shadowOpacity * l.shadowColor.a / (steps + 1)));
        p.setBrush(c);
        const Rect r{b.x + l.shadowOffset.width - grow / 2, b.y + l.shadowOffset.height - grow / 2, b.width + grow,
                     b.height + grow};
        p.drawPath(shape(r, l.cornerRadius + grow / 2));
    }
    p.restore();
}

// Whether a subview paints an opaque colour over the whole of the view's bounds, so that the
// view's own background cannot show (at full opacity only: a translucent view would show it).
bool backgroundCovered(const View& v, double opacity) {
    if (opacity < 1.0) return false;
    const Rect b = v.bounds();
    for (const auto& shared : v.subviews()) {
        const View* sub = shared.get();  // read only: the mutable layer accessor marks the view
        if (sub->isHidden() || sub->alpha() < 1.0 || sub->backgroundColor().a < 1.0) continue;
        if (sub->layer().cornerRadius > 0 || !sub->transform().isIdentity()) continue;
        const Rect f = sub->frame();
        if (f.x <= b.x && f.y <= b.y && f.maxX() >= b.maxX() && f.maxY() >= b.maxY()) return true;
    }
    return false;
}

// The picture a subview paints and nothing else (see PlainPicture), when the painter's `outer`
// transform only scales and moves, evenly in both directions; else null.
const QImage* plainPictureOf(const View& v, const QTransform& outer) {
    if (v.alpha() < 1.0 || !v.transform().isIdentity() || !v.subviews().empty()) return nullptr;
    if (!v.backgroundColor().isClear() || v.backgroundPatternImage()) return nullptr;
    const Layer& l = v.layer();
    if ((l.borderWidth > 0 && !l.borderColor.isClear()) || hasShadow(l)) return nullptr;
    const auto* picture = dynamic_cast<const PlainPicture*>(&v);
    return picture ? picture->plainPicture(outer.m11()) : nullptr;
}

}  // namespace

QTransform placement(const View& v) {
    const Rect b = v.bounds();
    const Layer& l = v.layer();
    const AffineTransform& t = v.transform();
    const double ox = b.x + l.anchorPoint.x * b.width;
    const double oy = b.y + l.anchorPoint.y * b.height;
    // bounds point → superview: centre + T(p − origin)
    if (t.isIdentity()) return QTransform::fromTranslate(v.center().x - ox, v.center().y - oy);
    QTransform move(1, 0, 0, 1, -ox, -oy);
    QTransform affine(t.a, t.b, t.c, t.d, t.tx, t.ty);
    QTransform place(1, 0, 0, 1, v.center().x, v.center().y);
    return move * affine * place;
}

QRectF paintedBounds(const View& v) {
    // A view that clips paints its own content within its bounds too, and so does a plain view
    // (its background and border only).
    const Rect d = v.clipsToBounds() || typeid(v) == typeid(View) ? v.bounds() : v.drawingBounds();
    QRectF r(d.x, d.y, d.width, d.height);
    const Layer& l = v.layer();
    if (hasShadow(l)) {
        const Rect b = v.bounds();
        const double grow = l.shadowRadius;
        r |= QRectF(b.x + l.shadowOffset.width - grow / 2, b.y + l.shadowOffset.height - grow / 2, b.width + grow,
                    b.height + grow);
    }
    return r;
}

void paintTree(QPainter& p, const View& v, const Filter* filter) {
    if (!shows(v)) return;
    if (filter && !filter->paints(v)) return;
    const Rect b = v.bounds();
    const Layer& l = v.layer();
    // The painter's state is put back by hand (saving it whole for every view costs more than
    // painting most views): its transform and opacity here, its clip below.
    const QTransform outer = p.transform();
    const double outerOpacity = p.opacity();
    p.setTransform(placement(v) * outer);
    p.setOpacity(outerOpacity * v.alpha());
    paintShadow(p, v, b);
    const bool rounded = l.cornerRadius > 0;
    // The painter's rectangle fill serves unrotated rectangles (turned, it rounds its edges
    // differently within a clip than without, so the same path fill serves everything else).
    const bool plain = !rounded && p.transform().type() <= QTransform::TxScale;
    const QRectF rect(b.x, b.y, b.width, b.height);
    const bool background = !v.backgroundColor().isClear();
    auto pattern = v.backgroundPatternImage();
    const bool patterned = pattern && !pattern->isNull();
    if ((background || patterned) && !backgroundCovered(v, p.opacity())) {
        if (background) {
            if (plain) p.fillRect(rect, v.backgroundColor().toQColor());
            else p.fillPath(shape(b, l.cornerRadius), v.backgroundColor().toQColor());
        }
        if (patterned) {
            QBrush brush(pattern->bitmap());
            brush.setTransform(QTransform::fromScale(1.0 / pattern->scale(), 1.0 / pattern->scale()));
            if (plain) p.fillRect(rect, brush);
            else p.fillPath(shape(b, l.cornerRadius), brush);
        }
    }
    const bool clips = v.clipsToBounds();
    if (clips) {
        p.save();
        if (rounded) p.setClipPath(shape(b, l.cornerRadius), Qt::IntersectClip);
        else p.setClipRect(rect, Qt::IntersectClip);
    }
    v.draw(p, b);
    // Subviews that paint nothing but a picture are copied at whole device pixels, a run of them
    // with the painter's transform set aside once (what each one's own `draw` would paint).
    const QTransform inner = p.transform();
    const bool even = inner.type() <= QTransform::TxScale && std::abs(inner.m11() - inner.m22()) < 1e-9;
    bool aside = false;
    QRectF reach;  // the device pixels the painter can still change (its clip), once asked
    for (const auto& sub : v.subviews()) {
        const View& s = *sub;
        const QImage* picture = even && shows(s) ? plainPictureOf(s, inner) : nullptr;
        if (!picture) {
            if (aside) p.setTransform(inner);
            aside = false;
            paintTree(p, s, filter);
            continue;
        }
        if (filter && !filter->paints(s)) continue;
        // The bounds' origin lies at the centre less the anchor's share of the size (no transform).
        const Rect sb = s.bounds();
        const Point anchor = s.layer().anchorPoint;
        const QPointF at = inner.map(QPointF(s.center().x - anchor.x * sb.width, s.center().y - anchor.y * sb.height));
        if (!aside) p.setTransform(QTransform());
        aside = true;
        if (reach.isNull()) {
            const QPaintDevice* device = p.device();
            reach = p.hasClipping() ? p.clipBoundingRect() : QRectF(0, 0, device->width(), device->height());
        }
        // A picture wholly outside what the painter can change is not handed to it.
        const QRectF place(std::round(at.x()), std::round(at.y()), picture->width(), picture->height());
        if (!place.intersects(reach)) continue;
        p.drawImage(place.topLeft(), *picture);
    }
    if (aside) p.setTransform(inner);
    if (clips) p.restore();
    if (l.borderWidth > 0 && !l.borderColor.isClear()) {
        const double w = l.borderWidth;
        p.setTransform(placement(v) * outer);
        p.setPen(QPen(l.borderColor.toQColor(), w));
        p.setBrush(Qt::NoBrush);
        const Rect inner{b.x + w / 2, b.y + w / 2, b.width - w, b.height - w};
        p.drawPath(shape(inner, std::max(0.0, l.cornerRadius - w / 2)));
    }
    p.setTransform(outer);
    p.setOpacity(outerOpacity);
}

QTransform windowTransform(const View& window, double scale) {
    return placement(window).inverted() * QTransform::fromScale(scale, scale);
}

void paintWindow(QPainter& p, const View& window, double scale, const Filter* filter) {
    p.setRenderHint(QPainter::Antialiasing, true);
    p.setRenderHint(QPainter::TextAntialiasing, true);
    p.setTransform(QTransform::fromScale(scale, scale));
    const Rect b = window.bounds();
    p.fillRect(QRectF(0, 0, b.width, b.height), Qt::black);
    p.setTransform(windowTransform(window, scale));
    paintTree(p, window, filter);
}

}  // namespace pf::painting
