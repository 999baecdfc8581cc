/*
 * Runs the route flow shared by the route screens. setUpMap builds the map, the location service,
 * the route search and the busy indicator. `userLocal`, set through setUserLocal, is the start of
 * every search. generationLine sends the search for modeWord, with a transit search first waiting
 * for the reverse geocoder's city. startSearch and routeResult share `searching_`, so only the
 * answer of the search under way is drawn. drawRoute places the marks, frames the map and adds one
 * line, and didDrawRoute then lets the subclass add its own part.
 */
#include "src/routes/RouteMapScreen.h"

#include "platform/ui/Image.h"
#include "platform/ui/Screen.h"
#include "src/map/MapSettings.h"
#include "src/map/MapView+ZoomLevel.h"
#include "src/map/RouteAnnotation+Addons.h"
#include "src/widgets/RequestWait.h"
#include "src/widgets/UIImage+WB.h"
#include "src/widgets/UIViewController+Addons.h"

namespace {

const QString kNoRoute = QStringLiteral("暂无线路查询结果");
const QString kNoLocation = QStringLiteral("暂无当前位置信息");
const QString kReuse = QStringLiteral("waypoint_node");

}  // namespace

RouteMapScreen::RouteMapScreen(const QString& nibName) : pf::ViewController(nibName) {}

RouteMapScreen::~RouteMapScreen() = default;

bool RouteMapScreen::isFourInch() { return pf::Screen::main().isFourInch(); }

// The zoom buttons at the right, above where a car route's panel goes on the 4-inch screen.
std::vector<std::shared_ptr<pf::View>> RouteMapScreen::buildLayout(pf::Responder* owner) {
    const pf::Rect screen = pf::Screen::main().bounds();
    auto root = std::make_shared<pf::View>(screen);
    root->setBackgroundColor(pf::Color::white());
    root->setAutoresizingMask(pf::AutoresizingFlexibleWidth | pf::AutoresizingFlexibleHeight);
    // The panel sits 12 points in from the right edge and spans y 388 to 468.
    // liftZoomViewOnSmallScreen later moves it to y 308 to 388.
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
        // Tag 1 fills the top 40 points and tag 2 the bottom 40, split by the divider at y 39.5.
        // zoomMap reads these tags.
        b->setFrame({0, (tag - 1) * 40.0, 40, 40});
        b->setTag(tag);
        b->setImage(imageWithNamed(tag == 1 ? QStringLiteral("route_zoom_in") : QStringLiteral("route_zoom_out")));
        zoom->addSubview(b);
        buttons.push_back(b);
    }
    root->addSubview(zoom);
    // Only a RouteMapScreen owner receives the zoom view and the button targets; for any other
    // owner the buttons do nothing.
    if (auto* self = dynamic_cast<RouteMapScreen*>(owner)) {
        self->layoutDidLoad(zoom);
        for (auto& b : buttons) b->addTarget(self, &RouteMapScreen::zoomMap, pf::ControlEventTouchUpInside);
    }
    return {root};
}

void RouteMapScreen::layoutDidLoad(const std::shared_ptr<pf::View>& zoomView) {
    zoomView_ = pf::Weak<pf::View>(zoomView.get());
}

// Worked cases: driving for 0 h 25 min gives "0小时25分钟", walking 25 min gives "25", and walking 1 h
// 5 min gives "1小时5分钟". A duration with days but no hours also takes the first form, which shows
// only the hours and minutes fields.
QString RouteMapScreen::spendTimeText(const pf::RouteDuration& d, pf::RouteMode mode) {
    // A time of an hour or more shows the hours as well as the minutes.
    if (mode == pf::RouteMode::Driving || d.hours > 0 || d.dates > 0) {
        return QStringLiteral("%1小时%2分钟").arg(d.hours).arg(d.minutes);
    }
    return QString::number(d.minutes);
}

