/*
 * Draws the callout background as a single outline: a rounded body united with a triangular
 * pointer at the bottom centre, so one border runs around both shapes. It also supplies the green
 * button style that both callouts share.
 */
#include "src/nearby/CalloutBubble.h"

#include "platform/ui/Font.h"

#include <QPainter>
#include <QPainterPath>

CalloutBubble::CalloutBubble(const pf::Rect& frame) : pf::View(frame) {
    setBackgroundColor(pf::Color::clear());
    setOpaque(false);
}

void CalloutBubble::draw(QPainter& p, const pf::Rect&) const {
    const pf::Rect b = bounds();
    // With the 105-point callout height and a 10-point pointer, the body is 95 points tall and the
    // pointer fills the last 10.
    const double bodyH = b.height - pointerPoints;
    QPainterPath path;
    // The half-point inset keeps the 1-point pen inside the bounds.
    path.addRoundedRect(QRectF(b.x + 0.5, b.y + 0.5, b.width - 1, bodyH - 1), 8, 8);
    QPainterPath pointer;
    // The pointer starts 1 point above the body's bottom so the two shapes overlap before the
    // union; it is 20 points wide with its tip at the bottom edge.
    pointer.moveTo(b.midX() - pointerPoints, bodyH - 1);
    pointer.lineTo(b.midX(), b.height - 0.5);
    pointer.lineTo(b.midX() + pointerPoints, bodyH - 1);
    pointer.closeSubpath();
    path = path.united(pointer);
    p.save();
    p.setRenderHint(QPainter::Antialiasing, true);
    p.setPen(QPen(QColor(160, 160, 160), 1));
    p.setBrush(QColor(255, 255, 255, 250));
    p.drawPath(path);
    p.restore();
}

std::shared_ptr<pf::Button> CalloutBubble::makeButton(const pf::Rect& frame, const QString& title) {
    auto button = pf::Button::create();
    button->setFrame(frame);
    button->setTitle(title);
    button->setTitleColor(pf::Color::white());
    button->titleLabel()->setFont(pf::Font::systemFont(13));
    button->setBackgroundColor(pf::Color::rgb(89, 167, 58));
    button->layer().cornerRadius = 4;
    return button;
}
