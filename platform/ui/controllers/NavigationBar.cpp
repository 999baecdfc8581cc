/*
 * Shows a stack of navigation items, drawing only from the top item and, for the back title, the
 * item below it. Pushing, popping or resetting the stack, changing the title font or colour, or a
 * change reported by the watched top item each calls rebuild. rebuild removes the views placed
 * last time, then gathers the left views, an optional back button, the right views and a title
 * view, adds them and lays out at once. Only the current top item carries a change handler; every
 * stack edit moves it. layoutSubviews packs the sides from the margins and centres the title in
 * the gap.
 */
#include "platform/ui/controllers/NavigationBar.h"

#include <QPainter>

#include <algorithm>

namespace pf {

// The default frame sits below a 20-point status bar, 320 wide and one bar height tall.
NavigationBar::NavigationBar() : NavigationBar(Rect{0, 20, 320, height}) {}

NavigationBar::NavigationBar(const Rect& frame) : View(frame) {
    setOpaque(false);
    titleLabel_ = std::make_shared<Label>();
    titleLabel_->setFont(titleFont_);
    titleLabel_->setTextAlignment(TextAlignment::Center);
    backButton_ = std::make_shared<Button>(ButtonType::System);
    backButton_->titleLabel()->setFont(Font::systemFont(17));
    // The back button is owned by the bar, so the handler captures it weakly. A tap after the bar
    // is gone, or with no delegate, does nothing.
    Weak<NavigationBar> weak(this);
    backButton_->addAction(ControlEventTouchUpInside, [weak](Control&) {
        NavigationBar* bar = weak.get();
        if (bar && bar->delegate()) bar->delegate()->navigationBarBackButtonTapped(*bar);
    });
}

// The animated flag is ignored. Handlers on the old items are cleared first so they can no longer
// rebuild this bar, then only the new top is watched.
void NavigationBar::setItems(std::vector<std::shared_ptr<NavigationItem>> items, bool) {
    for (auto& old : items_) old->setChangeHandler({});
    items_ = std::move(items);
    if (!items_.empty()) watch(items_.back().get());
    rebuild();
}

void NavigationBar::pushNavigationItem(std::shared_ptr<NavigationItem> item, bool) {
    if (!item) return;
    // The old top stops being watched; only the item on top ever has a handler installed.
    if (!items_.empty()) items_.back()->setChangeHandler({});
    items_.push_back(std::move(item));
    watch(items_.back().get());
    rebuild();
}

void NavigationBar::popNavigationItem(bool) {
    if (items_.empty()) return;
    items_.back()->setChangeHandler({});
    items_.pop_back();
    if (!items_.empty()) watch(items_.back().get());
    rebuild();
}

// Replaces any earlier handler on the item. The weak capture means an item that outlives the bar
// does not call into it.
void NavigationBar::watch(NavigationItem* item) {
    Weak<NavigationBar> weak(this);
    item->setChangeHandler([weak] {
        if (NavigationBar* bar = weak.get()) bar->rebuild();
    });
}

void NavigationBar::setTitleFont(const Font& font) {
    titleFont_ = font;
    rebuild();
}

void NavigationBar::setTitleColor(const Color& color) {
    titleColor_ = color;
    rebuild();
}

void NavigationBar::rebuild() {
    // Only views still parented by this bar are removed; a view moved elsewhere since the last
    // rebuild is left where it is.
    for (auto& v : shown_) {
        if (v->superview() == this) v->removeFromSuperview();
    }
    shown_.clear();
    left_.clear();
    right_.clear();
    titleView_.reset();
    NavigationItem* top = topItem();
    if (top) {
        for (auto& item : top->leftBarButtonItems()) {
            if (auto v = item->barView()) left_.push_back(v);
        }
        NavigationItem* back = backItem();
        // The back button shows when there is an item below, the top does not hide it, and either
        // the top has no left views or asks to supplement them. It then goes first on the left.
        if (back && !top->hidesBackButton() && (left_.empty() || top->leftItemsSupplementBackButton())) {
            QString t = back->backBarButtonItem() ? back->backBarButtonItem()->title() : back->title();
            // An empty title, or one longer than 12 characters, is replaced by a fixed label. For
            // example, a 15-character title below gives that label, while a 5-character one is
            // kept behind the arrow prefix.
            if (t.isEmpty() || t.size() > 12) t = QStringLiteral("返回");
            backButton_->setTitle(QStringLiteral("‹ ") + t);
            backButton_->sizeToFit();
            left_.insert(left_.begin(), backButton_);
        }
        for (auto& item : top->rightBarButtonItems()) {
            if (auto v = item->barView()) right_.push_back(v);
        }
        if (top->titleView()) {
            titleView_ = top->titleView();
        } else {
            titleLabel_->setText(top->title());
            titleLabel_->setFont(titleFont_);
            titleLabel_->setTextColor(titleColor_);
            titleView_ = titleLabel_;
        }
    }
    for (auto& v : left_) shown_.push_back(v);
    for (auto& v : right_) shown_.push_back(v);
    if (titleView_) shown_.push_back(titleView_);
    for (auto& v : shown_) addSubview(v);
    setNeedsLayout();
    // Layout runs at once, so frames are final as soon as any change returns.
    layoutIfNeeded();
}

void NavigationBar::layoutSubviews() {
    const Rect b = bounds();
    double x = margin;
    // Left views keep their own size and are centred vertically, placed left to right from margin
    // with spacing between. leftEdge ends one spacing past the last view, or at margin when there
    // is none.
    for (auto& v : left_) {
        const Rect f = v->frame();
        v->setFrame({x, (b.height - f.height) / 2, f.width, f.height});
        x += f.width + spacing;
    }
    const double leftEdge = x;
    double r = b.width - margin;
    // Right views are placed right to left from the right margin, so the first item in the list
    // sits outermost.
    for (auto& v : right_) {
        const Rect f = v->frame();
        r -= f.width;
        v->setFrame({r, (b.height - f.height) / 2, f.width, f.height});
        r -= spacing;
    }
    const double rightEdge = r;
    if (titleView_) {
        Rect f = titleView_->frame();
        if (titleView_ == titleLabel_) {
            const Size s = titleLabel_->sizeThatFits({0, 0});
            // The label's width is capped so that a centred title clears the wider side. For
            // example, with bounds 320, leftEdge 100 and rightEdge 280, the cap is 320 -
            // 2*max(100, 40) = 120, so a 150-wide title is cut to 120. A custom title view keeps
            // its own size.
            f.width = std::min(s.width, std::max(0.0, b.width - 2 * std::max(leftEdge, b.width - rightEdge)));
            f.height = s.height;
        }
        double tx = (b.width - f.width) / 2;
        // When centring would overlap a side, the title moves into the gap. It starts at leftEdge
        // if it fits there; otherwise it ends at rightEdge, and never goes left of 0.
        if (tx < leftEdge) tx = std::min(leftEdge, std::max(0.0, rightEdge - f.width));
        else if (tx + f.width > rightEdge) tx = std::max(leftEdge, rightEdge - f.width);
        titleView_->setFrame({tx, (b.height - f.height) / 2, f.width, f.height});
    }
}

View* NavigationBar::titleViewShown() const { return titleView_.get(); }

std::vector<View*> NavigationBar::leftViews() const {
    std::vector<View*> out;
    for (auto& v : left_) out.push_back(v.get());
    return out;
}

std::vector<View*> NavigationBar::rightViews() const {
    std::vector<View*> out;
    for (auto& v : right_) out.push_back(v.get());
    return out;
}

Rect NavigationBar::drawingBounds() const {
    const Rect b = bounds();
    // Beyond the bar, the drawn area reaches 22 points up, 2 points to each side, and down by the
    // shadow image's height or the default 0.5-point line. With a 44-high bar and no shadow, that
    // gives y = -22 and height 68.5.
    const double below = shadow_ ? shadow_->size().height : 0.5;
    return {b.x - 2, b.y - 22, b.width + 4, b.height + 24 + below};
}

void NavigationBar::draw(QPainter& painter, const Rect&) const {
    // The bar's background reaches up under the status bar.
    const Rect b = bounds();
    const Rect area{b.x, b.y - 20, b.width, b.height + 20};
    if (background_) {
        background_->draw(painter, area);
    } else {
        // Without a tint the fill is near-white, and translucency lowers its alpha to 0.96. A set
        // tint is drawn as given, whether or not the bar is translucent.
        Color c = barTint_.isClear() ? Color::white(0.97) : barTint_;
        if (translucent_ && barTint_.isClear()) c.a = 0.96;
        painter.fillRect(QRectF(area.x, area.y, area.width, area.height), c.toQColor());
    }
    if (shadow_) {
        shadow_->draw(painter, {b.x, b.maxY(), b.width, shadow_->size().height});
    } else {
        // The default hairline lies 0.5 point inside the bar's bottom edge, in partly transparent
        // black.
        painter.fillRect(QRectF(b.x, b.maxY() - 0.5, b.width, 0.5), QColor(0, 0, 0, 77));
    }
}

}  // namespace pf
