/*
 * Draws a twelve-stroke busy indicator and keeps its hidden flag in step with whether it is
 * animating. The style picks the default size and the default colour, and an explicit non-clear
 * colour overrides that colour. startAnimating always shows the view, while stopAnimating hides it
 * only when hidesWhenStopped is on.
 */
#include "platform/ui/controls/ActivityIndicatorView.h"

#include <QPainter>

#include <cmath>

namespace pf {

// Sizes itself from the style through sizeThatFits, so a WhiteLarge indicator starts at 37 by 37
// and the others at 20 by 20; it starts hidden because it is not animating.
ActivityIndicatorView::ActivityIndicatorView(ActivityIndicatorViewStyle style) : style_(style) {
    setOpaque(false);
    setUserInteractionEnabled(false);
    const Size s = sizeThatFits({});
    setFrame({0, 0, s.width, s.height});
    setHidden(true);
}

// Keeps the given frame instead of the style's size, with the style set to White.
ActivityIndicatorView::ActivityIndicatorView(const Rect& frame) : View(frame), style_(ActivityIndicatorViewStyle::White) {
    setOpaque(false);
    setUserInteractionEnabled(false);
    setHidden(true);
}

void ActivityIndicatorView::setStyle(ActivityIndicatorViewStyle style) {
    style_ = style;
    setNeedsDisplay();
}

// A clear colour means none was chosen, so the style decides: half grey for Gray, white otherwise.
Color ActivityIndicatorView::color() const {
    if (!color_.isClear()) return color_;
    return style_ == ActivityIndicatorViewStyle::Gray ? Color::white(0.5) : Color::white();
}

// While animating, the view stays shown and the setting only matters at the next stop.
void ActivityIndicatorView::setHidesWhenStopped(bool on) {
    hidesWhenStopped_ = on;
    if (!animating_) setHidden(on);
}

void ActivityIndicatorView::startAnimating() {
    animating_ = true;
    setHidden(false);
}

void ActivityIndicatorView::stopAnimating() {
    animating_ = false;
    if (hidesWhenStopped_) setHidden(true);
}

Size ActivityIndicatorView::sizeThatFits(Size) const {
    return style_ == ActivityIndicatorViewStyle::WhiteLarge ? Size{37, 37} : Size{20, 20};
}

void ActivityIndicatorView::draw(QPainter& painter, const Rect&) const {
    const Rect b = bounds();
    const double r = std::min(b.width, b.height) / 2;
    // Empty bounds leave nothing to draw.
    if (r <= 0) return;
    QColor c = color().toQColor();
    painter.save();
    painter.translate(b.midX(), b.midY());
    // Twelve strokes 30 degrees apart, each from half to 0.95 of the radius and 0.18 of it wide;
    // alpha rises from 0.25 to 1.0 at i = 11, e.g. i = 5 gives about 0.59.
    for (int i = 0; i < 12; ++i) {
        c.setAlphaF(static_cast<float>(0.25 + 0.75 * i / 11.0));
        painter.setPen(QPen(c, r * 0.18, Qt::SolidLine, Qt::RoundCap));
        painter.drawLine(QPointF(0, -r * 0.5), QPointF(0, -r * 0.95));
        painter.rotate(30);
    }
    painter.restore();
}

}  // namespace pf
