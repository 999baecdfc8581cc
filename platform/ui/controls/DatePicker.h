#pragma once
// DatePicker: picks a date (or time) within an optional minimum and maximum; a pick sends "value
// changed". Headless, a pick is made with `pickDate` (the shell and tests).

#include "platform/ui/controls/Control.h"

#include <QDateTime>

namespace pf {

enum class DatePickerMode { Time, Date, DateAndTime, CountDownTimer };

class DatePicker : public Control {
public:
    DatePicker();
    explicit DatePicker(const Rect& frame);

    DatePickerMode datePickerMode() const { return mode_; }
    void setDatePickerMode(DatePickerMode mode);
    QDateTime date() const { return date_; }
    void setDate(const QDateTime& date, bool animated = false);
    QDateTime minimumDate() const { return min_; }
    void setMinimumDate(const QDateTime& date);
    QDateTime maximumDate() const { return max_; }
    void setMaximumDate(const QDateTime& date);

    // What turning the wheels to `date` does: the date (kept within the limits) and "value changed".
    void pickDate(const QDateTime& date);

    void draw(QPainter& painter, const Rect& rect) const override;

private:
    QDateTime clamp(const QDateTime& date) const;
    DatePickerMode mode_ = DatePickerMode::DateAndTime;
    QDateTime date_;
    QDateTime min_, max_;
};

}  // namespace pf
