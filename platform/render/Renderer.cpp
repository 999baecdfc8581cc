#include "platform/render/Renderer.h"

#include "platform/ui/Image.h"

#include <QPainter>
#include <QPainterPath>
#include <QTransform>

#include <cmath>

namespace pf {

namespace {

QTransform placement(const View& v) {
    const Rect b = v.bounds();
    const Layer& l = v.layer();
    const AffineTransform& t = v.transform();
    const double ox = b.x + l.anchorPoint.x * b.width;
    const double oy = b.y + l.anchorPoint.y * b.height;
    // bounds point → superview: centre + T(p − origin)
    QTransform move(1, 0, 0, 1, -ox, -oy);
    QTransform affine(t.a, t.b, t.c, t.d, t.tx, t.ty);
    QTransform place(1, 0, 0, 1, v.center().x, v.center().y);
    return move * affine * place;
}

QPainterPath shape(const Rect& r, double radius) {
    QPainterPath path;
    const QRectF rect(r.x, r.y, r.width, r.height);
    if (radius > 0) path.addRoundedRect(rect, radius, radius);
    else path.addRect(rect);
    return path;
}

void paintShadow(QPainter& p, const View& v, const Rect& b) {
    const Layer& l = v.layer();
    if (l.shadowOpacity <= 0 || l.shadowColor.isClear()) return;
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

}  // namespace

QImage Renderer::makeCanvas(Size size, double scale) {
    const int w = std::max(1, static_cast<int>(std::lround(size.width * scale)));
    const int h = std::max(1, static_cast<int>(std::lround(size.height * scale)));
    QImage image(w, h, QImage::Format_ARGB32_Premultiplied);
    image.setDotsPerMeterX(2835);  // 72 dpi: a point is a unit
    image.setDotsPerMeterY(2835);
    image.fill(Qt::transparent);
    return image;
}

void Renderer::paintView(QPainter& p, const View& v) {
    if (v.isHidden() || v.alpha() <= 0.001) return;
    const Rect b = v.bounds();
    const Layer& l = v.layer();
    p.save();
    p.setTransform(placement(v), true);
    p.setOpacity(p.opacity() * v.alpha());
    paintShadow(p, v, b);
    const QPainterPath outline = shape(b, l.cornerRadius);
    if (!v.backgroundColor().isClear()) p.fillPath(outline, v.backgroundColor().toQColor());
    if (auto pattern = v.backgroundPatternImage(); pattern && !pattern->isNull()) {
        QImage tile = pattern->bitmap();
        QBrush brush(tile);
        brush.setTransform(QTransform::fromScale(1.0 / pattern->scale(), 1.0 / pattern->scale()));
        p.fillPath(outline, brush);
    }
    p.save();
    if (v.clipsToBounds()) p.setClipPath(outline, Qt::IntersectClip);
    v.draw(p, b);
    for (const auto& sub : v.subviews()) paintView(p, *sub);
    p.restore();
    if (l.borderWidth > 0 && !l.borderColor.isClear()) {
        const double w = l.borderWidth;
        p.setPen(QPen(l.borderColor.toQColor(), w));
        p.setBrush(Qt::NoBrush);
        const Rect inner{b.x + w / 2, b.y + w / 2, b.width - w, b.height - w};
        p.drawPath(shape(inner, std::max(0.0, l.cornerRadius - w / 2)));
    }
    p.restore();
}

QImage Renderer::renderView(View& view, double scale) {
    view.layoutIfNeeded();
    const Rect b = view.bounds();
    QImage image = makeCanvas(b.size(), scale);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing, true);
    p.setRenderHint(QPainter::TextAntialiasing, true);
    // The view at its own bounds: superview coordinates → bounds → image pixels.
    p.setTransform(placement(view).inverted() * QTransform(1, 0, 0, 1, -b.x, -b.y) * QTransform::fromScale(scale, scale));
    paintView(p, view);
    p.end();
    return image;
}

QImage Renderer::renderWindow(Window& window, double scale) {
    window.layoutIfNeeded();
    QImage image = makeCanvas(window.bounds().size(), scale);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing, true);
    p.setRenderHint(QPainter::TextAntialiasing, true);
    p.scale(scale, scale);
    const Rect b = window.bounds();
    p.fillRect(QRectF(0, 0, b.width, b.height), Qt::black);
    p.setTransform(placement(window).inverted(), true);
    paintView(p, window);
    p.end();
    return image;
}

bool Renderer::writePng(Window& window, const QString& path, double scale) {
    return renderWindow(window, scale).save(path, "PNG");
}

}  // namespace pf
