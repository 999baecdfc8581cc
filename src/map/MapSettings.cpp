#include "src/map/MapSettings.h"

#include "platform/foundation/UrlOpener.h"
#include "platform/map/MapServices.h"
#include "src/config/SysConfig.h"

#include <QRegularExpression>

namespace {

QString text(const char* key) { return SysConfig::getValue(QString::fromLatin1(key)).toString().trimmed(); }

constexpr pf::LocationCoordinate2D kCityCentre{30.25, 120.16};

}  // namespace

void MapSettings::install() {
    pf::MapServiceAddresses a;
    a.tileUrlTemplate = text("Map Tile URL");
    a.routeServer = text("Map Route Server");
    a.transitServer = text("Map Transit Server");
    a.geocoderServer = text("Map Geocoder Server");
    a.navigationAppScheme = text("Map App Scheme");
    a.webNavigationUrl = text("Map Web Navigation URL");
    a.offlineServer = text("Map Offline Server");
    pf::MapServices::configure(a);

    // The installed apps: an array of schemes, or one text of schemes separated by commas or blanks.
    const pf::Value installed = SysConfig::getValue(QStringLiteral("Installed App Schemes"));
    QStringList schemes;
    if (installed.isArray()) {
        for (const pf::Value& s : installed.toArray()) schemes << s.toString();
    } else {
        static const QRegularExpression separator(QStringLiteral("[\\s,]+"));
        schemes = installed.toString().split(separator, Qt::SkipEmptyParts);
    }
    pf::urls::setInstalledAppSchemes(schemes);
}

pf::LocationCoordinate2D MapSettings::defaultCentre() {
    static const QRegularExpression separator(QStringLiteral("[\\s,]+"));
    const QStringList parts = text("Map Centre").split(separator, Qt::SkipEmptyParts);
    if (parts.size() != 2) return kCityCentre;
    bool latOk = false, lngOk = false;
    const double lat = parts[0].toDouble(&latOk), lng = parts[1].toDouble(&lngOk);
    if (!latOk || !lngOk || std::abs(lat) > 90 || std::abs(lng) > 180) return kCityCentre;
    return {lat, lng};
}

QString MapSettings::navigationBackScheme() { return QStringLiteral("lanqumapsdk://") + text("Map Callback Host"); }
