/*
 * Shows and edits several lines of text inside a scroll view, keeping the content height equal to
 * the wrapped text's height plus the insets. Editing starts and ends through the first-responder
 * calls, which ask the delegate first and then show or hide the keyboard. shownLines re-wraps the
 * text as the drawing does, and positionAtPoint, positionAbove, positionBelow, lineAround and draw
 * all work from those lines. Text changes pass through replaceRange, where the delegate may refuse
 * them.
 */
#include "platform/ui/controls/TextView.h"

#include "platform/ui/controls/KeyboardArea.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QTextLayout>

#include <algorithm>
#include <cmath>

namespace pf {

TextView::TextView() : TextView(Rect{}) {}

// A new view is white and does not bounce vertically when its content fits.
TextView::TextView(const Rect& frame) : ScrollView(frame) {
    setBackgroundColor(Color::white());
    setAlwaysBounceVertical(false);
}

// The content size is recomputed before the redraw so the scrollable height follows the new text.
void TextView::setText(const QString& text) {
    text_ = text;
    caretToEnd();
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

// The same object is kept twice: as a weak text delegate for the editing callbacks, and in
// ScrollView for the scrolling ones.
void TextView::setDelegate(TextViewDelegate* delegate) {
    textDelegate_ = Weak<TextViewDelegate>(delegate);
    ScrollView::setDelegate(delegate);
}

// Height of the text wrapped to the width inside the left and right insets, rounded up, plus the
// top and bottom insets. For example, a wrapped height of 31.2 with insets of 8 and 8 gives 32 +
// 16 = 48. Empty text is measured as one space so the view keeps one line of height, and the wrap
// width never goes below 1. The content is exactly as wide as the bounds.
void TextView::updateContentSize() {
    const Rect b = bounds();
    const double w = b.width - inset_.left - inset_.right;
    const Size s = font_.boundingSize(text_.isEmpty() ? QStringLiteral(" ") : text_, {std::max(1.0, w), 0});
    setContentSize({b.width, std::ceil(s.height) + inset_.top + inset_.bottom});
}

bool TextView::becomeFirstResponder() {
    // The checks run in order: already editing, then editable, then the delegate's veto, then the
    // base class, and the first one that fails stops the call.
    if (isFirstResponder()) return true;
    if (!canBecomeFirstResponder()) return false;
    if (TextViewDelegate* d = textDelegate_.get(); d && !d->textViewShouldBeginEditing(*this)) return false;
    if (!ScrollView::becomeFirstResponder()) return false;
    // Holds a strong reference, when one exists, so that a delegate callback cannot destroy the
    // view partway through this call.
    auto keep = weak_from_this().lock();
    editing_ = true;
    caretToEnd();
    setNeedsDisplay();
    if (TextViewDelegate* d = textDelegate_.get()) d->textViewDidBeginEditing(*this);
    // The delegate may resign the view inside textViewDidBeginEditing, so the keyboard is shown
    // only if the view is still first responder.
    if (isFirstResponder()) KeyboardArea::show(*this, nullptr, nullptr);
    return true;
}

// Mirrors becomeFirstResponder: the delegate may refuse to end editing, and false is returned
// then, with the view still editing.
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
    // Only a view that has left its window while first responder is handled here.
    if (window() || !isFirstResponder()) return;
    // Gone from the screen: the keyboard goes with it.
    resignFirstResponder();
    // The keyboard is hidden even when the delegate refused the resign above.
    KeyboardArea::hide(*this);
}

// A change is refused, with false returned, when the view is not editable or the delegate vetoes
// it. Otherwise location and length index into text_ in QString units, and the delegate hears of
// the change only after the content size has been updated.
bool TextView::replaceRange(TextRange range, const QString& replacement) {
    if (!editable_) return false;
    if (TextViewDelegate* d = textDelegate_.get();
        d && !d->textViewShouldChangeTextInRange(*this, range.location, range.length, replacement)) {
        return false;
    }
    auto keep = weak_from_this().lock();
    text_.replace(range.location, range.length, replacement);
    updateContentSize();
    setNeedsDisplay();
    if (TextViewDelegate* d = textDelegate_.get()) d->textViewDidChange(*this);
    return true;
}

// A tap on an editable view starts editing with the caret where it landed.
void TextView::touchesEnded(const Touch& touch) {
    if (!editable_) return;
    auto keep = weak_from_this().lock();
    // becomeFirstResponder can return true after a delegate callback has resigned the view again,
    // so first-responder status is checked once more.
    if (!becomeFirstResponder() || !isFirstResponder()) return;
    // A zero-length selection puts the caret at the tapped place.
    setSelectedRange({positionAtPoint(touch.locationInView(this)), 0});
}

// ---- the lines as drawn ---------------------------------------------------------------------

std::vector<TextView::ShownLine> TextView::shownLines() const {
    // Each '\n' starts a new paragraph, and each paragraph is wrapped into lines. A line's start
    // indexes into the whole text, its top is inset top + line height × line index, and its left
    // end depends on the alignment.
    std::vector<ShownLine> out;
    const double width = std::max(1.0, bounds().width - inset_.left - inset_.right);
    const double lineHeight = font_.lineHeight();
    const QString text = Font::leading(text_, Font::maxTextLength);
    const QFont qfont = font_.qfont();
    const QFontMetricsF metrics(qfont, Font::metricsDevice());
    auto add = [&](int start, int length, double shownWidth) {
        double left = inset_.left;
        if (alignment_ == TextAlignment::Center) left += (width - shownWidth) / 2;
        if (alignment_ == TextAlignment::Right) left += width - shownWidth;
        out.push_back({start, length, inset_.top + lineHeight * static_cast<double>(out.size()), left});
    };
    int start = 0;
    for (;;) {
        const qsizetype end = text.indexOf(QLatin1Char('\n'), start);
        // The paragraph excludes its '\n'; the last paragraph, with no '\n' after it, runs to the
        // end of the text.
        const QString paragraph = text.mid(start, end < 0 ? -1 : end - start);
        // Wrapped as the drawing wraps it (Font::drawText, word wrap).
        QTextLayout layout(paragraph, qfont, Font::metricsDevice());
        QTextOption option;
        // A word wider than the line is broken wherever it has to be, rather than overflowing.
        option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
        layout.setTextOption(option);
        layout.beginLayout();
        bool any = false;
        for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
            line.setLineWidth(width);
            any = true;
            QString shown = paragraph.mid(line.textStart(), line.textLength());
            while (shown.endsWith(QLatin1Char(' '))) shown.chop(1);
            add(start + line.textStart(), line.textLength(), std::min(metrics.horizontalAdvance(shown), width));
        }
        layout.endLayout();
        // When the layout gives no line, as can happen for an empty paragraph, a zero-length line
        // is recorded so the caret still has a row there.
        if (!any) add(start, 0, 0);
        if (end < 0) break;
        // The next paragraph starts just after the '\n'.
        start = static_cast<int>(end) + 1;
    }
    return out;
}

