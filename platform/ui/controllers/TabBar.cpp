/*
 * Draws and lays out a bar of tab items, one ItemControl per item, in equal widths across the bar.
 * setItems rebuilds the controls and wires each one to select its item and tell the delegate on
 * touch-up. setSelectedItem marks the matching control, and each control reads the bar's current
 * selection when it draws. Items are held strongly; the selection and the delegate only through
 * Weak references.
 */
#include "platform/ui/controllers/TabBar.h"

#include "platform/ui/Font.h"

#include <QPainter>

namespace pf {

class TabBar::ItemControl : public Control {
public:
    ItemControl(TabBar* bar, std::shared_ptr<TabBarItem> item) : bar_(bar), item_(std::move(item)) {
        setOpaque(false);
    }
    TabBarItem* item() const { return item_.get(); }

    // The image is centred in a 30-point band starting 4 points down, and the title sits in a
    // 12-point line whose top is 15 points above the bottom. For a 64×49 control with a 24×24
    // image, the image lands at (20, 7) and the title line at y 34.
    void draw(QPainter& painter, const Rect&) const override {
        TabBar* bar = bar_.get();
        const bool on = bar && bar->selectedItem() == item_.get();
        const Rect b = bounds();
        auto img = on ? item_->selectedImage() : item_->image();
        if (img) {
            const Size s = img->size();
            img->draw(painter, {(b.width - s.width) / 2, 4 + (30 - s.height) / 2, s.width, s.height});
        }
        // Selected items use the bar's selected tint unless it is clear, then the control's own
        // tint; unselected items are drawn in 57% white.
        Color color = on ? (bar && !bar->selectedImageTintColor().isClear() ? bar->selectedImageTintColor()
                                                                            : tintColor())
                         : Color::white(0.57);
        Font font = Font::systemFont(10);
        font.drawText(painter, item_->title(), {0, b.height - 15, b.width, 12}, TextAlignment::Center,
                      LineBreakMode::TruncatingTail, 1, color);
        if (!item_->badgeValue().isEmpty()) {
            const Size s = Font::systemFont(13).sizeOfText(item_->badgeValue());
            // At least 18 points wide, otherwise the text width plus 5 points on each side, so one
            // digit gives a circle and longer text a pill.
            const Rect badge{b.width / 2 + 8, 2, std::max(18.0, s.width + 10), 18};
            painter.setBrush(QColor(255, 59, 48));
            painter.setPen(Qt::NoPen);
            painter.drawRoundedRect(QRectF(badge.x, badge.y, badge.width, badge.height), 9, 9);
            Font::systemFont(13).drawText(painter, item_->badgeValue(), {badge.x, badge.y, badge.width, 18},
                                          TextAlignment::Center, LineBreakMode::Clip, 1, Color::white());
        }
    }

private:
    Weak<TabBar> bar_;
    std::shared_ptr<TabBarItem> item_;
};

TabBar::TabBar() : TabBar(Rect{0, 0, 320, height}) {}

TabBar::TabBar(const Rect& frame) : View(frame) { setOpaque(false); }

void TabBar::setItems(std::vector<std::shared_ptr<TabBarItem>> items, bool) {
    for (auto& c : controls_) c->removeFromSuperview();
    controls_.clear();
    items_ = std::move(items);
    for (auto& item : items_) {
        auto control = std::make_shared<ItemControl>(this, item);
        Weak<TabBar> weak(this);
        TabBarItem* raw = item.get();
        control->addAction(ControlEventTouchUpInside, [weak, raw](Control&) {
            TabBar* bar = weak.get();
            // Taps on disabled items, or after the bar is gone, do nothing; the bar selects first
            // and only then tells the delegate.
            if (!bar || !raw->isEnabled()) return;
            bar->setSelectedItem(raw);
            if (bar->delegate()) bar->delegate()->tabBarDidSelectItem(*bar, *raw);
        });
        controls_.push_back(control);
        addSubview(control);
    }
    // A selection that is not among the new items is dropped; one that is stays.
    if (selected_.get()) {
        bool present = false;
        for (auto& i : items_) present = present || i.get() == selected_.get();
        if (!present) selected_.reset();
    }
    setNeedsLayout();
}

void TabBar::setSelectedItem(TabBarItem* item) {
    selected_ = Weak<TabBarItem>(item);
    for (auto& c : controls_) c->setSelected(c->item() == item);
}

Control* TabBar::itemControl(int index) const {
    if (index < 0 || index >= static_cast<int>(controls_.size())) return nullptr;
    return controls_[index].get();
}

void TabBar::layoutSubviews() {
    const Rect b = bounds();
    const int n = static_cast<int>(controls_.size());
    if (n == 0) return;
    // Equal shares: 4 items on 320 points give 80 points each, at x 0, 80, 160 and 240.
    const double w = b.width / n;
    for (int i = 0; i < n; ++i) controls_[i]->setFrame({i * w, 0, w, b.height});
}

void TabBar::draw(QPainter& painter, const Rect&) const {
    const Rect b = bounds();
    if (background_) {
        background_->draw(painter, b);
    } else {
        Color c = barTint_.isClear() ? Color::white(0.97) : barTint_;
        painter.fillRect(QRectF(b.x, b.y, b.width, b.height), c.toQColor());
    }
    painter.fillRect(QRectF(b.x, b.y, b.width, 0.5), QColor(0, 0, 0, 77));
}

}  // namespace pf
