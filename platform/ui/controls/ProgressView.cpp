/*
 * Stores a progress fraction and paints it as a filled bar over a full-width track.
 */
#include "platform/ui/controls/ProgressView.h"

#include <QPainter>

#include <algorithm>
#include <cmath>

namespace pf {

ProgressView::ProgressView(ProgressViewStyle) : View(Rect{0, 0, 150, 2}) { setOpaque(false); }

ProgressView::ProgressView(const Rect& frame) : View(frame) { setOpaque(false); }

void ProgressView::setProgress(double progress, bool) {
    // Non-finite input such as NaN is dropped. Other values are clamped to 0..1, e.g. 1.4 becomes
    // 1, and an unchanged value skips the redraw. The animated flag is ignored.
    if (!std::isfinite(progress)) return;
    progress = std::clamp(progress, 0.0, 1.0);
    if (progress == progress_) return;
    progress_ = progress;
    setNeedsDisplay();
}

void ProgressView::draw(QPainter& painter, const Rect&) const {
    const Rect b = bounds();
    painter.fillRect(QRectF(b.x, b.y, b.width, b.height), trackTint_.toQColor());
    // A clear progress tint means the view's tint colour fills the bar.
    painter.fillRect(QRectF(b.x, b.y, b.width * progress_, b.height),
                     (progressTint_.isClear() ? tintColor() : progressTint_).toQColor());
}

}  // namespace pf
