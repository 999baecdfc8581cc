#pragma once
// The bare reference of the drawing benchmarks: what each visible view of a tree shows (its
// background colour, its picture, its text), painted with plain QPainter calls from scratch,
// with no layout, caching or culling of our own.
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/View.h"

#include <QPainter>

namespace bench {

inline void paintBare(QPainter& p, const pf::View& v) {
    if (v.isHidden() || v.alpha() <= 0.001) return;
    const pf::Rect f = v.frame();
    const pf::Rect b = v.bounds();
    p.save();
    p.translate(f.x - b.x, f.y - b.y);
    if (v.clipsToBounds()) p.setClipRect(QRectF(b.x, b.y, b.width, b.height), Qt::IntersectClip);
    if (!v.backgroundColor().isClear()) p.fillRect(QRectF(b.x, b.y, b.width, b.height), v.backgroundColor().toQColor());
    if (const auto* image = dynamic_cast<const pf::ImageView*>(&v); image && image->image() && !image->image()->isNull()) {
        const pf::Rect r = pf::ImageView::placeContent(image->contentMode(), image->image()->size(), b);
        p.drawImage(QRectF(r.x, r.y, r.width, r.height), image->image()->bitmap());
    } else if (const auto* label = dynamic_cast<const pf::Label*>(&v); label && !label->text().isEmpty()) {
        p.setFont(label->font().qfont());
        p.setPen(label->currentTextColor().toQColor());
        p.drawText(QRectF(b.x, b.y, b.width, b.height), Qt::AlignVCenter | Qt::AlignLeft | Qt::TextSingleLine,
                   label->text());
    }
    for (const auto& sub : v.subviews()) paintBare(p, *sub);
    p.restore();
}

// The window on a canvas of its size at 2 pixels per point.
inline void paintBareWindow(QImage& canvas, const pf::View& window) {
    QPainter p(&canvas);
    p.setRenderHint(QPainter::Antialiasing, true);
    p.setRenderHint(QPainter::TextAntialiasing, true);
    p.scale(2, 2);
    p.fillRect(QRectF(0, 0, window.bounds().width, window.bounds().height), Qt::black);
    paintBare(p, window);
}

}  // namespace bench
