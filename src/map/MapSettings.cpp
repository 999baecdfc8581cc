/*
 * Reads the map kit's settings from configuration, trimmed of surrounding blanks, and hands them
 * over in one configure call. It also resolves the default map centre, with a fixed fallback, and
 * reports why a configured centre cannot be read. install configures the service addresses first,
 * logs a bad centre, and then passes the installed app schemes on.
 */
#include "src/map/MapSettings.h"

#include "platform/foundation/Log.h"
#include "platform/foundation/UrlOpener.h"
#include "platform/map/MapServices.h"
#include "src/config/SysConfig.h"

#include <QRegularExpression>

namespace {

QString text(const char* key) { return SysConfig::getValue(QString::fromLatin1(key)).toString().trimmed(); }

// The fallback centre, in degrees: latitude first, then longitude.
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
    // The problem is only logged here; defaultCentre still falls back to kCityCentre.
    if (const QString problem = centreProblem(); !problem.isEmpty()) pf::log(problem + QStringLiteral("; the city centre is used"));

    // The installed apps: an array of schemes, or one text of schemes separated by commas or blanks.
    const pf::Value installed = SysConfig::getValue(QStringLiteral("Installed App Schemes"));
    QStringList schemes;
    if (installed.isArray()) {
        for (const pf::Value& s : installed.toArray()) schemes << s.toString();
    } else {
        static const QRegularExpression separator(QStringLiteral("[\\s,]+"));
        // Splitting on runs of commas and whitespace, with empty parts skipped, turns "a, b  c,"
        // into three schemes.
        schemes = installed.toString().split(separator, Qt::SkipEmptyParts);
    }
    pf::urls::setInstalledAppSchemes(schemes);
}

pf::LocationCoordinate2D MapSettings::defaultCentre() {
    // Any text that the parser rejects falls back to kCityCentre.
    return pf::coordinateFromText(text("Map Centre")).value_or(kCityCentre);
}

QString MapSettings::centreProblem() { return centreProblem(SysConfig::getValue(QStringLiteral("Map Centre"))); }

QString MapSettings::centreProblem(const pf::Value& centre) {
    // A missing or null entry counts as no problem.
    if (centre.isNothing() || centre.isNull()) return QString();
    // Only text is read; a number shows as its digits, anything else as nothing.
    const QString given = centre.toString().trimmed();
    // An empty string counts as missing. A number or any other non-string value is refused, even
    // when its text would parse.
    if (centre.isString() && (given.isEmpty() || pf::coordinateFromText(given))) return QString();
    return QStringLiteral("Map Centre \"%1\" is not a latitude and a longitude in degrees (\"LAT LNG\")").arg(given);
}

QString MapSettings::navigationBackScheme() { return QStringLiteral("lanqumapsdk://") + text("Map Callback Host"); }