// Width of the line's text from its start to position, with position clamped to the end of the
// line; places at or before the start give 0.
double TextView::offsetInLine(const ShownLine& line, int position) const {
    if (position <= line.start) return 0;
    const QFontMetricsF metrics(font_.qfont(), Font::metricsDevice());
    return metrics.horizontalAdvance(text_.mid(line.start, std::min(position, line.start + line.length) - line.start));
}

// Walks the places from the line start, stepping with textboundary::next, up to the end of
// lineAround (before a wrapped line's break), and keeps the one whose offset is nearest x. The
// walk stops once an offset passes x. For example, with x = 13 and offsets 6, 12, 18 it returns
// the place at 12. The p > line.start test ends the walk if next does not advance.
int TextView::positionInLine(const ShownLine& line, double x) const {
    const int end = lineAround(line.start).end();
    int best = line.start;
    double bestDistance = std::fabs(x);
    for (int p = textboundary::next(text_, line.start); p <= end && p > line.start;) {
        const double offset = offsetInLine(line, p);
        if (std::fabs(offset - x) < bestDistance) {
            best = p;
            bestDistance = std::fabs(offset - x);
        }
        if (offset > x || p == end) break;
        p = textboundary::next(text_, p);
    }
    return best;
}

// Index of the last line starting at or before position, so a position equal to a wrapped line's
// end belongs to the next line; 0 when no line qualifies.
int TextView::lineIndexOf(const std::vector<ShownLine>& lines, int position) const {
    int index = 0;
    for (size_t i = 0; i < lines.size(); ++i) {
        if (lines[i].start <= position) index = static_cast<int>(i);
    }
    return index;
}

