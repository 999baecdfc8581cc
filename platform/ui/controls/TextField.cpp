/*
 * A one-line editable field built on Control and TextInput. Setters store their value and ask for
 * a redraw or a layout. Becoming and resigning first responder go through the delegate's checks,
 * flip `editing_`, send the editing events and show or hide the KeyboardArea. Edits made by
 * TextInput arrive in `replaceRange`, which asks the delegate before `text_` changes.
 * `textRectForBounds`, `textOrigin` and `offsetOf` are shared by drawing and by `positionAtPoint`,
 * so the caret that is drawn and the place a tap maps to agree. A secure field measures and draws
 * one bullet per UTF-16 unit of its text.
 */
#include "platform/ui/controls/TextField.h"

#include "platform/foundation/NotificationCenter.h"
#include "platform/ui/controls/KeyboardArea.h"

#include <QFontMetricsF>
#include <QPainter>

#include <algorithm>
#include <cmath>

namespace pf {

namespace {
constexpr double kCaretWidth = 2;
}  // namespace

TextField::TextField() { setOpaque(false); }

TextField::TextField(const Rect& frame) : Control(frame) { setOpaque(false); }

void TextField::setText(const QString& text) {
    text_ = text;
    caretToEnd();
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
    // Only a clear background turns white for a rounded border; a background colour already set is
    // kept.
    if (style == TextBorderStyle::RoundedRect && backgroundColor().isClear()) setBackgroundColor(Color::white());
    setNeedsLayout();
    setNeedsDisplay();
}

void TextField::setBackground(std::shared_ptr<Image> image) {
    background_ = std::move(image);
    setNeedsDisplay();
}

void TextField::setLeftView(std::shared_ptr<View> view) {
    // The old view is taken out here, because `layoutSubviews` only adds or removes the view that
    // is current.
    if (leftView_) leftView_->removeFromSuperview();
    leftView_ = std::move(view);
    setNeedsLayout();
    // Laying out at once places the new view, or leaves it out, now rather than at the next layout
    // pass.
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
        // `Never`, and any other value, hides the view.
        default: return false;
    }
}

bool TextField::becomeFirstResponder() {
    if (isFirstResponder()) return true;
    if (!canBecomeFirstResponder()) return false;
    if (TextFieldDelegate* d = delegate_.get(); d && !d->textFieldShouldBeginEditing(*this)) return false;
    if (!Control::becomeFirstResponder()) return false;
    // `keep` holds the field (when a shared_ptr owns it) until the method returns, since the
    // delegate and the action targets called below may drop its last owner.
    auto keep = weak_from_this().lock();
    editing_ = true;
    // Clearing comes before `caretToEnd`, so the caret lands at 0 in a cleared field.
    if (clearsOnBeginEditing_) text_.clear();
    caretToEnd();
    setNeedsLayout();
    setNeedsDisplay();  // the caret shows
    if (TextFieldDelegate* d = delegate_.get()) d->textFieldDidBeginEditing(*this);
    sendActionsForControlEvents(ControlEventEditingDidBegin);
    NotificationCenter::defaultCenter().post(QStringLiteral("UITextFieldTextDidBeginEditingNotification"));
    // Asked again because the delegate or an action target may have resigned the field in between;
    // the keyboard shows only if the field is still first responder.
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
    // The keyboard hides only after the delegate and the targets have been told.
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
    // Only a field that left its window while it was first responder has work to do here.
    if (window() || !isFirstResponder()) return;
    // Gone from the screen: the keyboard goes with it.
    resignFirstResponder();
    // Called even when the delegate refused to end editing, so the keyboard never stays up for a
    // field that is off the screen.
    KeyboardArea::hide(*this);
}

bool TextField::replaceRange(TextRange range, const QString& replacement) {
    if (TextFieldDelegate* d = delegate_.get();
        d && !d->textFieldShouldChangeCharactersInRange(*this, range.location, range.length, replacement)) {
        return false;
    }
    auto keep = weak_from_this().lock();
    text_.replace(range.location, range.length, replacement);
    setNeedsDisplay();
    // The event and the notification come after the change, so their listeners read the new text.
    sendActionsForControlEvents(ControlEventEditingChanged);
    NotificationCenter::defaultCenter().post(QStringLiteral("UITextFieldTextDidChangeNotification"));
    return true;
}

