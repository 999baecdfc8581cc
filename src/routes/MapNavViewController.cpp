#include "src/routes/MapNavViewController.h"

#include "platform/foundation/UrlOpener.h"
#include "platform/map/MapNavigation.h"
#include "platform/ui/controllers/NavigationController.h"
#include "platform/ui/Image.h"
#include "platform/ui/Nib.h"
#include "platform/ui/Screen.h"
#include "src/config/AppCache.h"
#include "src/map/MapSettings.h"
#include "src/map/MapView+ZoomLevel.h"
#include "src/map/RouteAnnotation+Addons.h"
#include "src/widgets/UIBarButtonItem+IW.h"
#include "src/widgets/UIImage+WB.h"
#include "src/widgets/UIViewController+Addons.h"

namespace {

const QString kNoRoute = QStringLiteral("暂无线路查询结果");
const QString kReuse = QStringLiteral("waypoint_node");

bool isFourInch() { return pf::Screen::main().currentModeSize() == pf::Size{640, 1136}; }

// The zoom buttons at the right, above where a car route's panel goes on the 4-inch screen.
std::vector<std::shared_ptr<pf::View>> buildLayout(pf::Responder* owner) {
    const pf::Rect screen = pf::Screen::main().bounds();
    auto root = std::make_shared<pf::View>(screen);
    root->setBackgroundColor(pf::Color::white());
    root->setAutoresizingMask(pf::AutoresizingFlexibleWidth | pf::AutoresizingFlexibleHeight);
    auto zoom = std::make_shared<pf::View>(pf::Rect{screen.width - 52, 388, 40, 80});
    zoom->setBackgroundColor(pf::Color::white(1, 0.95));
    zoom->layer().cornerRadius = 4;
    zoom->layer().borderWidth = 1;
    zoom->layer().borderColor = pf::Color::rgb(200, 200, 200);
    auto line = std::make_shared<pf::View>(pf::Rect{4, 39.5, 32, 1});
    line->setBackgroundColor(pf::Color::rgb(220, 220, 220));
    zoom->addSubview(line);
    std::vector<std::shared_ptr<pf::Button>> buttons;
    for (int tag : {1, 2}) {
        auto b = pf::Button::create();
        b->setFrame({0, (tag - 1) * 40.0, 40, 40});
        b->setTag(tag);
        b->setImage(imageWithNamed(tag == 1 ? QStringLiteral("route_zoom_in") : QStringLiteral("route_zoom_out")));
        zoom->addSubview(b);
        buttons.push_back(b);
    }
    root->addSubview(zoom);
    if (auto* self = dynamic_cast<MapNavViewController*>(owner)) {
        self->layoutDidLoad(zoom);
        for (auto& b : buttons) b->addTarget(self, &MapNavViewController::zoomMap, pf::ControlEventTouchUpInside);
    }
    return {root};
}

}  // namespace

MapNavViewController::MapNavViewController(const QString& nibName) : pf::ViewController(nibName) {}

MapNavViewController::~MapNavViewController() = default;

void MapNavViewController::registerLayout() { pf::Nib::registerNib(QString::fromLatin1(layoutName), &buildLayout); }

void MapNavViewController::layoutDidLoad(const std::shared_ptr<pf::View>& zoomView) {
    zoomView_ = pf::Weak<pf::View>(zoomView.get());
}

QString MapNavViewController::spendTimeText(const pf::RouteDuration& d, pf::RouteMode mode) {
    // Walking and transit times show their minutes; past an hour they show the hours as well.
    if (mode == pf::RouteMode::Driving || d.hours > 0 || d.dates > 0) {
        return QStringLiteral("%1小时%2分钟").arg(d.hours).arg(d.minutes);
    }
    return QString::number(d.minutes);
}

QString MapNavViewController::distanceText(int metres) {
    if (metres >= 1000) return QString::asprintf("%.2f公里", static_cast<double>(static_cast<float>(metres) / 1000.0f));
    return QStringLiteral("%1米").arg(metres);
}

// ---- loading --------------------------------------------------------------------------------