// A wrapped line ends before the space it broke at, so that its end shows on it.
TextRange TextView::lineAround(int position) const {
    const std::vector<ShownLine> lines = shownLines();
    if (lines.empty()) return {0, 0};
    const size_t i = static_cast<size_t>(lineIndexOf(lines, position));
    const ShownLine& line = lines[i];
    int length = line.length;
    // A line is wrapped when the next line begins right where it ends, with no '\n' between them.
    const bool wrapped = i + 1 < lines.size() && lines[i + 1].start == line.start + line.length;
    // For example, "hello world" wrapped as "hello " and "world" gives the first line a range that
    // stops before the space at its end.
    if (wrapped && length > 0) length = textboundary::previous(text_, line.start + length) - line.start;
    return {line.start, length};
}

// Keeps the caret's on-screen x by moving it into the coordinates of the line above, whose left
// end may differ under centre or right alignment; from the first line it goes to the start of the
// text.
int TextView::positionAbove(int position) const {
    const std::vector<ShownLine> lines = shownLines();
    const int i = lineIndexOf(lines, position);
    if (i == 0) return 0;
    const ShownLine& line = lines[static_cast<size_t>(i)];
    const ShownLine& above = lines[static_cast<size_t>(i - 1)];
    return positionInLine(above, line.left + offsetInLine(line, position) - above.left);
}

int TextView::positionBelow(int position) const {
    const std::vector<ShownLine> lines = shownLines();
    const int i = lineIndexOf(lines, position);
    // From the last line the caret goes to the end of the text.
    if (i + 1 >= static_cast<int>(lines.size())) return static_cast<int>(text_.size());
    const ShownLine& line = lines[static_cast<size_t>(i)];
    const ShownLine& below = lines[static_cast<size_t>(i + 1)];
    return positionInLine(below, line.left + offsetInLine(line, position) - below.left);
}

int TextView::positionAtPoint(Point point) const {
    const std::vector<ShownLine> lines = shownLines();
    if (lines.empty()) return 0;
    const double lineHeight = font_.lineHeight();
    // Row from the height below the top inset, clamped so that points above or below the text land
    // on the first or last line. For example, top inset 8, line height 15 and y = 40 give floor(32
    // / 15) = 2, the third line.
    const int i = std::clamp(static_cast<int>(std::floor((point.y - inset_.top) / lineHeight)), 0,
                             static_cast<int>(lines.size()) - 1);
    const ShownLine& line = lines[static_cast<size_t>(i)];
    return positionInLine(line, point.x - line.left);
}

void TextView::layoutSubviews() {
    ScrollView::layoutSubviews();
    // The bounds width may have changed, and the wrap width and content height with it.
    updateContentSize();
}

void TextView::draw(QPainter& painter, const Rect&) const {
    const Rect b = bounds();
    const double lineHeight = font_.lineHeight();
    const TextRange selection = selectedRange();
    // Lines are worked out only while editing, because only the caret and the selection need them.
    const std::vector<ShownLine> lines = editing_ ? shownLines() : std::vector<ShownLine>{};
    if (editing_ && selection.length > 0) {
        QColor mark = tintColor().toQColor();
        mark.setAlphaF(0.25);
        for (const ShownLine& line : lines) {
            // The selection is clipped to each line's range, and lines it does not reach are
            // skipped.
            const int from = std::max(selection.location, line.start);
            const int to = std::min(selection.end(), line.start + line.length);
            if (from >= to) continue;
            const double x0 = line.left + offsetInLine(line, from), x1 = line.left + offsetInLine(line, to);
            // The selection is filled at a quarter of the tint colour's opacity before the text is
            // drawn, so it sits behind the text.
            painter.fillRect(QRectF(x0, line.top, x1 - x0, lineHeight), mark);
        }
    }
    // The text is drawn word-wrapped within the inner width and given no height limit.
    font_.drawText(painter, text_, {inset_.left, inset_.top, b.width - inset_.left - inset_.right, 0}, alignment_,
                   LineBreakMode::WordWrap, 0, textColor_);
    if (editing_ && selection.length == 0 && !lines.empty()) {
        const ShownLine& line = lines[static_cast<size_t>(lineIndexOf(lines, selection.location))];
        // The caret is a 2-wide bar one line tall, in the tint colour, drawn only when nothing is
        // selected.
        painter.fillRect(QRectF(line.left + offsetInLine(line, selection.location), line.top, 2, lineHeight),
                         tintColor().toQColor());
    }
}

}  // namespace pf
