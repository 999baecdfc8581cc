#pragma once
// DatePicker: picks a date (or time) within an optional minimum and maximum, on wheels drawn by
// the platform: year, month and day in date mode; hour and minute in time mode; the day, hour and
// minute otherwise. A vertical drag on a wheel turns it by the rows it was dragged; a tap on a row
// above or below the selection band turns that row into it. Months and days wrap round within
// their year and month, as the phone's wheels do. A date beyond the limits goes back to the
// nearest limit, and every change sends "value changed". Main thread only.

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

    // The wheels of the mode, left to right, and where a row lies: the row `offset` rows below
    // the selection band (above it when negative) of wheel `wheel`, in the picker's bounds.
    int numberOfWheels() const;
    Rect rectForRow(int wheel, int offset) const;
    // The text a wheel shows `offset` rows from the selection.
    QString textForRow(int wheel, int offset) const;
    static constexpr double rowHeight = 32.0;

    bool beginTracking(const Touch& touch) override;
    bool continueTracking(const Touch& touch) override;
    void endTracking(const Touch& touch) override;
    void cancelTracking() override;
    void draw(QPainter& painter, const Rect& rect) const override;

private:
    enum class Wheel { Year, Month, Day, Days, Hour, Minute };
    std::vector<Wheel> wheels() const;
    std::vector<double> wheelWidths() const;
    int wheelAt(double x) const;
    // The date with one wheel turned by `rows`.
    QDateTime turned(Wheel wheel, int rows) const;
    QDateTime clamp(const QDateTime& date) const;

    DatePickerMode mode_ = DatePickerMode::DateAndTime;
    QDateTime date_;
    QDateTime min_, max_;
    int trackedWheel_ = -1;
    Point trackStart_;
    double dragRows_ = 0;  // how far the tracked wheel is turned while the finger is down
};

}  // namespace pf