void MapNavViewController::viewDidLoad() {
    setTitle(titleText_);
    const QString back = QStringLiteral("back");
    navigationItem()->setLeftBarButtonItem(itemWithImage(back, pf::EdgeInsets{10, 0, 8, 10}, back, this, &MapNavViewController::back));
    routeArray_.clear();
    allArray_.clear();
    gotoArray_.clear();

    const pf::Rect screen = pf::Screen::main().bounds();
    mapView_ = std::make_shared<pf::MapView>(pf::Rect{0, 0, screen.width, screen.height});
    view()->insertSubview(mapView_, 0);

    locService_ = std::make_unique<pf::LocationService>();
    locService_->setDelegate(this);
    locService_->userLocation().setTitle(QStringLiteral("当前位置"));
    locService_->startUserLocationService();

    mapView_->setUserTrackingMode(pf::UserTrackingMode::Follow);
    mapView_->setShowsScaleBar(true);
    mapView_->setCenterCoordinate(MapSettings::defaultCentre(), true);
    mapView_->setZoomLevel(14);

    routesearch_ = std::make_unique<pf::RouteSearch>();
    mask_ = std::make_shared<pf::ActivityIndicatorView>(pf::ActivityIndicatorViewStyle::Gray);
    mask_->setBounds({0, 0, 30, 30});
    mask_->setCenter(view()->bounds().center());
    view()->insertSubviewAbove(mask_, mapView_.get());

    locateButton_ = pf::Button::create();
    locateButton_->setFrame(isFourInch() ? pf::Rect{20, 430, 50, 50} : pf::Rect{20, 342, 50, 50});
    locateButton_->setImage(imageWithNamed(QStringLiteral("route_detail_map_locate_normal")));
    locateButton_->addTarget(this, &MapNavViewController::loctionChick, pf::ControlEventTouchUpInside);
    view()->insertSubviewAbove(locateButton_, mapView_.get());

    if (!isFourInch() && zoomView_) zoomView_->setTransform(pf::AffineTransform::translation(0, -80));

    routesearch_->setDelegate(this);
    mapView_->setDelegate(this);
    locService_->setDelegate(this);
}

void MapNavViewController::viewDidDisappear(bool) {
    if (mapView_) {
        mapView_->viewWillDisappear();
        mapView_->setDelegate(nullptr);
    }
    if (locService_) locService_->setDelegate(nullptr);
    if (routesearch_) routesearch_->setDelegate(nullptr);
    geocodesearch_.reset();
}

void MapNavViewController::back() {
    if (pf::NavigationController* nav = navigationController()) nav->popViewController(true);
}

void MapNavViewController::toast(const QString& message) { showAlertWIthMessage(*this, message, QString()); }

// ---- location -------------------------------------------------------------------------------

void MapNavViewController::didUpdateUserLocation(pf::LocationService&, const pf::UserLocation& location) {
    userLocal_ = location.coordinate();
    mapView_->updateLocationData(location);
    if (userLocal_.latitude == 0 || userLocal_.longitude == 0 || searched_) return;
    AppCache::setCurrentLocationLat(pf::Value(static_cast<double>(static_cast<float>(userLocal_.latitude))));
    AppCache::setCurrentLocationLng(pf::Value(static_cast<double>(static_cast<float>(userLocal_.longitude))));
    generationLine();
}

void MapNavViewController::didUpdateUserHeading(pf::LocationService&, const pf::UserLocation& location) {
    mapView_->updateLocationData(location);
}

void MapNavViewController::didFailToLocateUserWithError(pf::LocationService&, const pf::LocationError&) {
    // Without a fix the search starts from the stored last location, when there is one; the map
    // view tells the user that locating failed.
    if (searched_) return;
    const pf::LocationCoordinate2D stored{AppCache::getCurrentLocationLat().toDouble(),
                                          AppCache::getCurrentLocationLng().toDouble()};
    if (stored.latitude == 0 || stored.longitude == 0) return;
    userLocal_ = stored;
    generationLine();
}

void MapNavViewController::mapViewDidFailToLocateUserWithError(pf::MapView&, const pf::LocationError&) {
    toast(QStringLiteral("暂无当前位置信息"));
}

// ---- searches -------------------------------------------------------------------------------

void MapNavViewController::generationLine() {
    searched_ = true;
    locService_->stopUserLocationService();
    if (titleText_ == QStringLiteral("步行")) {
        navigationLineByWalk();
    } else if (titleText_ == QStringLiteral("公交")) {
        transitWaits_ = true;  // sent once the reverse geocoding has given the city
    } else {
        navigationLineByDrive();
    }
    onClickReverseGeocode();
}

void MapNavViewController::onClickReverseGeocode() {
    geocodesearch_ = std::make_unique<pf::GeoCodeSearch>();
    geocodesearch_->setDelegate(this);
    if (!geocodesearch_->reverseGeoCode({userLocal_}) && transitWaits_) {
        // No city is coming: the transit search goes now (and is refused without one).
        transitWaits_ = false;
        navigationLineByBus();
    }
}

