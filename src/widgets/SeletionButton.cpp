/*
 * Builds the button's label and keeps each colour in an optional with a fallback. Whenever the
 * selection, a colour or the layout changes, `changeStatus` repaints the background and the label
 * text. The sizing methods size the label first, then set the frame, then recentre the label.
 */
#include "src/widgets/SeletionButton.h"

SeletionButton::SeletionButton() { loadCustom(); }

SeletionButton::SeletionButton(const pf::Rect& frame) : pf::Control(frame) { loadCustom(); }

void SeletionButton::loadCustom() {
    titleLabel_ = std::make_shared<pf::Label>();
    titleLabel_->setBackgroundColor(pf::Color::clear());
    addSubview(titleLabel_);
    // The label must exist before `changeStatus` sets its text colour.
    changeStatus();
    sizeToFit();
}

void SeletionButton::setIsSelected(bool isSelected) {
    // The early return stops a repeated value from repainting. The base `setSelected` is named
    // directly because the override sends `setSelected` back here, and an unqualified call would
    // loop.
    if (isSelected == this->isSelected()) return;
    pf::Control::setSelected(isSelected);
    changeStatus();
}

void SeletionButton::changeStatus() {
    const bool on = isSelected();
    setBackgroundColor(on ? highLightedBackgroundColor() : normalBackgroundColor());
    titleLabel_->setTextColor(on ? highLightedTextColor() : normalTextColor());
}

pf::Color SeletionButton::normalBackgroundColor() const {
    return normalBackground_.value_or(pf::Color::rgb(235, 230, 224));
}

void SeletionButton::setNormalBackgroundColor(const pf::Color& color) {
    normalBackground_ = color;
    changeStatus();
}

pf::Color SeletionButton::normalTextColor() const { return normalText_.value_or(pf::Color::rgb(82, 78, 75)); }

void SeletionButton::setNormalTextColor(const pf::Color& color) {
    normalText_ = color;
    changeStatus();
}

pf::Color SeletionButton::highLightedBackgroundColor() const {
    return highLightedBackground_.value_or(pf::Color::rgb(89, 167, 58));
}

void SeletionButton::setHighLightedBackgroundColor(const pf::Color& color) {
    highLightedBackground_ = color;
    changeStatus();
}

pf::Color SeletionButton::highLightedTextColor() const { return highLightedText_.value_or(pf::Color::white()); }

void SeletionButton::setHighLightedTextColor(const pf::Color& color) {
    highLightedText_ = color;
    changeStatus();
}

void SeletionButton::centreLabel() {
    const pf::Rect b = bounds();
    titleLabel_->setCenter({b.x + b.width / 2, b.y + b.height / 2});
}

void SeletionButton::sizeToFitWithWidthFlag(bool width, bool height) {
    titleLabel_->sizeToFit();
    const pf::Rect label = titleLabel_->frame();
    pf::Rect f = frame();
    // Example: a 60 × 17 label with both flags set gives a 70 × 27 frame; the frame's origin is
    // kept.
    if (width) f.width = label.width + 10;
    if (height) f.height = label.height + 10;
    setFrame(f);
    centreLabel();
}

void SeletionButton::sizeToFitWithFrame(const pf::Rect& frame) {
    titleLabel_->sizeToFit();
    // The label's size plays no part in the frame; the label is only centred in it.
    setFrame(frame);
    centreLabel();
}

void SeletionButton::layoutSubviews() {
    pf::Control::layoutSubviews();
    // Repaints on every layout pass, so the colours match `isSelected()` at that moment.
    changeStatus();
}

bool SeletionButton::beginTracking(const pf::Touch&) {
    // The flip happens when the touch begins, so a touch later dragged off the button still leaves
    // it flipped.
    setIsSelected(!isSelected());
    return true;
}
