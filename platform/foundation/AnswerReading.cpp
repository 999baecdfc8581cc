/*
 * Each reader checks the Value's kind first and answers empty or no value for a kind it does not
 * take, so none of them throws on a wrong kind.
 */
#include "platform/foundation/AnswerReading.h"

#include <climits>
#include <cmath>

namespace pf::answer {

QString outsideText(const char* utf8, qsizetype bytes) {
    QString text = QString::fromUtf8(utf8, bytes);
    text.remove(QChar(u'\0'));
    return text;
}

QString text(const Value& v) { return v.isString() ? v.toString() : QString(); }

QString identifier(const Value& v) {
    if (v.isString()) return v.toString();
    if (v.isInt()) return QString::number(v.toInt());
    return {};
}

std::optional<double> number(const Value& v) {
    double d = 0;
    if (v.isInt() || v.isDouble()) {
        d = v.toDouble();
    } else if (v.isString()) {
        bool ok = false;
        // Surrounding spaces are trimmed, so " 42 " reads as 42.
        d = v.toString().trimmed().toDouble(&ok);
        if (!ok) return std::nullopt;
    } else {
        return std::nullopt;
    }
    if (!std::isfinite(d)) return std::nullopt;
    return d;
}

std::optional<int> whole(const Value& v) {
    const std::optional<double> d = number(v);
    if (!d) return std::nullopt;
    if (*d >= static_cast<double>(INT_MAX)) return INT_MAX;
    if (*d <= static_cast<double>(INT_MIN)) return INT_MIN;
    // Values past the int range clamp (3e9 gives INT_MAX); others round half away from zero, so
    // 2.5 gives 3.
    return static_cast<int>(std::lround(*d));
}

}  // namespace pf::answer
