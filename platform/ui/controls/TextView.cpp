#include "platform/ui/controls/TextView.h"

#include "platform/ui/controls/KeyboardArea.h"

#include <QPainter>

#include <cmath>

namespace pf {

TextView::TextView() : TextView(Rect{}) {}

TextView::TextView(const Rect& frame) : ScrollView(frame) {
    setBackgroundColor(Color::white());
    setAlwaysBounceVertical(false);
}

void TextView::setText(const QString& text) {
    text_ = text;
    updateContentSize();
    setNeedsDisplay();
}

void TextView::setFont(const Font& font) {
    font_ = font;
    updateContentSize();
    setNeedsDisplay();
}

void TextView::setTextColor(const Color& color) {
    textColor_ = color;
    setNeedsDisplay();
}

void TextView::setTextAlignment(TextAlignment alignment) {
    alignment_ = alignment;
    setNeedsDisplay();
}

void TextView::setTextContainerInset(const EdgeInsets& insets) {
    inset_ = insets;
    updateContentSize();
}

void TextView::setDelegate(TextViewDelegate* delegate) {
    textDelegate_ = Weak<TextViewDelegate>(delegate);
    ScrollView::setDelegate(delegate);
}

void TextView::updateContentSize() {
    const Rect b = bounds();
    const double w = b.width - inset_.left - inset_.right;
    const Size s = font_.boundingSize(text_.isEmpty() ? QStringLiteral(" ") : text_, {std::max(1.0, w), 0});
    setContentSize({b.width, std::ceil(s.height) + inset_.top + inset_.bottom});
}

bool TextView::becomeFirstResponder() {
    if (isFirstResponder()) return true;
    if (!canBecomeFirstResponder()) return false;
    if (TextViewDelegate* d = textDelegate_.get(); d && !d->textViewShouldBeginEditing(*this)) return false;
    if (!ScrollView::becomeFirstResponder()) return false;
    auto keep = weak_from_this().lock();
    editing_ = true;
    setNeedsDisplay();
    if (TextViewDelegate* d = textDelegate_.get()) d->textViewDidBeginEditing(*this);
    if (isFirstResponder()) KeyboardArea::show(*this, nullptr, nullptr);
    return true;
}

bool TextView::resignFirstResponder() {
    if (!isFirstResponder()) return true;
    if (TextViewDelegate* d = textDelegate_.get(); d && !d->textViewShouldEndEditing(*this)) return false;
    if (!ScrollView::resignFirstResponder()) return false;
    auto keep = weak_from_this().lock();
    editing_ = false;
    setNeedsDisplay();
    if (TextViewDelegate* d = textDelegate_.get()) d->textViewDidEndEditing(*this);
    KeyboardArea::hide(*this);
    return true;
}

void TextView::didMoveToWindow() {
    ScrollView::didMoveToWindow();
    if (window() || !isFirstResponder()) return;
    // Gone from the screen: the keyboard goes with it.
    resignFirstResponder();
    KeyboardArea::hide(*this);
}

void TextView::replace(int location, int length, const QString& replacement) {
    if (!editable_) return;
    if (TextViewDelegate* d = textDelegate_.get();
        d && !d->textViewShouldChangeTextInRange(*this, location, length, replacement)) {
        return;
    }
    text_.replace(location, length, replacement);
    updateContentSize();
    setNeedsDisplay();
    if (TextViewDelegate* d = textDelegate_.get()) d->textViewDidChange(*this);
}

void TextView::insertText(const QString& text) { replace(static_cast<int>(text_.size()), 0, text); }

void TextView::deleteBackward() {
    if (text_.isEmpty()) return;
    replace(static_cast<int>(text_.size()) - 1, 1, QString());
}

void TextView::touchesEnded(const Touch& touch) {
    if (editable_) becomeFirstResponder();
}

void TextView::layoutSubviews() {
    ScrollView::layoutSubviews();
    updateContentSize();
}

void TextView::draw(QPainter& painter, const Rect&) const {
    const Rect b = bounds();
    font_.drawText(painter, text_, {inset_.left, inset_.top, b.width - inset_.left - inset_.right, 0}, alignment_,
                   LineBreakMode::WordWrap, 0, textColor_);
}

}  // namespace pf
