/*
 * Sets up location managers for the battery's level, measures great-circle distance and converts
 * coordinates through three remote services. Each conversion formats the coordinate's degrees with
 * "%f" into a request, posts it, and calls the completion only when the answer parses into
 * numbers. Any other answer drops the call without a result. Server bases come from configuration
 * with their trailing slashes removed.
 */
#include "src/map/LocationService.h"

#include "src/config/NSObject+NotNull.h"
#include "src/config/SysConfig.h"
#include "src/net/BaseService.h"
#include "src/net/HttpRequest.h"

#include <QByteArray>

#include <cmath>

namespace {

constexpr double kPi = 3.14159265358979323846;

// "%f" prints six decimals, so 120.16 is sent as "120.160000".
QString number(double v) { return QString::asprintf("%f", v); }

QString server(const char* key) {
    QString base = SysConfig::getValue(QString::fromLatin1(key)).toString();
    while (base.endsWith(QLatin1Char('/'))) base.chop(1);
    return base;
}

// A base64 text read as a number.
bool base64Number(const pf::Value& v, double* out) {
    // The coordinates arrive as base64 text. A value that does not decode to a number returns
    // false, and the caller then drops the answer.
    const QByteArray decoded = QByteArray::fromBase64(v.toString().toLatin1());
    bool ok = false;
    *out = QString::fromLatin1(decoded).toDouble(&ok);
    return ok;
}

}  // namespace

std::unique_ptr<pf::LocationManager> LocationService::getElecLocationManager(pf::LocationManagerDelegate* delegate) {
    auto manager = std::make_unique<pf::LocationManager>();
    manager->setDelegate(delegate);
    applyBatteryPolicy(*manager, SysConfig::getCurrentBatteryLevel());
    return manager;
}

// The bands are tested from the highest down, so each level lands in exactly one; for example,
// 0.35 gets best accuracy with a 10 m filter. A negative level matches no branch and leaves the
// manager as it was.
void LocationService::applyBatteryPolicy(pf::LocationManager& manager, double level) {
    if (level >= 0.5) {
        manager.setDesiredAccuracy(pf::LocationManager::accuracyBestForNavigation);
        manager.setDistanceFilter(5);
    } else if (level >= 0.2) {
        manager.setDesiredAccuracy(pf::LocationManager::accuracyBest);
        manager.setDistanceFilter(10);
    } else if (level >= 0) {
        manager.setDesiredAccuracy(pf::LocationManager::accuracyNearestTenMeters);
        manager.setDistanceFilter(50);
    }
}

double LocationService::distanceBetweenOrderBy(double lat1, double lng1, double lat2, double lng2) {
    const double p1 = lat1 * kPi / 180, p2 = lat2 * kPi / 180, dl = (lng2 - lng1) * kPi / 180;
    // inner equals 2 − 2·cos θ, which is 4·sin²(θ/2) for the central angle θ. The clamp keeps
    // rounding for identical points from going negative, and asin(½·√inner) gives θ/2 back. Worked
    // example: points 1° apart on the equator give θ/2 ≈ 0.0087266, and times 12742.008 km that is
    // about 111.2 km.
    const double inner = 2 - 2 * std::cos(p1) * std::cos(p2) * std::cos(dl) - 2 * std::sin(p1) * std::sin(p2);
    return std::asin(0.5 * std::sqrt(std::max(0.0, inner))) * 12742008.0 / 1000.0;
}

void LocationService::fromFactToMapService(pf::LocationCoordinate2D c, Completion comlete) {
    const QString url = server("Coordinate Convert Server") +
                        QStringLiteral("/ag/coord/convert?from=0&to=4&x=%1&y=%2").arg(number(c.longitude), number(c.latitude));
    BaseService::postWithWholeUrl(url, pf::Dictionary(), [comlete](const pf::Value& answer) {
        double x = 0, y = 0;
        // Both values must decode; otherwise the completion is never called.
        if (!base64Number(answer["x"], &x) || !base64Number(answer["y"], &y)) return;
        if (comlete) comlete({y, x});
    });
}

void LocationService::fromNewFactToMapService(pf::LocationCoordinate2D c, const QString& akKey, Completion comlete) {
    const QString point = number(c.longitude) + QLatin1Char(',') + number(c.latitude);
    // The same point is sent twice, joined by ';', and only the first result is read.
    const pf::Dictionary parameters{{"coords", point + QLatin1Char(';') + point}, {"ak", akKey}, {"output", "json"}};
    HttpRequest::postWithUrl(QStringLiteral("geoconv/v1/"), parameters, [comlete](const pf::Value& answer) {
        const pf::Value& result = answer["result"];
        // An empty or non-array result ends here without calling the completion.
        if (!isNotEmpty(result) || !result.isArray()) return;
        const pf::Value& first = result.toArray().front();
        // In each result, y is the latitude and x the longitude.
        if (comlete) comlete({first["y"].toDouble(), first["x"].toDouble()});
    });
}

void LocationService::fromFactToHuoXing(pf::LocationCoordinate2D c, Completion comlete) {
    const QString url = server("Mars Convert Server") +
                        QStringLiteral("/transgps.aspx?lat=%1&lng=%2").arg(number(c.latitude), number(c.longitude));
    BaseService::postWithWholeUrl(url, pf::Dictionary(), [comlete](const pf::Value& answer) {
        // Only numeric "Lat" and "Lng" values reach the completion; text or missing keys drop the
        // answer.
        if (!answer["Lat"].isNumber() || !answer["Lng"].isNumber()) return;
        if (comlete) comlete({answer["Lat"].toDouble(), answer["Lng"].toDouble()});
    });
}
