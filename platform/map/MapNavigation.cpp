/*
 * Builds the route hand-off URLs from the navigation addresses in MapServices and hands them to
 * the platform URL opener. Both kinds carry the same query of start and end points, their names
 * and the scheme to return to; only the address before it differs. An empty configured address
 * gives an empty URL, which openMapNavigation refuses without calling the opener.
 */
#include "platform/map/MapNavigation.h"

#include "platform/foundation/UrlOpener.h"
#include "platform/map/MapServices.h"

#include <QUrl>
#include <QUrlQuery>

namespace pf {

namespace {

QString point(LocationCoordinate2D c) {
    // Latitude first, six decimals each, e.g. "1.500000,-2.250000".
    return QStringLiteral("%1,%2").arg(c.latitude, 0, 'f', 6).arg(c.longitude, 0, 'f', 6);
}

// Names and the return scheme are percent-encoded so that &, =, spaces or non-Latin text in them
// cannot break the query.
QString encoded(const QString& text) { return QString::fromLatin1(QUrl::toPercentEncoding(text)); }

QString query(const NaviPara& p) {
    return QStringLiteral("origin=%1&origin_name=%2&destination=%3&destination_name=%4&mode=driving&src=%5")
        .arg(point(p.startPoint.point), encoded(p.startPoint.name), point(p.endPoint.point), encoded(p.endPoint.name),
             encoded(p.appScheme));
}

}  // namespace

QString MapNavigation::navigationAppURL() {
    const QString scheme = MapServices::addresses().navigationAppScheme;
    return scheme.isEmpty() ? QString() : scheme + QStringLiteral("://");
}

QString MapNavigation::urlForNavigation(const NaviPara& para) {
    if (para.naviType == NaviType::App) {
        const QString app = navigationAppURL();
        return app.isEmpty() ? QString() : app + QStringLiteral("navi/route?") + query(para);
    }
    const QString web = MapServices::addresses().webNavigationUrl;
    if (web.isEmpty()) return {};
    // A web address that already holds a query gets the parameters after "&" rather than a second
    // "?".
    return web + (web.contains(QLatin1Char('?')) ? QStringLiteral("&") : QStringLiteral("?")) + query(para);
}

bool MapNavigation::openMapNavigation(const NaviPara& para) {
    const QString url = urlForNavigation(para);
    return !url.isEmpty() && urls::openURL(url);
}

}  // namespace pf