void TextField::returnKeyPressed() {
    // With an input view in place the return key does nothing, and the delegate is not asked.
    if (inputView_) return;
    auto keep = weak_from_this().lock();
    if (TextFieldDelegate* d = delegate_.get(); d && !d->textFieldShouldReturn(*this)) return;
    // Editing ends only when some target listens for `EditingDidEndOnExit`; without one the
    // keyboard stays up.
    if (hasActions(ControlEventEditingDidEndOnExit)) {
        sendActionsForControlEvents(ControlEventEditingDidEndOnExit);
        resignFirstResponder();
    }
}

void TextField::clear() {
    if (TextFieldDelegate* d = delegate_.get(); d && !d->textFieldShouldClear(*this)) return;
    // For example, "abc" is replaced as {0, 3} with nothing. This call bypasses
    // `TextInput::replace`, so `caretToEnd` puts the caret at 0, and only if the delegate allowed
    // the change.
    if (replaceRange({0, static_cast<int>(text_.size())}, QString())) caretToEnd();
}

// A tap makes the field the first responder and puts the caret where it landed in the text as it
// showed under the finger.
void TextField::endTracking(const Touch& touch) {
    const Point at = touch.locationInView(this);
    if (!pointInside(at)) return;
    // The place is found before the field becomes first responder: becoming it sets `editing_`,
    // can clear the text and can shift `textOrigin`, while the tap was aimed at the text as it
    // showed before.
    const int position = positionAtPoint(at);
    auto keep = weak_from_this().lock();
    // The second check covers a delegate or target that resigned the field during
    // `becomeFirstResponder`, which still returned true.
    if (!becomeFirstResponder() || !isFirstResponder()) return;
    setSelectedRange({position, 0});
}

Rect TextField::textRectForBounds(const Rect& b) const {
    // Any border insets the text 7 points on each side. A shown left view moves the left edge to
    // the view's right edge; a shown right view moves the right edge to the view's left edge, e.g.
    // width 200 with the view at x 170 gives `right` = 30.
    double left = borderStyle_ == TextBorderStyle::None ? 0 : 7;
    double right = left;
    if (leftView_ && shows(leftViewMode_)) left = leftView_->frame().maxX();
    if (rightView_ && shows(rightViewMode_)) right = b.width - rightView_->frame().x;
    // A width of 0 at the least, when the views overlap or fill the field.
    return {b.x + left, b.y, std::max(0.0, b.width - left - right), b.height};
}

