#pragma once
// MapNavViewController: the route screen. It waits for a usable location fix (or, when locating
// fails, takes the stored last location), asks the map kit for a route of its mode ("公交",
// "驾车", "步行" in `titleText`) from there to `coordinate`, draws the route's points and its line,
// and for a car route shows a bottom panel with the time, the length and a button that hands the
// route to the navigation app. Everything on the main run loop: the map kit's location, search,
// geocoding and map-view callbacks arrive there; an answer for an earlier search, or one that
// arrives after the screen has gone, is dropped. Its layout is the bundle layout
// "MapNavViewController" (the zoom buttons, tags 1 and 2, in `zoomView`).

#include "platform/map/GeoCodeSearch.h"
#include "platform/map/LocationService.h"
#include "platform/map/MapView.h"
#include "platform/map/RouteSearch.h"
#include "platform/ui/controllers/ViewController.h"
#include "platform/ui/controls/ActivityIndicatorView.h"
#include "platform/ui/controls/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/Weak.h"
#include "src/map/RouteAnnotation.h"
#include "src/widgets/ViewScrollView.h"

#include <QString>

#include <memory>
#include <optional>
#include <vector>

class MapNavViewController : public pf::ViewController,
                             public pf::MapViewDelegate,
                             public pf::LocationServiceDelegate,
                             public pf::RouteSearchDelegate,
                             public pf::GeoCodeSearchDelegate,
                             public ViewScrollViewDelegate {
public:
    explicit MapNavViewController(const QString& nibName = QString::fromLatin1(layoutName));
    ~MapNavViewController() override;

    static constexpr const char* layoutName = "MapNavViewController";
    static void registerLayout();

    // Inputs: the destination, its title, and the mode word.
    pf::LocationCoordinate2D coordinate() const { return coordinate_; }
    void setCoordinate(pf::LocationCoordinate2D coordinate) { coordinate_ = coordinate; }
    QString startPoint() const { return startPoint_; }
    void setStartPoint(const QString& startPoint) { startPoint_ = startPoint; }
    QString titleText() const { return titleText_; }
    void setTitleText(const QString& titleText) { titleText_ = titleText; }

    // What the screen shows and keeps.
    pf::MapView* mapView() const { return mapView_.get(); }
    pf::LocationService* locService() const { return locService_.get(); }
    pf::RouteSearch* routeSearch() const { return routesearch_.get(); }
    pf::ActivityIndicatorView* mask() const { return mask_.get(); }
    pf::Button* locateButton() const { return locateButton_.get(); }
    pf::View* zoomView() const { return zoomView_.get(); }
    pf::LocationCoordinate2D userLocal() const { return userLocal_; }
    QString loctionCity() const { return loctionCity_; }
    const std::vector<std::shared_ptr<RouteAnnotation>>& allArray() const { return allArray_; }
    const std::vector<std::shared_ptr<RouteAnnotation>>& gotoArray() const { return gotoArray_; }
    QString spendTime() const { return spendTime_; }
    QString distance() const { return distance_; }
    const std::vector<pf::RouteLine>& routeArray() const { return routeArray_; }
    int drivingRoute() const { return drivingRoute_; }
    ViewScrollView* navView() const { return navView_.get(); }
    pf::Label* timeLabel() const { return timeLabel_.get(); }
    pf::Label* distanceLabel() const { return distanceLabel_.get(); }
    pf::Button* navButton() const { return navButton_.get(); }

    // The route's time: "%d" minutes for walking and public transport ("%d小时%d分钟" from an hour
    // on), "%d小时%d分钟" for driving; its length: "%d米" under 1000 m, else "%.2f公里".
    static QString spendTimeText(const pf::RouteDuration& duration, pf::RouteMode mode);
    static QString distanceText(int metres);

    void viewDidLoad() override;
    void viewDidDisappear(bool animated) override;
    void layoutDidLoad(const std::shared_ptr<pf::View>& zoomView);

    // Actions.
    void loctionChick(pf::Button* sender);
    void zoomMap(pf::Button* sender);
    void goNav(pf::Button* sender);
    void back();

    // The search of the screen's mode from `userLocal`, then the reverse geocoding of `userLocal`.
    void generationLine();
    void navigationLineByDrive();
    void navigationLineByWalk();
    void navigationLineByBus();
    void onClickReverseGeocode();

    // Location service.
    void didUpdateUserLocation(pf::LocationService& service, const pf::UserLocation& location) override;
    void didUpdateUserHeading(pf::LocationService& service, const pf::UserLocation& location) override;
    void didFailToLocateUserWithError(pf::LocationService& service, const pf::LocationError& error) override;
    // Map view.
    std::shared_ptr<pf::AnnotationView> mapViewViewForAnnotation(pf::MapView& map,
                                                                 const std::shared_ptr<pf::Annotation>& annotation) override;
    std::shared_ptr<pf::OverlayView> mapViewViewForOverlay(pf::MapView& map, const std::shared_ptr<pf::Overlay>& overlay) override;
    void mapViewWillStartLocatingUser(pf::MapView& map) override {}
    void mapViewDidStopLocatingUser(pf::MapView& map) override {}
    void mapViewDidFailToLocateUserWithError(pf::MapView& map, const pf::LocationError& error) override;
    // Route search and geocoder.
    void onGetDrivingRouteResult(pf::RouteSearch& search, const pf::RouteResult* result, int errorCode) override;
    void onGetWalkingRouteResult(pf::RouteSearch& search, const pf::RouteResult* result, int errorCode) override;
    void onGetTransitRouteResult(pf::RouteSearch& search, const pf::RouteResult* result, int errorCode) override;
    void onGetReverseGeoCodeResult(pf::GeoCodeSearch& search, const pf::ReverseGeoCodeResult* result, int errorCode) override;
    // The bottom panel (nothing sets its delegate).
    void imageScrollViewDidEndScrollingAnimation(ViewScrollView& view, int page) override;

private:
    void startSearch(pf::RouteMode mode, bool accepted);
    void routeResult(pf::RouteMode mode, const pf::RouteResult* result, int errorCode);
    void drawRoute(const pf::RouteLine& route, pf::RouteMode mode);
    void showBottomPanel(int pageCount);
    void toast(const QString& message);

    pf::LocationCoordinate2D coordinate_;
    QString startPoint_;
    QString titleText_;

    std::shared_ptr<pf::MapView> mapView_;
    std::unique_ptr<pf::LocationService> locService_;
    std::unique_ptr<pf::RouteSearch> routesearch_;
    std::unique_ptr<pf::GeoCodeSearch> geocodesearch_;
    std::shared_ptr<pf::ActivityIndicatorView> mask_;
    std::shared_ptr<pf::Button> locateButton_;
    pf::Weak<pf::View> zoomView_;

    pf::LocationCoordinate2D userLocal_;
    QString loctionCity_;
    std::vector<std::shared_ptr<RouteAnnotation>> allArray_;
    std::vector<std::shared_ptr<RouteAnnotation>> gotoArray_;
    QString spendTime_;
    QString distance_;
    std::vector<pf::RouteLine> routeArray_;
    int drivingRoute_ = 0;
    std::shared_ptr<ViewScrollView> navView_;
    std::shared_ptr<pf::Label> timeLabel_;
    std::shared_ptr<pf::Label> distanceLabel_;
    std::shared_ptr<pf::Button> navButton_;

    // The search under way: its mode (a result of another mode, or with none under way, is stale).
    std::optional<pf::RouteMode> searching_;
    bool searched_ = false;       // a search was started from a location
    bool transitWaits_ = false;   // the transit search waits for the city
};
