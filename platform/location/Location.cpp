/*
 * Checks and parses coordinates. coordinateFromText splits on runs of blanks and commas, so "31.2,
 * 121.5" and "31.2 121.5" both give two parts, and "1,2,3" gives three and is refused. Both parts
 * must parse and pass isValidCoordinate.
 */
#include "platform/location/Location.h"

#include <QRegularExpression>
#include <QStringList>

#include <cmath>

namespace pf {

bool isValidCoordinate(LocationCoordinate2D c) {
    return std::isfinite(c.latitude) && std::isfinite(c.longitude) && std::abs(c.latitude) <= 90 &&
           std::abs(c.longitude) <= 180;
}

std::optional<LocationCoordinate2D> coordinateFromText(const QString& text) {
    static const QRegularExpression separator(QStringLiteral("[\\s,]+"));
    const QStringList parts = text.split(separator, Qt::SkipEmptyParts);
    if (parts.size() != 2) return std::nullopt;
    bool latOk = false, lngOk = false;
    const LocationCoordinate2D c{parts[0].toDouble(&latOk), parts[1].toDouble(&lngOk)};
    if (!latOk || !lngOk || !isValidCoordinate(c)) return std::nullopt;
    return c;
}

}  // namespace pf
