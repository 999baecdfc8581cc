/*
 * Builds the on-bar button for an item and keeps it in step with the item. Each constructor fills
 * one kind of content, and the title, image and enabled setters push their change into the button
 * once it exists. barView creates that button on first request. Taps reach trigger through a weak
 * reference, and trigger runs the stored actions in the order they were added. Actions with no
 * target always run; targeted actions stop once the target's life token has expired.
 */
#include "platform/ui/controllers/BarButtonItem.h"

#include "platform/ui/controls/Button.h"

namespace pf {

BarButtonItem::BarButtonItem(const QString& title, BarButtonItemStyle style) : title_(title), style_(style) {}

BarButtonItem::BarButtonItem(std::shared_ptr<Image> image, BarButtonItemStyle style)
    : image_(std::move(image)), style_(style) {}

BarButtonItem::BarButtonItem(BarButtonSystemItem item) : systemItem_(item) {
    // A Done system item takes the Done style, so updateButton gives it the bold font; every other
    // system item keeps Plain.
    if (item == BarButtonSystemItem::Done) style_ = BarButtonItemStyle::Done;
}

BarButtonItem::BarButtonItem(std::shared_ptr<View> customView) : customView_(std::move(customView)) {}

void BarButtonItem::setTitle(const QString& title) {
    title_ = title;
    updateButton();
}

void BarButtonItem::setImage(std::shared_ptr<Image> image) {
    image_ = std::move(image);
    updateButton();
}

// Nothing is refreshed here; barView checks customView_ first, so the bar gets the new view on its
// next call.
void BarButtonItem::setCustomView(std::shared_ptr<View> view) { customView_ = std::move(view); }

void BarButtonItem::setEnabled(bool on) {
    enabled_ = on;
    updateButton();
}

void BarButtonItem::addAction(Action action) {
    // An empty function is dropped. An untargeted entry has a null target and an empty token, so
    // hasAction and trigger treat it as always live.
    if (action) actions_.push_back({nullptr, {}, std::move(action)});
}

void BarButtonItem::addTargetAction(const Trackable* target, Action action) {
    // target must not be null, because its life token is read here. Only a weak token is kept, so
    // the entry goes dead once the target's token expires.
    actions_.push_back({target, target->lifeToken(), std::move(action)});
}

bool BarButtonItem::hasAction() const {
    for (const Entry& e : actions_) {
        if (!e.target || !e.token.expired()) return true;
    }
    return false;
}

void BarButtonItem::trigger() {
    if (!enabled_) return;
    // Iterates a copy, so an action that changes actions_ cannot invalidate the loop; actions
    // added during a tap first run on the next one.
    const auto entries = actions_;
    for (const Entry& e : entries) {
        if (e.target && e.token.expired()) continue;
        e.action(*this);
    }
}

QString BarButtonItem::systemTitle() const {
    switch (systemItem_) {
        case BarButtonSystemItem::Done: return QStringLiteral("完成");
        case BarButtonSystemItem::Cancel: return QStringLiteral("取消");
        case BarButtonSystemItem::Edit: return QStringLiteral("编辑");
        case BarButtonSystemItem::Save: return QStringLiteral("存储");
        case BarButtonSystemItem::Add: return QStringLiteral("+");
        default: return {};
    }
}

void BarButtonItem::updateButton() {
    if (!button_) return;
    // An empty title falls back to the system item's fixed label, which is empty for items that
    // have none.
    button_->setTitle(title_.isEmpty() ? systemTitle() : title_);
    button_->setImage(image_);
    button_->setEnabled(enabled_);
    if (!tint_.isClear()) button_->setTintColor(tint_);
    button_->titleLabel()->setFont(style_ == BarButtonItemStyle::Done ? Font::boldSystemFont(17) : Font::systemFont(17));
    // Sizes to content, then a positive width_ overrides the fitted width and the height is raised
    // to at least 30. For example, a fitted 52x22 button with width_ 0 becomes 52x30.
    button_->sizeToFit();
    Rect f = button_->frame();
    if (width_ > 0) f.width = width_;
    f.height = std::max(f.height, 30.0);
    button_->setFrame(f);
}

std::shared_ptr<View> BarButtonItem::barView() {
    if (customView_) return customView_;
    if (isSpace()) return nullptr;
    if (!button_) {
        button_ = std::make_shared<Button>(ButtonType::System);
        // The button is owned by the item, so the handler holds only a weak reference; a tap after
        // the item is gone does nothing.
        Weak<BarButtonItem> weak(this);
        button_->addAction(ControlEventTouchUpInside, [weak](Control&) {
            if (BarButtonItem* item = weak.get()) item->trigger();
        });
        updateButton();
    }
    return button_;
}

}  // namespace pf
