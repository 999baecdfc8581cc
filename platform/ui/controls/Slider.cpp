/*
 * Holds a value within a minimum and maximum, maps it to a thumb position along the bounds, and
 * updates it from touch tracking. beginTracking records where on the thumb the finger landed, or
 * jumps the thumb to the finger. Continue and end tracking convert the finger's x to a value
 * through track, and cancel resets the grab offset. Continuous sliders send value changed on each
 * change while dragging; others send it once when tracking ends.
 */
#include "platform/ui/controls/Slider.h"

#include <QPainter>

#include <algorithm>
#include <cmath>

namespace pf {

Slider::Slider() { setOpaque(false); }

Slider::Slider(const Rect& frame) : Control(frame) { setOpaque(false); }

void Slider::setValue(double value, bool) {
    if (!std::isfinite(value)) return;
    // The upper bound is at least min_, so a reversed range pins the value to min_ instead of
    // handing std::clamp a low bound above the high one. Non-finite values are dropped.
    value = std::clamp(value, min_, std::max(min_, max_));
    if (value == value_) return;
    value_ = value;
    setNeedsDisplay();
}

void Slider::setMinimumValue(double v) {
    min_ = v;
    // Re-clamps the current value into the new range.
    setValue(value_);
    setNeedsDisplay();  // the thumb's place changes with the range
}

void Slider::setMaximumValue(double v) {
    max_ = v;
    setValue(value_);
    setNeedsDisplay();
}

void Slider::setThumbImage(std::shared_ptr<Image> image, unsigned) {
    thumb_ = std::move(image);
    setNeedsDisplay();
}

namespace {
// The thumb drawn when no image is set: a white disc of this diameter.
constexpr double kPlainThumb = 24;
}  // namespace

Size Slider::thumbSize() const {
    if (thumb_) return thumb_->size();
    return {kPlainThumb, kPlainThumb};
}

Rect Slider::thumbRectFor(double value) const {
    const Rect b = bounds();
    const Size s = thumbSize();
    // Fraction of the range: min 0, max 10 and value 2.5 give 0.25. With width 224 and a 24-wide
    // thumb the travel is 200, so the thumb's left edge sits at 50. An empty or reversed range
    // puts the thumb at the left.
    const double f = max_ > min_ ? std::clamp((value - min_) / (max_ - min_), 0.0, 1.0) : 0.0;
    const double travel = std::max(0.0, b.width - s.width);
    return {b.x + travel * f, b.midY() - s.height / 2, s.width, s.height};
}

Rect Slider::thumbRect() const { return thumbRectFor(value_); }

// The thumb can overhang the bounds (e.g. when it is taller), so touches on it still count.
bool Slider::pointInside(Point point) const {
    return Control::pointInside(point) || thumbRect().contains(point);
}

void Slider::track(const Touch& touch) {
    const Rect b = bounds();
    const double half = thumbSize().width / 2;
    const double travel = b.width - 2 * half;
    // A thumb as wide as the bounds leaves no travel; tracking then changes nothing.
    if (travel <= 0) return;
    // Subtracting the grab offset keeps the finger at the same spot on the thumb instead of
    // snapping the thumb's centre under it.
    const double centre = touch.locationInView(this).x - grabOffset_;
    // Maps the thumb centre from [x+half, x+width-half] to 0..1. With width 224 and half 12, a
    // centre at 112 gives (112-12)/200 = 0.5.
    const double f = std::clamp((centre - b.x - half) / travel, 0.0, 1.0);
    const double before = value_;
    setValue(min_ + f * (max_ - min_));
    if (continuous_ && value_ != before) sendActionsForControlEvents(ControlEventValueChanged);
}

bool Slider::beginTracking(const Touch& touch) {
    // On the thumb the finger takes it where it is; elsewhere the thumb comes to the finger.
    const Point at = touch.locationInView(this);
    const Rect t = thumbRect();
    const bool onThumb = t.contains(at);
    grabOffset_ = onThumb ? at.x - t.midX() : 0;
    if (!onThumb) track(touch);
    return true;
}

bool Slider::continueTracking(const Touch& touch) {
    track(touch);
    return true;
}

void Slider::endTracking(const Touch& touch) {
    track(touch);
    grabOffset_ = 0;
    // Non-continuous sliders send once per release, even when the value is unchanged.
    if (!continuous_) sendActionsForControlEvents(ControlEventValueChanged);
}

void Slider::cancelTracking() { grabOffset_ = 0; }

void Slider::draw(QPainter& painter, const Rect&) const {
    const Rect b = bounds();
    const Rect t = thumbRect();
    const double x = t.midX();
    const double y = b.midY() - 1;
    // The track left of the thumb centre uses the minimum track colour, or the tint when that is
    // clear; the rest uses the maximum track colour.
    painter.fillRect(QRectF(b.x, y, x - b.x, 2), (minTrack_.isClear() ? tintColor() : minTrack_).toQColor());
    painter.fillRect(QRectF(x, y, b.maxX() - x, 2), maxTrack_.toQColor());
    if (thumb_) {
        thumb_->draw(painter, t);
    } else {
        painter.setPen(QPen(QColor(0, 0, 0, 40), 0.5));
        painter.setBrush(Qt::white);
        painter.drawEllipse(QPointF(x, t.midY()), t.width / 2, t.height / 2);
    }
}

}  // namespace pf
