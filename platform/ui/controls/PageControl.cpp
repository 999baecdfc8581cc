/*
 * Draws a centred row of dots and moves the current page by one on a tap. Both setters clamp, so
 * the current page stays between 0 and count-1, or 0 when there are no pages.
 */
#include "platform/ui/controls/PageControl.h"

#include <QPainter>

#include <algorithm>

namespace pf {

namespace {
// Dot diameter and spacing. n dots take n*7 + (n-1)*9, e.g. 3 dots take 39.
constexpr double dot = 7, gap = 9;
}

PageControl::PageControl() { setOpaque(false); }

PageControl::PageControl(const Rect& frame) : Control(frame) { setOpaque(false); }

void PageControl::setNumberOfPages(int pages) {
    pages_ = std::max(0, pages);
    current_ = std::clamp(current_, 0, std::max(0, pages_ - 1));
    setNeedsDisplay();
}

void PageControl::setCurrentPage(int page) {
    page = std::clamp(page, 0, std::max(0, pages_ - 1));
    if (page == current_) return;
    current_ = page;
    setNeedsDisplay();
}

Size PageControl::sizeForNumberOfPages(int pages) const {
    return {pages > 0 ? pages * dot + (pages - 1) * gap : 0, 37};
}

void PageControl::endTracking(const Touch& touch) {
    const Point p = touch.locationInView(this);
    // Taps outside the bounds, or with fewer than two pages, do nothing.
    if (!pointInside(p) || pages_ < 2) return;
    const double center = bounds().midX();
    const int before = current_;
    // The side is judged against the control's middle, not the lit dot. At the first or last page
    // the clamp leaves the page unchanged, so no action is sent.
    if (p.x < center) setCurrentPage(current_ - 1);
    else setCurrentPage(current_ + 1);
    if (current_ != before) sendActionsForControlEvents(ControlEventValueChanged);
}

void PageControl::draw(QPainter& painter, const Rect&) const {
    if (pages_ == 0 || (pages_ == 1 && hidesForSinglePage_)) return;
    const Rect b = bounds();
    const double total = sizeForNumberOfPages(pages_).width;
    double x = b.midX() - total / 2;
    painter.setPen(Qt::NoPen);
    for (int i = 0; i < pages_; ++i) {
        painter.setBrush((i == current_ ? currentColor_ : dotColor_).toQColor());
        painter.drawEllipse(QRectF(x, b.midY() - dot / 2, dot, dot));
        x += dot + gap;
    }
}

}  // namespace pf