void TextField::layoutSubviews() {
    const Rect b = bounds();
    if (leftView_) {
        if (shows(leftViewMode_)) {
            const Rect f = leftView_->frame();
            // The left view keeps its size, sits at x 0 and is centred vertically: a height of 31
            // and a view 21 high give y 5.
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
    // The line height rounded up, plus 12 for a rounded border: a line height of 20.3 gives 33.
    return {size.width, std::ceil(font_.lineHeight()) + (borderStyle_ == TextBorderStyle::RoundedRect ? 12 : 0)};
}

// One bullet per UTF-16 unit (a surrogate pair gives two), so positions in the shown text equal
// those in `text_`.
QString TextField::shownText() const { return secure_ ? QString(text_.size(), QChar(0x2022)) : text_; }

double TextField::offsetOf(const QString& shown, int position) const {
    if (position <= 0) return 0;
    // The full width comes from `sizeOfText`, the same measure the callers use for `width`, so the
    // end of the text lines up with it.
    if (position >= shown.size()) return font_.sizeOfText(shown).width;
    return QFontMetricsF(font_.qfont(), Font::metricsDevice()).horizontalAdvance(shown.left(position));
}

double TextField::textOrigin(const Rect& r, const QString& shown, double width) const {
    if (editing_ && width > r.width) {
        const double caret = offsetOf(shown, selectedRange().location + selectedRange().length);
        // For example, with r.x 7, r.width 100, a text 300 wide and the caret at offset 250: 250 −
        // 98 = 152, which lies within [0, 202], so the origin is −145 and the caret is drawn at
        // 105, ending just at the rect's right edge 107.
        return r.x - std::clamp(caret - (r.width - kCaretWidth), 0.0, width - r.width + kCaretWidth);
    }
    // A text wider than the rect is placed as if it filled it, so it starts at r.x whatever the
    // alignment.
    const double w = std::min(width, r.width);
    switch (alignment_) {
        case TextAlignment::Center: return r.x + (r.width - w) / 2;
        case TextAlignment::Right: return r.maxX() - w;
        default: return r.x;
    }
}

int TextField::positionAtPoint(Point point) const {
    // Empty text has a single place.
    if (text_.isEmpty()) return 0;
    const Rect r = textRectForBounds(bounds());
    const QString shown = shownText().left(Font::maxTextLength);
    const double width = font_.sizeOfText(shown).width;
    const double x = point.x - textOrigin(r, shown, width);
    const int size = static_cast<int>(shown.size());
    // A point left of the text maps to its start; one at or past its end maps to the end.
    if (x <= 0) return 0;
    if (x >= width) return size;
    // The last place at or before the point (offsets grow along the text), then the boundary
    // between characters nearest the point: that one's or the next.
    int lo = 0, hi = size;
    // A binary search that keeps offsetOf(lo) ≤ x < offsetOf(hi); it starts true because x lies
    // strictly between 0 and `width`.
    while (hi - lo > 1) {
        const int mid = (lo + hi) / 2;
        (offsetOf(shown, mid) <= x ? lo : hi) = mid;
    }
    // The boundaries come from `text_`, which lines up unit for unit with the shown text. `after`
    // is capped at `size` because `shown` may be a cut prefix.
    const int before = textboundary::snap(text_, lo);
    const int after = std::min(textboundary::next(text_, before), size);
    // Ties go to `before`. For example, with `before` at offset 40, `after` at offset 50 and x at
    // 46, the distances are 6 and 4, so `after` is chosen.
    return x - offsetOf(shown, before) <= offsetOf(shown, after) - x ? before : after;
}

void TextField::draw(QPainter& painter, const Rect&) const {
    const Rect b = bounds();
    if (background_) {
        // A background image replaces any border drawing.
        background_->draw(painter, b);
    } else if (borderStyle_ == TextBorderStyle::RoundedRect) {
        painter.setPen(QPen(QColor(204, 204, 204), 0.5));
        painter.setBrush(Qt::NoBrush);
        // The rectangle is inset by half the pen width, so the whole line stays inside the bounds.
        painter.drawRoundedRect(QRectF(b.x + 0.25, b.y + 0.25, b.width - 0.5, b.height - 0.5), 5, 5);
    } else if (borderStyle_ == TextBorderStyle::Line || borderStyle_ == TextBorderStyle::Bezel) {
        painter.setPen(QPen(QColor(0, 0, 0), 1));
        painter.setBrush(Qt::NoBrush);
        painter.drawRect(QRectF(b.x + 0.5, b.y + 0.5, b.width - 1, b.height - 1));
    }
    const Rect r = textRectForBounds(b);
    const bool empty = text_.isEmpty();
    const double h = font_.lineHeight();
    const double top = r.y + (r.height - h) / 2;
    if (empty) {
        font_.drawText(painter, placeholder_, {r.x, top, r.width, h}, alignment_, LineBreakMode::TruncatingTail, 1,
                       Color::white(0.7));
    }
    // With empty text `width` is 0, so the caret sits where the alignment puts an empty line:
    // centred, with r.x 7 and width 100, at 57.
    const QString shown = empty ? QString() : shownText();
    const double width = empty ? 0 : font_.sizeOfText(shown).width;
    const double origin = textOrigin(r, shown, width);
    const TextRange selection = selectedRange();
    if (editing_ && selection.length > 0) {
        const double from = origin + offsetOf(shown, selection.location);
        const double to = origin + offsetOf(shown, selection.end());
        painter.save();
        // Clipped because a text scrolled for the caret can start left of the text rect.
        painter.setClipRect(QRectF(r.x, r.y, r.width, r.height), Qt::IntersectClip);
        QColor mark = tintColor().toQColor();
        mark.setAlphaF(0.25);
        painter.fillRect(QRectF(from, top, to - from, h), mark);
        painter.restore();
    }
    if (!empty && editing_ && width > r.width) {
        // Moved so that the caret shows: drawn whole and cut at the field's text rectangle.
        painter.save();
        painter.setClipRect(QRectF(r.x, r.y, r.width, r.height), Qt::IntersectClip);
        font_.drawText(painter, shown, {origin, top, width + 1, h}, TextAlignment::Left, LineBreakMode::Clip, 1,
                       textColor_);
        painter.restore();
    } else if (!empty) {
        // Outside editing, or when the text fits, it is drawn at its alignment and cut with an
        // ellipsis at the tail.
        font_.drawText(painter, shown, {r.x, top, r.width, h}, alignment_, LineBreakMode::TruncatingTail, 1, textColor_);
    }
    // A caret shows only for an empty selection; a selection shows as the tinted band instead.
    if (editing_ && selection.length == 0) {
        const double x = std::min(origin + offsetOf(shown, selection.location), r.maxX());
        painter.fillRect(QRectF(x, top, kCaretWidth, h), tintColor().toQColor());
    }
}

}  // namespace pf
