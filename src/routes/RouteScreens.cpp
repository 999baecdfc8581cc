/*
 * Registers the route screens' layouts and the map kit's settings, turns a configured destination
 * string into a coordinate and a title, and builds the nearby-route screen from it.
 * parseRouteDestination reads the text as two coordinate tokens followed by a title.
 * makeSurroundingNavScene feeds the stored value through it and falls back to the map's default
 * centre.
 */
#include "src/routes/RouteScreens.h"

#include "src/config/SysConfig.h"
#include "src/map/MapSettings.h"
#include "src/routes/MapNavViewController.h"
#include "src/routes/MapSearchController.h"
#include "src/routes/StepInfoCell.h"
#include "src/routes/StepInfoViewController.h"
#include "src/routes/SurroundingNavViewController.h"

#include <QRegularExpression>

#include <cmath>

void registerRouteScreens() {
    MapSettings::install();
    MapSearchController::registerLayout();
    MapNavViewController::registerLayout();
    SurroundingNavViewController::registerLayout();
    StepInfoViewController::registerLayout();
    StepInfoCell::registerLayout();
}

std::optional<RouteDestination> parseRouteDestination(const QString& text) {
    // The text must be two tokens free of spaces and commas, split by spaces or commas, then at
    // least one space and a title. The lazy title group with the trailing `\s*$` trims the title's
    // end, so "31.2, 121.5  Park  " gives "31.2", "121.5" and "Park".
    static const QRegularExpression form(QStringLiteral("^\\s*([^\\s,]+)[\\s,]+([^\\s,]+)\\s+(\\S.*?)\\s*$"));
    const QRegularExpressionMatch m = form.match(text);
    if (!m.hasMatch()) return std::nullopt;
    // Both separator forms are rejoined with one space before the coordinate parse; if that parse
    // fails, the whole destination is rejected.
    const auto coordinate = pf::coordinateFromText(m.captured(1) + QLatin1Char(' ') + m.captured(2));
    if (!coordinate) return std::nullopt;
    return RouteDestination{*coordinate, m.captured(3)};
}

std::shared_ptr<SurroundingNavViewController> makeSurroundingNavScene() {
    auto screen = std::make_shared<SurroundingNavViewController>();
    // A missing or malformed value drops both coordinate and title, so the default centre always
    // comes with "市中心".
    const auto destination =
        parseRouteDestination(SysConfig::getValue(QStringLiteral("Nearby Route Destination")).toString());
    screen->setCoordinate(destination ? destination->coordinate : MapSettings::defaultCentre());
    screen->setTitleText(destination ? destination->title : QStringLiteral("市中心"));
    return screen;
}
