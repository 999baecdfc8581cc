/*
 * Implements the date picker's stored date, its optional limits and its drawing. Every date or
 * limit setter runs clamp and requests a redraw, so the date stays within whichever limits are
 * set. pickDate is the path that sets the date and then sends value changed; setDate alone sends
 * nothing. Drawing shows the date as text between two separator lines, formatted by mode.
 */
#include "platform/ui/controls/DatePicker.h"

#include "platform/ui/Font.h"

#include <QPainter>

namespace pf {

DatePicker::DatePicker() : DatePicker(Rect{0, 0, 320, 216}) {}

DatePicker::DatePicker(const Rect& frame) : Control(frame), date_(QDateTime::currentDateTime()) {
    setBackgroundColor(Color::white());
}

void DatePicker::setDatePickerMode(DatePickerMode mode) {
    mode_ = mode;
    setNeedsDisplay();
}

// An invalid (unset) limit is ignored. The minimum is checked first, so if the limits cross, a
// date below the minimum gets the minimum and one above the maximum gets the maximum.
QDateTime DatePicker::clamp(const QDateTime& d) const {
    if (min_.isValid() && d < min_) return min_;
    if (max_.isValid() && d > max_) return max_;
    return d;
}

// The animated flag is ignored; the change is immediate.
void DatePicker::setDate(const QDateTime& date, bool) {
    date_ = clamp(date);
    setNeedsDisplay();
}

void DatePicker::setMinimumDate(const QDateTime& date) {
    min_ = date;
    // Re-clamps the current date so it never sits outside a newly set limit.
    date_ = clamp(date_);
    setNeedsDisplay();
}

void DatePicker::setMaximumDate(const QDateTime& date) {
    max_ = date;
    date_ = clamp(date_);
    setNeedsDisplay();
}

void DatePicker::pickDate(const QDateTime& date) {
    setDate(date);
    sendActionsForControlEvents(ControlEventValueChanged);
}

void DatePicker::draw(QPainter& painter, const Rect&) const {
    const Rect b = bounds();
    QString text;
    switch (mode_) {
        case DatePickerMode::Date: text = date_.toString(QStringLiteral("yyyy-MM-dd")); break;
        case DatePickerMode::Time: text = date_.toString(QStringLiteral("HH:mm")); break;
        // Any other mode, CountDownTimer included, shows both date and time.
        default: text = date_.toString(QStringLiteral("yyyy-MM-dd HH:mm")); break;
    }
    // Band height 34: two half-point lines at midY ± 17 frame the selection.
    const double h = 34;
    painter.fillRect(QRectF(b.x, b.midY() - h / 2, b.width, 0.5), QColor(200, 199, 204));
    painter.fillRect(QRectF(b.x, b.midY() + h / 2, b.width, 0.5), QColor(200, 199, 204));
    const Font font = Font::systemFont(21);
    font.drawText(painter, text, {b.x, b.midY() - font.lineHeight() / 2, b.width, font.lineHeight()},
                  TextAlignment::Center, LineBreakMode::Clip, 1, Color::black());
}

}  // namespace pf
