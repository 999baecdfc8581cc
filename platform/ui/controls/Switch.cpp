/*
 * A switch fixed at 51 by 31 points. A touch that ends inside it flips the state and sends "value
 * changed". Drawing paints a pill, tinted when on and outlined in grey when off, with a white knob
 * at its right end when on and at its left end when off.
 */
#include "platform/ui/controls/Switch.h"

#include <QPainter>

namespace pf {

Switch::Switch() : Switch(Rect{0, 0, 51, 31}) {}

Switch::Switch(const Rect& frame) : Control({frame.x, frame.y, 51, 31}) { setOpaque(false); }

void Switch::setOn(bool on, bool) {
    on_ = on;
    setNeedsDisplay();
}

void Switch::endTracking(const Touch& touch) {
    // A touch let go outside the switch changes nothing and sends nothing.
    if (!pointInside(touch.locationInView(this))) return;
    setOn(!on_);
    sendActionsForControlEvents(ControlEventValueChanged);
}

void Switch::draw(QPainter& painter, const Rect&) const {
    const Rect b = bounds();
    painter.setPen(on_ ? Qt::NoPen : QPen(QColor(229, 229, 229), 1.5));
    painter.setBrush(on_ ? onTint_.toQColor() : QColor(Qt::white));
    painter.drawRoundedRect(QRectF(b.x, b.y, b.width, b.height), b.height / 2, b.height / 2);
    const double knob = b.height - 2;
    painter.setPen(QPen(QColor(0, 0, 0, 40), 0.5));
    painter.setBrush(Qt::white);
    painter.drawEllipse(QRectF(on_ ? b.maxX() - knob - 1 : b.x + 1, b.y + 1, knob, knob));
}

}  // namespace pf
