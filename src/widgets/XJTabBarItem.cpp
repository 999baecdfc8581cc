/*
 * Shows an item as an image over a title and swaps both between their normal and selected
 * versions. setSelected reapplies the state only when the flag really changes. layoutSubviews
 * reapplies it on every pass, then frames the inset image above a 12-point title line placed 20
 * points above the bottom edge.
 */
#include "src/widgets/XJTabBarItem.h"

#include "platform/ui/Font.h"

XJTabBarItem::XJTabBarItem() { setUp(); }

XJTabBarItem::XJTabBarItem(const pf::Rect& frame) : pf::View(frame) { setUp(); }

void XJTabBarItem::setUp() {
    setUserInteractionEnabled(false);
    titleColor_ = pf::Color::white();
    imageView_ = std::make_shared<pf::ImageView>();
    addSubview(imageView_);
    // The label is created here but only added as a subview in layoutSubviews.
    titleLabel_ = std::make_shared<pf::Label>();
    titleLabel_->setBackgroundColor(pf::Color::clear());
    titleLabel_->setTextColor(pf::Color::white());
    titleLabel_->setFont(pf::Font::named(QStringLiteral("Courier-Bold"), 12));
}

void XJTabBarItem::setSelected(bool selected) {
    if (selected == selected_) return;
    selected_ = selected;
    changetheSelectedStatus();
}

void XJTabBarItem::setTitle(const QString& title) {
    if (title == title_) return;
    title_ = title;
    titleLabel_->setText(title);
}

void XJTabBarItem::changetheSelectedStatus() {
    std::optional<pf::Color> stateColor;
    if (selected_) {
        if (selectedImage_) imageView_->setImage(selectedImage_);
        // An empty selected title leaves the label's current text, so the normal title stays on
        // show.
        if (!selectedtitle_.isEmpty()) titleLabel_->setText(selectedtitle_);
        stateColor = selectedTitleColor_;
    } else {
        if (imageItem_) imageView_->setImage(imageItem_);
        if (!title_.isEmpty()) titleLabel_->setText(title_);
        stateColor = titleColor_;
    }
    // Titles always show in white; a missing state colour leaves the label as it is.
    if (stateColor) titleLabel_->setTextColor(pf::Color::white());
}

void XJTabBarItem::layoutSubviews() {
    pf::View::layoutSubviews();
    changetheSelectedStatus();
    const double w = bounds().width;
    const double h = bounds().height;
    const pf::EdgeInsets& in = imageInsets_;
    // The image's height leaves 10 points at the bottom, and the insets shrink it on all four
    // sides.
    imageView_->setFrame({in.left, in.top, w - in.left - in.right, h - 10 - in.top - in.bottom});
    titleLabel_->setFrame({0, h - 20, w, 12});
    titleLabel_->setTextAlignment(pf::TextAlignment::Center);
    titleColor_ = pf::Color::white();
    addSubview(titleLabel_);
}