QString RouteMapScreen::distanceText(int metres) {
    // For example, 1234 m gives "1.23公里", 1000 m gives "1.00公里", and 999 m stays "999米".
    if (metres >= 1000) return QString::asprintf("%.2f公里", static_cast<double>(static_cast<float>(metres) / 1000.0f));
    return QStringLiteral("%1米").arg(metres);
}

QString RouteMapScreen::routeTimeText(const pf::RouteDuration& duration, pf::RouteMode mode) const {
    // routeResult goes through this method rather than spendTimeText, so a subclass's override
    // decides the time text that gets shown.
    return spendTimeText(duration, mode);
}

// ---- loading --------------------------------------------------------------------------------

void RouteMapScreen::setUpMap(const pf::Rect& mapFrame) {
    allArray_.clear();
    gotoArray_.clear();
    mapView_ = std::make_shared<pf::MapView>(mapFrame);
    // Index 0 keeps the layout's zoom view, and the buttons added later, above the map.
    view()->insertSubview(mapView_, 0);

    locService_ = std::make_unique<pf::LocationService>();
    // Only the location service's delegate is set here. The route search and the map get theirs in
    // becomeDelegates, which viewWillAppear calls once the map exists.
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
    requestwait::spin(routing_, mask_.get());
}

void RouteMapScreen::addLocateButton(const pf::Rect& frame) {
    locateButton_ = pf::Button::create();
    locateButton_->setFrame(frame);
    locateButton_->setImage(imageWithNamed(QStringLiteral("route_detail_map_locate_normal")));
    // loctionChick puts the map back into Follow mode after drawRoute has turned it off.
    locateButton_->addTarget(this, &RouteMapScreen::loctionChick, pf::ControlEventTouchUpInside);
    view()->insertSubviewAbove(locateButton_, mapView_.get());
}

void RouteMapScreen::liftZoomViewOnSmallScreen() {
    // The check covers a zoom view that was never handed over or no longer exists.
    if (!isFourInch() && zoomView_) zoomView_->setTransform(pf::AffineTransform::translation(0, -80));
}

void RouteMapScreen::becomeDelegates() {
    // This runs on every appearance because viewDidDisappear clears all three delegates.
    routesearch_->setDelegate(this);
    mapView_->setDelegate(this);
    locService_->setDelegate(this);
}

void RouteMapScreen::viewWillAppear(bool) {
    if (mapView_) becomeDelegates();
}

void RouteMapScreen::viewDidDisappear(bool) {
    if (mapView_) {
        mapView_->viewWillDisappear();
        mapView_->setDelegate(nullptr);
    }
    if (locService_) locService_->setDelegate(nullptr);
    if (routesearch_) routesearch_->setDelegate(nullptr);
    // With the geocoder dropped and both flags cleared, a geocoding answer can no longer start a
    // transit search. With `searching_` reset, any route answer that still arrives fails
    // routeResult's check.
    geocodesearch_.reset();
    geocodePending_ = false;
    transitWaits_ = false;
    searching_.reset();
    // Ending the wait stops the busy indicator, even though no answer will be drawn.
    routing_.end();
}

void RouteMapScreen::didUpdateUserHeading(pf::LocationService&, const pf::UserLocation& location) {
    // Each update goes to the map, so the user's dot keeps moving even while the map no longer
    // follows it.
    mapView_->updateLocationData(location);
}

void RouteMapScreen::mapViewDidFailToLocateUserWithError(pf::MapView&, const pf::LocationError&) {
    showAlertWIthMessage(*this, kNoLocation, QString());
}

// ---- searches -------------------------------------------------------------------------------

void RouteMapScreen::generationLine() {
    searched_ = true;
    locService_->stopUserLocationService();
    const QString mode = modeWord();
    if (mode == QStringLiteral("步行")) {
        navigationLineByWalk();
    } else if (mode == QStringLiteral("公交")) {
        transitWaits_ = true;  // sent once the reverse geocoding has given the city
    } else {
        navigationLineByDrive();
    }
    // The geocoding runs for every mode, so `loctionCity` is filled even after a walking or
    // driving search.
    onClickReverseGeocode();
}

