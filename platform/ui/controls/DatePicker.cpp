#include "platform/ui/controls/DatePicker.h"

#include "platform/ui/Font.h"

#include <QPainter>

#include <cmath>

namespace pf {

namespace {

// A remainder that stays within [0, n) for negative turns too.
int wrap(int value, int n) { return ((value % n) + n) % n; }

constexpr double kTapSlop = 10.0;

}  // namespace

DatePicker::DatePicker() : DatePicker(Rect{0, 0, 320, 216}) {}

DatePicker::DatePicker(const Rect& frame) : Control(frame), date_(QDateTime::currentDateTime()) {
    setBackgroundColor(Color::white());
    setClipsToBounds(true);
}

void DatePicker::setDatePickerMode(DatePickerMode mode) {
    mode_ = mode;
    date_ = clamp(date_);
    setNeedsDisplay();
}

QDateTime DatePicker::clamp(const QDateTime& d) const {
    // In date mode only the day counts: today is within a limit of now.
    const bool byDay = mode_ == DatePickerMode::Date;
    auto before = [byDay](const QDateTime& a, const QDateTime& b) { return byDay ? a.date() < b.date() : a < b; };
    if (min_.isValid() && before(d, min_)) return min_;
    if (max_.isValid() && before(max_, d)) return max_;
    return d;
}

void DatePicker::setDate(const QDateTime& date, bool) {
    date_ = clamp(date);
    setNeedsDisplay();
}

void DatePicker::setMinimumDate(const QDateTime& date) {
    min_ = date;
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

// ---- wheels ---------------------------------------------------------------------------------

std::vector<DatePicker::Wheel> DatePicker::wheels() const {
    switch (mode_) {
        case DatePickerMode::Date: return {Wheel::Year, Wheel::Month, Wheel::Day};
        case DatePickerMode::Time:
        case DatePickerMode::CountDownTimer: return {Wheel::Hour, Wheel::Minute};
        default: return {Wheel::Days, Wheel::Hour, Wheel::Minute};
    }
}

std::vector<double> DatePicker::wheelWidths() const {
    const double w = bounds().width;
    switch (mode_) {
        case DatePickerMode::Date: return {w * 0.4, w * 0.3, w * 0.3};
        case DatePickerMode::Time:
        case DatePickerMode::CountDownTimer: return {w * 0.5, w * 0.5};
        default: return {w * 0.5, w * 0.25, w * 0.25};
    }
}

int DatePicker::numberOfWheels() const { return static_cast<int>(wheels().size()); }

int DatePicker::wheelAt(double x) const {
    const std::vector<double> widths = wheelWidths();
    double left = bounds().x;
    for (size_t i = 0; i < widths.size(); ++i) {
        left += widths[i];
        if (x < left) return static_cast<int>(i);
    }
    return static_cast<int>(widths.size()) - 1;
}

Rect DatePicker::rectForRow(int wheel, int offset) const {
    const std::vector<double> widths = wheelWidths();
    if (wheel < 0 || wheel >= static_cast<int>(widths.size())) return {};
    const Rect b = bounds();
    double x = b.x;
    for (int i = 0; i < wheel; ++i) x += widths[static_cast<size_t>(i)];
    return {x, b.midY() - rowHeight / 2 + offset * rowHeight, widths[static_cast<size_t>(wheel)], rowHeight};
}

QDateTime DatePicker::turned(Wheel wheel, int rows) const {
    const QDate d = date_.date();
    const QTime t = date_.time();
    // The picker's date with another day or time of day, in its own time spec.
    auto at = [this](const QDate& day, const QTime& time) {
        QDateTime out = date_;
        out.setDate(day);
        out.setTime(time);
        return out;
    };
    switch (wheel) {
        case Wheel::Year: return date_.addYears(rows);
        case Wheel::Month: {
            const int month = wrap(d.month() - 1 + rows, 12) + 1;
            const int days = QDate(d.year(), month, 1).daysInMonth();
            return at(QDate(d.year(), month, std::min(d.day(), days)), t);
        }
        case Wheel::Day: {
            const int day = wrap(d.day() - 1 + rows, d.daysInMonth()) + 1;
            return at(QDate(d.year(), d.month(), day), t);
        }
        case Wheel::Days: return date_.addDays(rows);
        case Wheel::Hour: return at(d, QTime(wrap(t.hour() + rows, 24), t.minute(), t.second()));
        case Wheel::Minute: return at(d, QTime(t.hour(), wrap(t.minute() + rows, 60), t.second()));
    }
    return date_;
}

QString DatePicker::textForRow(int wheel, int offset) const {
    const std::vector<Wheel> all = wheels();
    if (wheel < 0 || wheel >= static_cast<int>(all.size())) return {};
    const Wheel kind = all[static_cast<size_t>(wheel)];
    const QDateTime d = turned(kind, offset);
    switch (kind) {
        case Wheel::Year: return QStringLiteral("%1年").arg(d.date().year());
        case Wheel::Month: return QStringLiteral("%1月").arg(d.date().month());
        case Wheel::Day: return QStringLiteral("%1日").arg(d.date().day());
        case Wheel::Days: return QStringLiteral("%1月%2日").arg(d.date().month()).arg(d.date().day());
        case Wheel::Hour: return QStringLiteral("%1").arg(d.time().hour(), 2, 10, QLatin1Char('0'));
        case Wheel::Minute: return QStringLiteral("%1").arg(d.time().minute(), 2, 10, QLatin1Char('0'));
    }
    return {};
}

// ---- touches --------------------------------------------------------------------------------

bool DatePicker::beginTracking(const Touch& touch) {
    const Point at = touch.locationInView(this);
    trackedWheel_ = wheelAt(at.x);
    trackStart_ = at;
    dragRows_ = 0;
    return true;
}

bool DatePicker::continueTracking(const Touch& touch) {
    if (trackedWheel_ < 0) return false;
    const double dy = touch.locationInView(this).y - trackStart_.y;
    dragRows_ = std::fabs(dy) < kTapSlop ? 0 : -dy / rowHeight;
    setNeedsDisplay();
    return true;
}

void DatePicker::endTracking(const Touch& touch) {
    if (trackedWheel_ < 0) return;
    const int wheel = trackedWheel_;
    trackedWheel_ = -1;
    dragRows_ = 0;
    setNeedsDisplay();
    const Point at = touch.locationInView(this);
    const double dx = at.x - trackStart_.x, dy = at.y - trackStart_.y;
    // A tap brings the tapped row into the band; a drag turns the wheel by the rows it moved.
    const int rows = std::hypot(dx, dy) <= kTapSlop ? static_cast<int>(std::lround((at.y - bounds().midY()) / rowHeight))
                                                    : static_cast<int>(std::lround(-dy / rowHeight));
    if (rows == 0) return;
    const QDateTime next = clamp(turned(wheels()[static_cast<size_t>(wheel)], rows));
    if (next == date_) return;
    date_ = next;
    sendActionsForControlEvents(ControlEventValueChanged);
}

void DatePicker::cancelTracking() {
    trackedWheel_ = -1;
    dragRows_ = 0;
    setNeedsDisplay();
}

// ---- drawing --------------------------------------------------------------------------------

void DatePicker::draw(QPainter& painter, const Rect&) const {
    const Rect b = bounds();
    const QColor line(200, 199, 204);
    painter.fillRect(QRectF(b.x, b.midY() - rowHeight / 2, b.width, 0.5), line);
    painter.fillRect(QRectF(b.x, b.midY() + rowHeight / 2, b.width, 0.5), line);
    const Font font = Font::systemFont(20);
    const int reach = static_cast<int>(std::ceil(b.height / 2 / rowHeight)) + 1;
    const std::vector<Wheel> all = wheels();
    for (int w = 0; w < static_cast<int>(all.size()); ++w) {
        const double turn = w == trackedWheel_ ? dragRows_ : 0;
        const int whole = static_cast<int>(std::lround(turn));
        for (int offset = -reach; offset <= reach; ++offset) {
            const int row = offset + whole;
            Rect r = rectForRow(w, offset);
            r.y -= (turn - whole) * rowHeight;
            const bool selected = offset == 0 && turn == 0;
            const QDateTime value = turned(all[static_cast<size_t>(w)], row);
            const bool allowed = clamp(value) == value;
            Color color = selected ? Color::black() : Color::white(0.55);
            if (!allowed) color = Color::white(0.82);
            font.drawText(painter, textForRow(w, row), {r.x, r.midY() - font.lineHeight() / 2, r.width, font.lineHeight()},
                          TextAlignment::Center, LineBreakMode::Clip, 1, color);
        }
    }
}

}  // namespace pf