void MapNavViewController::onGetReverseGeoCodeResult(pf::GeoCodeSearch&, const pf::ReverseGeoCodeResult* result, int) {
    loctionCity_ = result ? result->addressDetail.city : QString();
    if (transitWaits_) {
        transitWaits_ = false;
        navigationLineByBus();
    }
}

void MapNavViewController::navigationLineByDrive() {
    const pf::RouteSearchOption option{{userLocal_, {}}, {coordinate_, startPoint_}, {}};
    startSearch(pf::RouteMode::Driving, routesearch_->drivingSearch(option));
}

void MapNavViewController::navigationLineByWalk() {
    const pf::RouteSearchOption option{{userLocal_, {}}, {coordinate_, startPoint_}, {}};
    startSearch(pf::RouteMode::Walking, routesearch_->walkingSearch(option));
}

void MapNavViewController::navigationLineByBus() {
    const pf::TransitRouteSearchOption option{loctionCity_, {userLocal_, {}}, {coordinate_, startPoint_}};
    startSearch(pf::RouteMode::Transit, routesearch_->transitSearch(option));
}

void MapNavViewController::startSearch(pf::RouteMode mode, bool accepted) {
    mask_->startAnimating();
    if (accepted) {
        searching_ = mode;
        return;
    }
    // A refused search gets no answer: nothing keeps spinning for it.
    searching_.reset();
    mask_->stopAnimating();
    toast(kNoRoute);
}

void MapNavViewController::onGetDrivingRouteResult(pf::RouteSearch&, const pf::RouteResult* result, int errorCode) {
    routeResult(pf::RouteMode::Driving, result, errorCode);
}

void MapNavViewController::onGetWalkingRouteResult(pf::RouteSearch&, const pf::RouteResult* result, int errorCode) {
    routeResult(pf::RouteMode::Walking, result, errorCode);
}

void MapNavViewController::onGetTransitRouteResult(pf::RouteSearch&, const pf::RouteResult* result, int errorCode) {
    routeResult(pf::RouteMode::Transit, result, errorCode);
}

// ---- drawing --------------------------------------------------------------------------------

void MapNavViewController::routeResult(pf::RouteMode mode, const pf::RouteResult* result, int errorCode) {
    // Only the answer of the search under way counts.
    if (!searching_ || *searching_ != mode) return;
    searching_.reset();
    allArray_.clear();
    gotoArray_.clear();
    mask_->setHidesWhenStopped(true);
    mask_->stopAnimating();
    mapView_->removeAnnotations(mapView_->annotations());
    mapView_->removeOverlays(mapView_->overlays());
    if (!result) toast(kNoRoute);
    if (errorCode != pf::SearchNoError || !result || result->routes.empty()) return;
    const pf::RouteLine& route = result->routes.front();
    spendTime_ = spendTimeText(route.duration, mode);
    distance_ = distanceText(route.distanceMetres);
    if (mode == pf::RouteMode::Driving) {
        routeArray_.insert(routeArray_.end(), result->routes.begin(), result->routes.end());
        drivingRoute_ = std::min(3, static_cast<int>(route.steps.size()));
    }
    drawRoute(route, mode);
    if (mode == pf::RouteMode::Driving) showBottomPanel(1);
}

void MapNavViewController::drawRoute(const pf::RouteLine& route, pf::RouteMode mode) {
    const int n = static_cast<int>(route.steps.size());
    for (int i = 0; i < n; ++i) {
        const pf::RouteStep& step = route.steps[static_cast<size_t>(i)];
        if (i == 0) {
            auto start = std::make_shared<RouteAnnotation>();
            start->setCoordinate(route.starting.location);
            start->setTitle(mode == pf::RouteMode::Driving ? QStringLiteral("起点(当前位置)") : QStringLiteral("起点"));
            start->type = RouteAnnotation::Start;
            mapView_->addAnnotation(start);
            allArray_.push_back(start);
        } else if (i == n - 1) {
            auto end = std::make_shared<RouteAnnotation>();
            end->setCoordinate(route.terminal.location);
            end->setTitle(route.terminal.title);
            end->type = RouteAnnotation::End;
            mapView_->addAnnotation(end);
        }
        auto point = std::make_shared<RouteAnnotation>();
        point->setCoordinate(step.entrance.location);
        switch (mode) {
        case pf::RouteMode::Driving:
            point->setTitle(step.entranceInstruction);
            point->degree = step.direction * 30;
            point->type = RouteAnnotation::DrivingStep;
            break;
        case pf::RouteMode::Walking:
            point->setTitle(step.entranceInstruction);
            point->degree = step.direction * 30;
            point->type = RouteAnnotation::WalkingStep;
            break;
        case pf::RouteMode::Transit:
            point->setTitle(step.instruction);
            point->type = RouteAnnotation::TransitStep;
            break;
        }
        mapView_->addAnnotation(point);
        allArray_.push_back(point);
        gotoArray_.push_back(point);
    }
    const pf::LocationCoordinate2D centre = getCenterCoordinateOfHotspots(gotoArray_);
    const unsigned level = getAutoMapLevel(gotoArray_, centre);
    setCenterCoordinate(*mapView_, centre, level, true);

    std::vector<pf::MapPoint> points;
    for (const pf::RouteStep& step : route.steps) points.insert(points.end(), step.points.begin(), step.points.end());
    mapView_->addOverlay(pf::Polyline::withPoints(std::move(points)));
}

