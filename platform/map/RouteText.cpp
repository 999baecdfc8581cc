/*
 * Turns headings, distances and the fields of an OSRM manoeuvre or an OpenTripPlanner leg into
 * short Chinese phrases. The two instruction builders use the compass and distance words, and
 * nothing here keeps state.
 */
#include "platform/map/RouteText.h"

#include <cmath>

namespace pf::routetext {

int twelfths(double bearing) {
    // Brings any bearing into [0, 360) before rounding to the nearest 30°: -45 becomes 315, then
    // 10.5, rounded away from zero to 11; 355 rounds to 12, and the modulo makes that 0.
    const long n = std::lround(std::fmod(std::fmod(bearing, 360.0) + 360.0, 360.0) / 30.0);
    return static_cast<int>(n % 12);
}

QString compassWord(double bearing) {
    static const char* words[] = {"北", "东北", "东", "东南", "南", "西南", "西", "西北"};
    // Works like twelfths in eighths, with the words running clockwise from north: 350 gives 7.78,
    // rounded to 8, so 0, north.
    const long n = std::lround(std::fmod(std::fmod(bearing, 360.0) + 360.0, 360.0) / 45.0) % 8;
    return QString::fromUtf8(words[n]);
}

QString distanceText(int metres) {
    // The test uses the value rounded to ten metres, with negatives as 0: 84 gives 80米, and 995
    // rounds to 1000 and so reads 1.0公里.
    const long tens = std::max(0L, std::lround(metres / 10.0) * 10);
    if (tens < 1000) return QStringLiteral("%1米").arg(tens);
    return QStringLiteral("%1公里").arg(metres / 1000.0, 0, 'f', 1);
}

namespace {

QString turnWord(const QString& modifier) {
    if (modifier == QLatin1String("uturn")) return QStringLiteral("掉头");
    if (modifier == QLatin1String("sharp right")) return QStringLiteral("向右急转");
    if (modifier == QLatin1String("right")) return QStringLiteral("右转");
    if (modifier == QLatin1String("slight right")) return QStringLiteral("向右前方行驶");
    if (modifier == QLatin1String("slight left")) return QStringLiteral("向左前方行驶");
    if (modifier == QLatin1String("left")) return QStringLiteral("左转");
    if (modifier == QLatin1String("sharp left")) return QStringLiteral("向左急转");
    // Any other modifier, "straight" or empty among them, reads as going straight on.
    return QStringLiteral("直行");
}

QString roadName(const QString& road) { return road.isEmpty() ? QStringLiteral("无名道路") : road; }

}  // namespace

QString maneuverInstruction(const QString& type, const QString& modifier, const QString& road, double bearing,
                            int distanceMetres, bool walking) {
    // An arrival ignores road, bearing and distance; a departure has no turn word; every other
    // type puts the turn word before the way along the road.
    if (type == QLatin1String("arrive")) return QStringLiteral("到达终点");
    const QString along = QStringLiteral("沿%1向%2%3%4")
                              .arg(roadName(road), compassWord(bearing), walking ? QStringLiteral("步行") : QStringLiteral("行驶"),
                                   distanceText(distanceMetres));
    if (type == QLatin1String("depart")) return along;
    return turnWord(modifier) + QStringLiteral("，") + along;
}

QString transitInstruction(const QString& mode, const QString& route, const QString& headsign, const QString& from,
                           const QString& to, int distanceMetres, int stops, bool last) {
    // An empty destination name also reads as the end point.
    const QString target = last || to.isEmpty() ? QStringLiteral("终点") : to;
    // A leg with no mode is treated as a walk.
    if (mode == QLatin1String("WALK") || mode.isEmpty()) {
        return QStringLiteral("步行%1到达%2").arg(distanceText(distanceMetres), target);
    }
    bool numeric = false;
    route.toInt(&numeric);
    // A whole number such as 1 becomes 1路; other line names stay as given.
    QString line = numeric ? route + QStringLiteral("路") : route;
    if (!headsign.isEmpty()) line += QStringLiteral("（开往%1）").arg(headsign);
    QString text = from.isEmpty() ? QStringLiteral("乘坐%1").arg(line) : QStringLiteral("在%1乘坐%2").arg(from, line);
    // Zero, or a count that is not known (negative), leaves the stop count out.
    if (stops > 0) text += QStringLiteral("，经过%1站").arg(stops);
    return text + QStringLiteral("，到达%1").arg(target);
}

}  // namespace pf::routetext
