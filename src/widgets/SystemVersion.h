#pragma once
// The device's system version read as a number, as far as it reads as one ("7.0.3" gives 7.0,
// text that does not start with a number gives 0).

#include "platform/ui/Device.h"

#include <QRegularExpression>

inline double systemVersionNumber() {
    static const QRegularExpression leading(QStringLiteral("^\\s*\\d+(\\.\\d+)?"));
    const QRegularExpressionMatch m = leading.match(pf::Device::current().systemVersion());
    return m.hasMatch() ? m.captured(0).trimmed().toDouble() : 0.0;
}