void RouteMapScreen::onClickReverseGeocode() {
    geocodesearch_ = std::make_unique<pf::GeoCodeSearch>();
    geocodesearch_->setDelegate(this);
    // A false return is taken to mean no answer will come, so geocodePending_ is the only record
    // of an answer still owed.
    geocodePending_ = geocodesearch_->reverseGeoCode({userLocal_});
    if (!geocodePending_ && transitWaits_) {
        // No city is coming: the transit search goes now (and is refused without one).
        transitWaits_ = false;
        navigationLineByBus();
    }
}

void RouteMapScreen::onGetReverseGeoCodeResult(pf::GeoCodeSearch&, const pf::ReverseGeoCodeResult* result, int) {
    // Any answer ends the wait, including a failure. The error code is not read, and a null result
    // leaves the city empty; the waiting transit search then goes out with that empty city.
    geocodePending_ = false;
    loctionCity_ = result ? result->addressDetail.city : QString();
    if (transitWaits_) {
        transitWaits_ = false;
        navigationLineByBus();
    }
}

void RouteMapScreen::requestTransitSearch() {
    if (!geocodePending_) {
        navigationLineByBus();
        return;
    }
    // The answer of a search sent before this choice no longer counts.
    searching_.reset();
    transitWaits_ = true;
    routing_.begin();
}

void RouteMapScreen::navigationLineByDrive() {
    // Clearing the flag keeps a later geocoding answer from sending a transit search on top of
    // this driving search.
    transitWaits_ = false;
    const pf::RouteSearchOption option{{userLocal_, {}}, {coordinate_, destinationName()}, {}};
    startSearch(pf::RouteMode::Driving, routesearch_->drivingSearch(option));
}

void RouteMapScreen::navigationLineByWalk() {
    transitWaits_ = false;
    const pf::RouteSearchOption option{{userLocal_, {}}, {coordinate_, destinationName()}, {}};
    startSearch(pf::RouteMode::Walking, routesearch_->walkingSearch(option));
}

void RouteMapScreen::navigationLineByBus() {
    // loctionCity_ stays empty until the geocoder has answered with a city.
    const pf::TransitRouteSearchOption option{loctionCity_, {userLocal_, {}}, {coordinate_, destinationName()}};
    startSearch(pf::RouteMode::Transit, routesearch_->transitSearch(option));
}

void RouteMapScreen::startSearch(pf::RouteMode mode, bool accepted) {
    if (accepted) {
        // The stored mode is what lets routeResult tell this answer from the answer of an earlier
        // search of another mode.
        searching_ = mode;
        routing_.begin();
        return;
    }
    // A refused search gets no answer: nothing keeps spinning for it.
    searching_.reset();
    routing_.end();
    requestwait::showFailure(*this, kNoRoute);
}

void RouteMapScreen::onGetDrivingRouteResult(pf::RouteSearch&, const pf::RouteResult* result, int errorCode) {
    routeResult(pf::RouteMode::Driving, result, errorCode);
}

void RouteMapScreen::onGetWalkingRouteResult(pf::RouteSearch&, const pf::RouteResult* result, int errorCode) {
    routeResult(pf::RouteMode::Walking, result, errorCode);
}

void RouteMapScreen::onGetTransitRouteResult(pf::RouteSearch&, const pf::RouteResult* result, int errorCode) {
    routeResult(pf::RouteMode::Transit, result, errorCode);
}

// ---- drawing --------------------------------------------------------------------------------

