/*
 * Draws the ordinary button first, then a one-point, half-white line on top of it.
 */
#include "src/widgets/BottomLineButton.h"

#include <QPainter>
#include <QPen>

void BottomLineButton::draw(QPainter& painter, const pf::Rect& rect) const {
    pf::Button::draw(painter, rect);
    const pf::Size s = frame().size();
    painter.save();
    QPen pen(pf::Color::white(0.5, 1.0).toQColor());
    pen.setWidthF(1.0);
    painter.setPen(pen);
    // The line runs at y equal to the frame's height, which is the bottom edge in the button's own
    // coordinates.
    painter.drawLine(QPointF(0, s.height), QPointF(s.width, s.height));
    painter.restore();
}
