#include "platform/ui/controls/TextField.h"

#include "platform/foundation/NotificationCenter.h"
#include "platform/ui/controls/KeyboardArea.h"

#include <QPainter>

namespace pf {

TextField::TextField() { setOpaque(false); }

TextField::TextField(const Rect& frame) : Control(frame) { setOpaque(false); }

void TextField::setText(const QString& text) {
    text_ = text;
    setNeedsDisplay();
}

void TextField::setPlaceholder(const QString& placeholder) {
    placeholder_ = placeholder;
    setNeedsDisplay();
}

void TextField::setFont(const Font& font) {
    font_ = font;
    setNeedsDisplay();
}

void TextField::setTextColor(const Color& color) {
    textColor_ = color;
    setNeedsDisplay();
}

void TextField::setTextAlignment(TextAlignment alignment) {
    alignment_ = alignment;
    setNeedsDisplay();
}

void TextField::setBorderStyle(TextBorderStyle style) {
    borderStyle_ = style;
    if (style == TextBorderStyle::RoundedRect && backgroundColor().isClear()) setBackgroundColor(Color::white());
    setNeedsLayout();
    setNeedsDisplay();
}

void TextField::setBackground(std::shared_ptr<Image> image) {
    background_ = std::move(image);
    setNeedsDisplay();
}

void TextField::setLeftView(std::shared_ptr<View> view) {
    if (leftView_) leftView_->removeFromSuperview();
    leftView_ = std::move(view);
    setNeedsLayout();
    layoutSubviews();
}

void TextField::setLeftViewMode(TextFieldViewMode mode) {
    leftViewMode_ = mode;
    setNeedsLayout();
    layoutSubviews();
}

void TextField::setRightView(std::shared_ptr<View> view) {
    if (rightView_) rightView_->removeFromSuperview();
    rightView_ = std::move(view);
    setNeedsLayout();
    layoutSubviews();
}

void TextField::setRightViewMode(TextFieldViewMode mode) {
    rightViewMode_ = mode;
    setNeedsLayout();
    layoutSubviews();
}

void TextField::setSecureTextEntry(bool on) {
    secure_ = on;
    setNeedsDisplay();
}

bool TextField::shows(TextFieldViewMode mode) const {
    switch (mode) {
        case TextFieldViewMode::Always: return true;
        case TextFieldViewMode::WhileEditing: return editing_;
        case TextFieldViewMode::UnlessEditing: return !editing_;
        default: return false;
    }
}

bool TextField::becomeFirstResponder() {
    if (isFirstResponder()) return true;
    if (!canBecomeFirstResponder()) return false;
    if (TextFieldDelegate* d = delegate_.get(); d && !d->textFieldShouldBeginEditing(*this)) return false;
    if (!Control::becomeFirstResponder()) return false;
    auto keep = weak_from_this().lock();
    editing_ = true;
    if (clearsOnBeginEditing_) text_.clear();
    setNeedsLayout();
    setNeedsDisplay();  // the caret shows
    if (TextFieldDelegate* d = delegate_.get()) d->textFieldDidBeginEditing(*this);
    sendActionsForControlEvents(ControlEventEditingDidBegin);
    NotificationCenter::defaultCenter().post(QStringLiteral("UITextFieldTextDidBeginEditingNotification"));
    if (isFirstResponder()) KeyboardArea::show(*this, inputView_, accessoryView_);
    return true;
}

bool TextField::resignFirstResponder() {
    if (!isFirstResponder()) return true;
    if (TextFieldDelegate* d = delegate_.get(); d && !d->textFieldShouldEndEditing(*this)) return false;
    if (!Control::resignFirstResponder()) return false;
    auto keep = weak_from_this().lock();
    editing_ = false;
    setNeedsLayout();
    setNeedsDisplay();
    if (TextFieldDelegate* d = delegate_.get()) d->textFieldDidEndEditing(*this);
    sendActionsForControlEvents(ControlEventEditingDidEnd);
    KeyboardArea::hide(*this);
    return true;
}

void TextField::setInputView(std::shared_ptr<View> view) {
    inputView_ = std::move(view);
    if (isFirstResponder()) KeyboardArea::show(*this, inputView_, accessoryView_);
}

void TextField::setInputAccessoryView(std::shared_ptr<View> view) {
    accessoryView_ = std::move(view);
    if (isFirstResponder()) KeyboardArea::show(*this, inputView_, accessoryView_);
}

void TextField::didMoveToWindow() {
    Control::didMoveToWindow();
    if (window() || !isFirstResponder()) return;
    // Gone from the screen: the keyboard goes with it.
    resignFirstResponder();
    KeyboardArea::hide(*this);
}

void TextField::replace(int location, int length, const QString& replacement) {
    if (TextFieldDelegate* d = delegate_.get();
        d && !d->textFieldShouldChangeCharactersInRange(*this, location, length, replacement)) {
        return;
    }
    text_.replace(location, length, replacement);
    setNeedsDisplay();
    sendActionsForControlEvents(ControlEventEditingChanged);
    NotificationCenter::defaultCenter().post(QStringLiteral("UITextFieldTextDidChangeNotification"));
}

// While a field's input view shows in place of the keyboard there is no keyboard to type with: the
// desktop's keys change nothing, and only the input view (a picker, say) sets the text.
void TextField::insertText(const QString& text) {
    if (inputView_) return;
    replace(static_cast<int>(text_.size()), 0, text);
}

void TextField::deleteBackward() {
    if (inputView_ || text_.isEmpty()) return;
    int n = 1;
    if (text_.size() >= 2 && text_.at(text_.size() - 1).isLowSurrogate()) n = 2;
    replace(static_cast<int>(text_.size()) - n, n, QString());
}

void TextField::returnKeyPressed() {
    if (inputView_) return;
    auto keep = weak_from_this().lock();
    if (TextFieldDelegate* d = delegate_.get(); d && !d->textFieldShouldReturn(*this)) return;
    if (hasActions(ControlEventEditingDidEndOnExit)) {
        sendActionsForControlEvents(ControlEventEditingDidEndOnExit);
        resignFirstResponder();
    }
}

void TextField::clear() {
    if (TextFieldDelegate* d = delegate_.get(); d && !d->textFieldShouldClear(*this)) return;
    replace(0, static_cast<int>(text_.size()), QString());
}

void TextField::endTracking(const Touch& touch) {
    if (pointInside(touch.locationInView(this))) becomeFirstResponder();
}

Rect TextField::textRectForBounds(const Rect& b) const {
    double left = borderStyle_ == TextBorderStyle::None ? 0 : 7;
    double right = left;
    if (leftView_ && shows(leftViewMode_)) left = leftView_->frame().maxX();
    if (rightView_ && shows(rightViewMode_)) right = b.width - rightView_->frame().x;
    return {b.x + left, b.y, std::max(0.0, b.width - left - right), b.height};
}

void TextField::layoutSubviews() {
    const Rect b = bounds();
    if (leftView_) {
        if (shows(leftViewMode_)) {
            const Rect f = leftView_->frame();
            leftView_->setFrame({0, (b.height - f.height) / 2, f.width, f.height});
            if (leftView_->superview() != this) addSubview(leftView_);
        } else {
            leftView_->removeFromSuperview();
        }
    }
    if (rightView_) {
        if (shows(rightViewMode_)) {
            const Rect f = rightView_->frame();
            rightView_->setFrame({b.width - f.width, (b.height - f.height) / 2, f.width, f.height});
            if (rightView_->superview() != this) addSubview(rightView_);
        } else {
            rightView_->removeFromSuperview();
        }
    }
}

Size TextField::sizeThatFits(Size size) const {
    return {size.width, std::ceil(font_.lineHeight()) + (borderStyle_ == TextBorderStyle::RoundedRect ? 12 : 0)};
}

void TextField::draw(QPainter& painter, const Rect&) const {
    const Rect b = bounds();
    if (background_) {
        background_->draw(painter, b);
    } else if (borderStyle_ == TextBorderStyle::RoundedRect) {
        painter.setPen(QPen(QColor(204, 204, 204), 0.5));
        painter.setBrush(Qt::NoBrush);
        painter.drawRoundedRect(QRectF(b.x + 0.25, b.y + 0.25, b.width - 0.5, b.height - 0.5), 5, 5);
    } else if (borderStyle_ == TextBorderStyle::Line || borderStyle_ == TextBorderStyle::Bezel) {
        painter.setPen(QPen(QColor(0, 0, 0), 1));
        painter.setBrush(Qt::NoBrush);
        painter.drawRect(QRectF(b.x + 0.5, b.y + 0.5, b.width - 1, b.height - 1));
    }
    const Rect r = textRectForBounds(b);
    const bool empty = text_.isEmpty();
    const QString shown = empty ? placeholder_ : (secure_ ? QString(text_.size(), QChar(0x2022)) : text_);
    const Color color = empty ? Color::white(0.7) : textColor_;
    const double h = font_.lineHeight();
    font_.drawText(painter, shown, {r.x, r.y + (r.height - h) / 2, r.width, h}, alignment_,
                   LineBreakMode::TruncatingTail, 1, color);
    if (editing_) {
        const double w = std::min(r.width, font_.sizeOfText(secure_ ? QString(text_.size(), QChar(0x2022)) : text_).width);
        double x = r.x + (empty ? 0 : w);
        if (alignment_ == TextAlignment::Center) x = r.x + (r.width + (empty ? 0 : w)) / 2;
        if (alignment_ == TextAlignment::Right) x = r.maxX();
        painter.fillRect(QRectF(x, r.y + (r.height - h) / 2, 2, h), tintColor().toQColor());
    }
}

}  // namespace pf