void RouteMapScreen::routeResult(pf::RouteMode mode, const pf::RouteResult* result, int errorCode) {
    // Only the answer of the search under way counts.
    if (!searching_ || *searching_ != mode) return;
    // Resetting before drawing also drops any second answer of the same mode.
    searching_.reset();
    routing_.end();
    // The earlier route goes whole: its points, its time and its length.
    allArray_.clear();
    gotoArray_.clear();
    setRouteTexts(QString(), QString());
    // Every annotation and overlay is removed, not only the route's, so the map is bare before the
    // new route or the failure message.
    mapView_->removeAnnotations(mapView_->annotations());
    mapView_->removeOverlays(mapView_->overlays());
    if (errorCode != pf::SearchNoError || !result || result->routes.empty()) {
        requestwait::showFailure(*this, kNoRoute);
        return;
    }
    // Only the first route is drawn and measured; the whole result still reaches the subclass
    // through didDrawRoute.
    const pf::RouteLine& route = result->routes.front();
    setRouteTexts(routeTimeText(route.duration, mode), distanceText(route.distanceMetres));
    drawRoute(route, mode);
    didDrawRoute(mode, *result);
}

void RouteMapScreen::setRouteTexts(QString spendTime, QString distance) {
    spendTime_ = std::move(spendTime);
    distance_ = std::move(distance);
}

void RouteMapScreen::drawRoute(const pf::RouteLine& route, pf::RouteMode mode) {
    // Step 0 also adds the start mark at `starting`, and the last step also adds the end mark at
    // `terminal`; every step adds its own mark at its entrance. A 4-step route thus gives 6 marks,
    // with 5 kept in allArray_ (the start and the steps), 4 in gotoArray_, and the end in neither.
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
            // For driving and walking the degree is the step's direction times 30, so direction 3
            // gives 90. Transit steps keep the default degree.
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
    // The map shows the route and stays on it: it no longer follows the user, whose dot keeps
    // moving with the map's own fixes (the locate button follows them again). Otherwise the
    // next fix, which may come at any moment after the answer, takes the map off the route.
    const pf::LocationCoordinate2D centre = getCenterCoordinateOfHotspots(gotoArray_);
    // The centre and the level are computed from the step marks only, not from the start and end
    // marks.
    const unsigned level = getAutoMapLevel(gotoArray_, centre);
    mapView_->setUserTrackingMode(pf::UserTrackingMode::None);
    setCenterCoordinate(*mapView_, centre, level, true);

    std::vector<pf::MapPoint> points;
    // The points of all steps are joined in step order into one polyline, so the whole route is a
    // single overlay.
    for (const pf::RouteStep& step : route.steps) points.insert(points.end(), step.points.begin(), step.points.end());
    mapView_->addOverlay(pf::Polyline::withPoints(std::move(points)));
}

std::shared_ptr<pf::AnnotationView> RouteMapScreen::mapViewViewForAnnotation(
    pf::MapView& map, const std::shared_ptr<pf::Annotation>& annotation) {
    auto point = std::dynamic_pointer_cast<RouteAnnotation>(annotation);
    if (!point) return nullptr;
    // A reused view is redrawn and a new one is made with the shared identifier; either way, this
    // annotation is set on it below.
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
    // A mark of any other type shows no image.
    default: view->setImage(nullptr); break;
    }
    view->setAnnotation(annotation);
    return view;
}

std::shared_ptr<pf::OverlayView> RouteMapScreen::mapViewViewForOverlay(pf::MapView&,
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

void RouteMapScreen::loctionChick(pf::Button*) {
    // Follow mode comes back, after drawRoute switched it off, and the map centres on the stored
    // start point at level 14.
    mapView_->setUserTrackingMode(pf::UserTrackingMode::Follow);
    mapView_->setShowsUserLocation(true);
    setCenterCoordinate(*mapView_, userLocal_, 14, true);
}

void RouteMapScreen::zoomMap(pf::Button* sender) {
    if (!sender) return;
    // Tags other than 1 and 2 do nothing.
    if (sender->tag() == 1) mapView_->zoomIn();
    if (sender->tag() == 2) mapView_->zoomOut();
}
