/*
 * Lays out bar button items left to right in a fixed-height bar. It keeps as subviews only the
 * items that have a bar view, and reserves room for fixed and flexible spaces.
 */
#include "platform/ui/controllers/Toolbar.h"

#include <QPainter>

namespace pf {

Toolbar::Toolbar() : Toolbar(Rect{0, 0, 320, 44}) {}

Toolbar::Toolbar(const Rect& frame) : View(frame) {}

void Toolbar::setItems(std::vector<std::shared_ptr<BarButtonItem>> items, bool) {
    for (auto& v : views_) v->removeFromSuperview();
    views_.clear();
    items_ = std::move(items);
    for (auto& item : items_) {
        if (auto v = item->barView()) {
            views_.push_back(v);
            addSubview(v);
        }
    }
    setNeedsLayout();
}

// Two passes: the first sums the margins, spacing, fixed widths and view widths; the second shares
// what is left among flexible spaces and centres each view vertically. For 320 points holding a
// 60-point button, a flexible space and another 60-point button, used is 24+60+8+8+60=160, the
// space gets 160, and the buttons land at x 12 and 248.
void Toolbar::layoutSubviews() {
    const Rect b = bounds();
    const double margin = 12, spacing = 8;
    double used = 2 * margin;
    int flexible = 0;
    for (size_t i = 0; i < items_.size(); ++i) {
        auto& item = items_[i];
        if (item->systemItem() == BarButtonSystemItem::FlexibleSpace) ++flexible;
        else if (item->systemItem() == BarButtonSystemItem::FixedSpace) used += item->width();
        else if (auto v = item->customView() ? item->customView() : (item->button() ? item->barView() : nullptr)) used += v->frame().width;
        if (i + 1 < items_.size()) used += spacing;
    }
    // A negative leftover clamps to 0; with no flexible spaces, nothing is shared.
    const double extra = flexible > 0 ? std::max(0.0, b.width - used) / flexible : 0;
    double x = margin;
    for (auto& item : items_) {
        if (item->systemItem() == BarButtonSystemItem::FlexibleSpace) {
            x += extra + spacing;
            continue;
        }
        if (item->systemItem() == BarButtonSystemItem::FixedSpace) {
            x += item->width() + spacing;
            continue;
        }
        auto v = item->barView();
        if (!v) continue;
        const Rect f = v->frame();
        v->setFrame({x, (b.height - f.height) / 2, f.width, f.height});
        x += f.width + spacing;
    }
}

void Toolbar::draw(QPainter& painter, const Rect&) const {
    const Rect b = bounds();
    if (!barTint_.isClear()) painter.fillRect(QRectF(b.x, b.y, b.width, b.height), barTint_.toQColor());
    painter.fillRect(QRectF(b.x, b.y, b.width, 0.5), QColor(0, 0, 0, 77));
}

}  // namespace pf
