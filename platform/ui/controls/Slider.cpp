#include "platform/ui/controls/Slider.h"

#include <QPainter>

#include <algorithm>
#include <cmath>

namespace pf {

Slider::Slider() { setOpaque(false); }

Slider::Slider(const Rect& frame) : Control(frame) { setOpaque(false); }

void Slider::setValue(double value, bool) {
    if (!std::isfinite(value)) return;
    value = std::clamp(value, min_, std::max(min_, max_));
    if (value == value_) return;
    value_ = value;
    setNeedsDisplay();
}

void Slider::setMinimumValue(double v) {
    min_ = v;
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

void Slider::track(const Touch& touch) {
    const Rect b = bounds();
    if (b.width <= 0) return;
    const double f = std::clamp(touch.locationInView(this).x / b.width, 0.0, 1.0);
    const double before = value_;
    setValue(min_ + f * (max_ - min_));
    if (continuous_ && value_ != before) sendActionsForControlEvents(ControlEventValueChanged);
}

bool Slider::beginTracking(const Touch& touch) {
    track(touch);
    return true;
}

bool Slider::continueTracking(const Touch& touch) {
    track(touch);
    return true;
}

void Slider::endTracking(const Touch& touch) {
    track(touch);
    if (!continuous_) sendActionsForControlEvents(ControlEventValueChanged);
}

void Slider::draw(QPainter& painter, const Rect&) const {
    const Rect b = bounds();
    const double f = max_ > min_ ? (value_ - min_) / (max_ - min_) : 0;
    const double y = b.midY() - 1;
    painter.fillRect(QRectF(b.x, y, b.width * f, 2), (minTrack_.isClear() ? tintColor() : minTrack_).toQColor());
    painter.fillRect(QRectF(b.x + b.width * f, y, b.width * (1 - f), 2), maxTrack_.toQColor());
    const double x = b.x + b.width * f;
    if (thumb_) {
        const Size s = thumb_->size();
        thumb_->draw(painter, {x - s.width / 2, b.midY() - s.height / 2, s.width, s.height});
    } else {
        painter.setPen(QPen(QColor(0, 0, 0, 40), 0.5));
        painter.setBrush(Qt::white);
        painter.drawEllipse(QPointF(x, b.midY()), 12, 12);
    }
}

}  // namespace pf
