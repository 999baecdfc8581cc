/*
 * Keeps a list of segment titles and a selected index (-1 for none). It divides the bounds into
 * equal-width segments for both hit testing and drawing, and sends value changed when a tap picks
 * a segment. In momentary mode the tapped segment is selected only while its actions run, then
 * cleared.
 */
#include "platform/ui/controls/SegmentedControl.h"

#include "platform/ui/Font.h"

#include <QPainter>

namespace pf {

SegmentedControl::SegmentedControl(const QStringList& titles) : titles_(titles) {
    setOpaque(false);
    // Sizes itself from its titles at construction; later title changes do not resize it.
    const Size s = sizeThatFits({});
    setFrame({0, 0, s.width, s.height});
}

void SegmentedControl::setTitle(const QString& title, int index) {
    // An out-of-range index is ignored, though a redraw is still requested.
    if (index >= 0 && index < titles_.size()) titles_[index] = title;
    setNeedsDisplay();
}

void SegmentedControl::insertSegment(const QString& title, int index) {
    // The index is clamped, so a negative index inserts at the front and a large one appends.
    titles_.insert(std::clamp(index, 0, static_cast<int>(titles_.size())), title);
    setNeedsDisplay();
}

void SegmentedControl::removeAllSegments() {
    titles_.clear();
    selected_ = -1;
    setNeedsDisplay();
}

void SegmentedControl::setSelectedSegmentIndex(int index) {
    // Any out-of-range index, e.g. 5 with three segments, clears the selection to -1.
    selected_ = (index >= 0 && index < titles_.size()) ? index : -1;
    setNeedsDisplay();
}

void SegmentedControl::endTracking(const Touch& touch) {
    const Point p = touch.locationInView(this);
    if (!pointInside(p) || titles_.isEmpty()) return;
    // Equal-width segments: with width 300 and three titles each is 100, so a tap at x=250 gives
    // index 2. The clamp turns a tap on the right edge (300, giving 3) into 2.
    const int index = std::clamp(static_cast<int>(p.x / (bounds().width / titles_.size())), 0,
                                 static_cast<int>(titles_.size()) - 1);
    // Tapping the already-selected segment sends nothing unless momentary.
    if (index == selected_ && !momentary_) return;
    selected_ = index;
    sendActionsForControlEvents(ControlEventValueChanged);
    // In momentary mode the actions see the tapped index, then the selection is cleared.
    if (momentary_) selected_ = -1;
}

Size SegmentedControl::sizeThatFits(Size) const {
    double w = 0;
    // Every segment gets the width of the widest title plus 20 points of padding in the 13-point
    // system font; the height is fixed at 29.
    for (const QString& t : titles_) w = std::max(w, Font::systemFont(13).sizeOfText(t).width + 20);
    return {w * titles_.size(), 29};
}

void SegmentedControl::draw(QPainter& painter, const Rect&) const {
    const Rect b = bounds();
    const int n = static_cast<int>(titles_.size());
    if (n == 0) return;
    const QColor tint = tintColor().toQColor();
    painter.setPen(QPen(tint, 1));
    painter.setBrush(Qt::NoBrush);
    painter.drawRoundedRect(QRectF(b.x + 0.5, b.y + 0.5, b.width - 1, b.height - 1), 4, 4);
    const double w = b.width / n;
    for (int i = 0; i < n; ++i) {
        const Rect seg{b.x + i * w, b.y, w, b.height};
        if (i == selected_) painter.fillRect(QRectF(seg.x, seg.y, seg.width, seg.height), tint);
        if (i > 0) painter.fillRect(QRectF(seg.x, seg.y, 1, seg.height), tint);
        const Font f = Font::systemFont(13);
        f.drawText(painter, titles_[i], {seg.x, seg.midY() - f.lineHeight() / 2, seg.width, f.lineHeight()},
                   TextAlignment::Center, LineBreakMode::TruncatingTail, 1,
                   i == selected_ ? Color::white() : tintColor());
    }
}

}  // namespace pf
