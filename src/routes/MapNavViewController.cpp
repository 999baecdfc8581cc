/*
 * Shows a full-screen map and a driving route from the user's position to the destination. The
 * first usable location fix is saved to AppCache and starts route generation. A drawn driving
 * route adds its lines to routeArray_ and builds a bottom panel with time, distance and a
 * navigation button. That button hands the trip to an external navigation app, or to the web when
 * no app can open.
 */
#include "src/routes/MapNavViewController.h"

#include "platform/foundation/UrlOpener.h"
#include "platform/map/MapNavigation.h"
#include "platform/ui/controllers/NavigationController.h"
#include "platform/ui/Image.h"
#include "platform/ui/Nib.h"
#include "platform/ui/Screen.h"
#include "src/config/AppCache.h"
#include "src/map/MapSettings.h"
#include "src/widgets/UIBarButtonItem+IW.h"

#include <algorithm>

MapNavViewController::MapNavViewController(const QString& nibName) : RouteMapScreen(nibName) {}

MapNavViewController::~MapNavViewController() = default;

void MapNavViewController::registerLayout() {
    // The layout's views come from RouteMapScreen::buildLayout.
    pf::Nib::registerNib(QString::fromLatin1(layoutName), &RouteMapScreen::buildLayout);
}

// ---- loading --------------------------------------------------------------------------------

void MapNavViewController::viewDidLoad() {
    setTitle(titleText_);
    setBackItem(*this);
    // The routes are cleared on each load, so lines from an earlier load are not reused.
    routeArray_.clear();
    const pf::Rect screen = pf::Screen::main().bounds();
    setUpMap({0, 0, screen.width, screen.height});
    // The locate button sits 430 points down on four-inch screens and 342 points down otherwise.
    addLocateButton(isFourInch() ? pf::Rect{20, 430, 50, 50} : pf::Rect{20, 342, 50, 50});
    liftZoomViewOnSmallScreen();
    becomeDelegates();
}

// ---- location -------------------------------------------------------------------------------

void MapNavViewController::didUpdateUserLocation(pf::LocationService&, const pf::UserLocation& location) {
    setUserLocal(location.coordinate());
    mapView()->updateLocationData(location);
    const pf::LocationCoordinate2D at = userLocal();
    // A zero latitude or longitude counts as no fix. Once hasSearched() is true, later updates
    // only move the location shown on the map.
    if (at.latitude == 0 || at.longitude == 0 || hasSearched()) return;
    // The coordinates are narrowed to float first, so they are stored with float precision.
    AppCache::setCurrentLocationLat(pf::Value(static_cast<double>(static_cast<float>(at.latitude))));
    AppCache::setCurrentLocationLng(pf::Value(static_cast<double>(static_cast<float>(at.longitude))));
    generationLine();
}

// ---- drawing --------------------------------------------------------------------------------

void MapNavViewController::didDrawRoute(pf::RouteMode mode, const pf::RouteResult& result) {
    // Only driving results are kept; other modes are ignored.
    if (mode != pf::RouteMode::Driving) return;
    routeArray_.insert(routeArray_.end(), result.routes.begin(), result.routes.end());
    // The page count is the number of steps in the first route, capped at 3: five steps give 3 and
    // two steps give 2.
    drivingRoute_ = std::min(3, static_cast<int>(result.routes.front().steps.size()));
    showBottomPanel(1);
}

void MapNavViewController::showBottomPanel(int pageCount) {
    const pf::Rect screen = pf::Screen::main().bounds();
    // Each call builds a new panel, 80 points tall and screen-wide, along the bottom, with the
    // given number of pages.
    navView_ = std::make_shared<ViewScrollView>(pf::Rect{0, screen.height - 80, screen.width, 80}, pageCount);
    timeLabel_ = std::make_shared<pf::Label>(pf::Rect{5, 15, 100, 20});
    timeLabel_->setText(spendTime());
    distanceLabel_ = std::make_shared<pf::Label>(pf::Rect{115, 15, 200, 20});
    distanceLabel_->setText(distance());
    navButton_ = pf::Button::create();
    navButton_->setFrame({screen.width - 60, 15, 60, 20});
    navButton_->setImage(pf::Image::named(QStringLiteral("nav")));
    navButton_->addTarget(this, &MapNavViewController::goNav, pf::ControlEventTouchUpInside);
    navView_->addSubview(timeLabel_);
    navView_->addSubview(distanceLabel_);
    navView_->addSubview(navButton_);
    view()->addSubview(navView_);
}

void MapNavViewController::imageScrollViewDidEndScrollingAnimation(ViewScrollView&, int) {
    if (routeArray_.empty()) return;
    const pf::RouteLine& route = routeArray_.front();
    // When the scroll animation ends, the texts and the drawn line come from the first stored
    // route, and the panel is built again with drivingRoute_ pages.
    setRouteTexts(spendTimeText(route.duration, pf::RouteMode::Driving), distanceText(route.distanceMetres));
    drawRoute(route, pf::RouteMode::Driving);
    showBottomPanel(drivingRoute_);
}

// ---- actions --------------------------------------------------------------------------------

void MapNavViewController::goNav(pf::Button*) {
    pf::NaviPara para;
    // The start is the user's position, named "我的位置". The end is coordinate(), named by
    // startPoint_.
    para.startPoint = {userLocal(), QStringLiteral("我的位置")};
    para.endPoint = {coordinate(), startPoint_};
    para.appScheme = MapSettings::navigationBackScheme();
    // The app is used when the navigation app's URL can be opened; otherwise navigation opens on
    // the web.
    para.naviType = pf::urls::canOpenURL(pf::MapNavigation::navigationAppURL()) ? pf::NaviType::App : pf::NaviType::Web;
    pf::MapNavigation::openMapNavigation(para);
}