void MapNavViewController::showBottomPanel(int pageCount) {
    const pf::Rect screen = pf::Screen::main().bounds();
    navView_ = std::make_shared<ViewScrollView>(pf::Rect{0, screen.height - 80, screen.width, 80}, pageCount);
    timeLabel_ = std::make_shared<pf::Label>(pf::Rect{5, 15, 100, 20});
    timeLabel_->setText(spendTime_);
    distanceLabel_ = std::make_shared<pf::Label>(pf::Rect{115, 15, 200, 20});
    distanceLabel_->setText(distance_);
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
    spendTime_ = spendTimeText(route.duration, pf::RouteMode::Driving);
    distance_ = distanceText(route.distanceMetres);
    drawRoute(route, pf::RouteMode::Driving);
    showBottomPanel(drivingRoute_);
}

std::shared_ptr<pf::AnnotationView> MapNavViewController::mapViewViewForAnnotation(
    pf::MapView& map, const std::shared_ptr<pf::Annotation>& annotation) {
    auto point = std::dynamic_pointer_cast<RouteAnnotation>(annotation);
    if (!point) return nullptr;
    std::shared_ptr<pf::AnnotationView> view = map.dequeueReusableAnnotationView(kReuse);
    if (view) {
        view->setNeedsDisplay();
    } else {
        view = std::make_shared<pf::AnnotationView>(annotation, kReuse);
    }
    view->setCanShowCallout(true);
    switch (point->type) {
    case RouteAnnotation::Start: view->setImage(pf::Image::named(QStringLiteral("icon_nav_start"))); break;
    case RouteAnnotation::End: view->setImage(pf::Image::named(QStringLiteral("icon_nav_end"))); break;
    case RouteAnnotation::DrivingStep:
    case RouteAnnotation::WalkingStep:
    case RouteAnnotation::TransitStep: view->setImage(pf::Image::named(QStringLiteral("linePoint"))); break;
    default: view->setImage(nullptr); break;
    }
    view->setAnnotation(annotation);
    return view;
}

std::shared_ptr<pf::OverlayView> MapNavViewController::mapViewViewForOverlay(pf::MapView&,
                                                                             const std::shared_ptr<pf::Overlay>& overlay) {
    auto line = std::dynamic_pointer_cast<pf::Polyline>(overlay);
    if (!line) return nullptr;
    auto view = std::make_shared<pf::PolylineView>(line);
    view->setFillColor({0, 1, 1, 1});
    view->setStrokeColor({0, 0, 1, 0.7});
    view->setLineWidth(3.0);
    return view;
}

// ---- actions --------------------------------------------------------------------------------

void MapNavViewController::goNav(pf::Button*) {
    pf::NaviPara para;
    para.startPoint = {userLocal_, QStringLiteral("我的位置")};
    para.endPoint = {coordinate_, startPoint_};
    para.appScheme = MapSettings::navigationBackScheme();
    para.naviType = pf::urls::canOpenURL(pf::MapNavigation::navigationAppURL()) ? pf::NaviType::App : pf::NaviType::Web;
    pf::MapNavigation::openMapNavigation(para);
}

void MapNavViewController::loctionChick(pf::Button*) {
    mapView_->setUserTrackingMode(pf::UserTrackingMode::Follow);
    mapView_->setShowsUserLocation(true);
    setCenterCoordinate(*mapView_, userLocal_, 14, true);
}

void MapNavViewController::zoomMap(pf::Button* sender) {
    if (!sender) return;
    if (sender->tag() == 1) mapView_->zoomIn();
    if (sender->tag() == 2) mapView_->zoomOut();
}
