/*
 * Shows one destination on a map and hands it on to the route search. viewDidLoad builds a map
 * that follows the user and starts centred on `coordinate`. viewWillAppear places a pin with the
 * title there and selects it, and the map delegate gives that pin the end icon. The navigate bar
 * button pushes the route search with the same title and coordinate. Both values must be set
 * before the view loads and appears, because these steps read them.
 */
#include "src/routes/MapPointController.h"

#include "platform/ui/controllers/NavigationController.h"
#include "platform/ui/Image.h"
#include "platform/ui/Screen.h"
#include "src/routes/MapSearchController.h"
#include "src/widgets/ScreenLayout.h"
#include "src/widgets/UIBarButtonItem+IW.h"

MapPointController::MapPointController() = default;

void MapPointController::viewDidLoad() {
    setTitle(QStringLiteral("导航"));
    setBackItem(*this);
    const QString gonav = QStringLiteral("gonav");
    navigationItem()->setRightBarButtonItem(
        itemWithImage(gonav, pf::EdgeInsets{0, 0, -10, 0}, gonav, this, &MapPointController::goNavigation));

    const pf::Screen& screen = pf::Screen::main();
    const pf::Rect b = screen.bounds();
    const bool fourInch = screen.isFourInch();
    // On the four-inch screen the map fills the whole screen; otherwise it starts kBarsHeight
    // below the top and keeps the screen's full height.
    mapView_ = std::make_shared<pf::MapView>(fourInch ? pf::Rect{0, 0, b.width, b.height}
                                                      : pf::Rect{0, kBarsHeight, b.width, b.height});
    mapView_->setUserTrackingMode(pf::UserTrackingMode::Follow);
    mapView_->setShowsUserLocation(true);
    mapView_->setShowsScaleBar(true);
    mapView_->setScrollEnabled(true);
    mapView_->setZoomEnabled(true);
    mapView_->setZoomLevel(12);
    mapView_->setDelegate(this);
    mapView_->setCenterCoordinate(coordinate_, true);
    // Index 0 keeps the map below every other subview of the screen.
    view()->insertSubview(mapView_, 0);
}

void MapPointController::viewWillAppear(bool) {
    auto point = std::make_shared<pf::PointAnnotation>(coordinate_, titleText_);
    mapView_->addAnnotation(point);
    // Selecting the pin right away opens its callout, which shows the title.
    mapView_->selectAnnotation(point.get(), true);
}

std::shared_ptr<pf::AnnotationView> MapPointController::mapViewViewForAnnotation(
    pf::MapView&, const std::shared_ptr<pf::Annotation>& annotation) {
    // An annotation that is not a point annotation gets no view from here.
    if (!std::dynamic_pointer_cast<pf::PointAnnotation>(annotation)) return nullptr;
    auto pin = std::make_shared<pf::PinAnnotationView>(annotation, QStringLiteral("myAnnotation"));
    pin->setAnimatesDrop(true);
    pin->setCanShowCallout(true);
    pin->setImage(pf::Image::named(QStringLiteral("icon_nav_end")));
    return pin;
}

void MapPointController::goNavigation() {
    auto search = std::make_shared<MapSearchController>();
    search->setTitleText(titleText_);
    search->setCoordinate(coordinate_);
    // Outside a navigation controller the search screen is built but never shown.
    if (pf::NavigationController* nav = navigationController()) nav->pushViewController(search, true);
}
