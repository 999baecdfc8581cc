#pragma once
// RouteMapScreen: what the two route screens share. A map with the location service, the route
// search by car, on foot and by public transport from `userLocal` to the destination, the reverse
// geocoding that gives the city a transit search needs, the drawing of a route (its start and step
// points, its end, one line, the map moved to show them and no longer following the user, whose
// dot still moves, until the locate button), the annotation and line views, the
// locate and zoom buttons, and the clean-up when the screen goes away. MapNavViewController and
// SurroundingNavViewController build on it; each says how it gets its start point, which mode it
// searches and what it adds after a route is drawn.
//
// Everything on the main run loop: the map kit's location, search, geocoding and map-view
// callbacks arrive there; an answer for an earlier search, or one that arrives after the screen
// has gone, is dropped. The answer of the search under way replaces the drawn route; one without a
// route (refused, failed, none found) leaves none and says "暂无线路查询结果".

#include "platform/map/GeoCodeSearch.h"
#include "platform/map/LocationService.h"
#include "platform/map/MapView.h"
#include "platform/map/RouteSearch.h"
#include "platform/ui/controllers/ViewController.h"
#include "platform/ui/controls/ActivityIndicatorView.h"
#include "platform/ui/controls/Button.h"
#include "platform/foundation/Weak.h"
#include "src/map/RouteAnnotation.h"
#include "src/widgets/RequestWait.h"

#include <QString>

#include <memory>
#include <optional>
#include <vector>

class RouteMapScreen : public pf::ViewController,
                       public pf::MapViewDelegate,
                       public pf::LocationServiceDelegate,
                       public pf::RouteSearchDelegate,
                       public pf::GeoCodeSearchDelegate {
public:
    explicit RouteMapScreen(const QString& nibName);
    ~RouteMapScreen() override;

    // The destination.
    pf::LocationCoordinate2D coordinate() const { return coordinate_; }
    void setCoordinate(pf::LocationCoordinate2D coordinate) { coordinate_ = coordinate; }

    // What the screen shows and keeps.
    pf::MapView* mapView() const { return mapView_.get(); }
    pf::LocationService* locService() const { return locService_.get(); }
    pf::RouteSearch* routeSearch() const { return routesearch_.get(); }
    pf::ActivityIndicatorView* mask() const { return mask_.get(); }
    pf::Button* locateButton() const { return locateButton_.get(); }
    pf::View* zoomView() const { return zoomView_.get(); }
    pf::LocationCoordinate2D userLocal() const { return userLocal_; }
    QString loctionCity() const { return loctionCity_; }
    // The drawn route's start point and step points in order, and its step points alone.
    const std::vector<std::shared_ptr<RouteAnnotation>>& allArray() const { return allArray_; }
    const std::vector<std::shared_ptr<RouteAnnotation>>& gotoArray() const { return gotoArray_; }
    // The drawn route's time and length as `routeTimeText` and `distanceText` give them; both
    // empty while no route is drawn.
    QString spendTime() const { return spendTime_; }
    QString distance() const { return distance_; }

    // A route's time: "%d" minutes under an hour, "%d小时%d分钟" from an hour on, and always the
    // latter for driving; its length: "%d米" under 1000 m, else "%.2f公里".
    static QString spendTimeText(const pf::RouteDuration& duration, pf::RouteMode mode);
    static QString distanceText(int metres);

    // The layout of both route screens: the zoom buttons (tags 1 and 2) in `zoomView` at the right.
    static std::vector<std::shared_ptr<pf::View>> buildLayout(pf::Responder* owner);
    void layoutDidLoad(const std::shared_ptr<pf::View>& zoomView);

    // Away from the screen (another pushed or presented over it) the map kit's callbacks reach
    // nobody and an answer under way is dropped; back on screen they reach it again.
    void viewWillAppear(bool animated) override;
    void viewDidDisappear(bool animated) override;

    // Actions.
    void loctionChick(pf::Button* sender);
    void zoomMap(pf::Button* sender);

    // The search of the screen's mode from `userLocal` (once per screen: the location service
    // stops), then the reverse geocoding of `userLocal`; a transit search waits for its city.
    void generationLine();
    void navigationLineByDrive();
    void navigationLineByWalk();
    void navigationLineByBus();
    void onClickReverseGeocode();

    // Location service.
    void didUpdateUserHeading(pf::LocationService& service, const pf::UserLocation& location) override;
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

protected:
    // The mode word the first search goes by ("步行" on foot, "公交" public transport, any other
    // word by car), and the name of the route's end.
    virtual QString modeWord() const = 0;
    virtual QString destinationName() const = 0;
    // The time shown for a drawn route.
    virtual QString routeTimeText(const pf::RouteDuration& duration, pf::RouteMode mode) const;
    // After a route of `mode` is drawn from the first route of `result`.
    virtual void didDrawRoute(pf::RouteMode mode, const pf::RouteResult& result) {}

    // Loading: the map view with `mapFrame` as the lowest subview, the location service (started),
    // the map at the city's default centre and level 14, the route search and the busy indicator.
    void setUpMap(const pf::Rect& mapFrame);
    // The locate button just above the map.
    void addLocateButton(const pf::Rect& frame);
    // The zoom buttons move up by 80 points on the 3.5-inch screen.
    void liftZoomViewOnSmallScreen();
    void becomeDelegates();
    void setUserLocal(pf::LocationCoordinate2D coordinate) { userLocal_ = coordinate; }
    bool hasSearched() const { return searched_; }
    // A transit search now when the city is known, else once the reverse geocoding answers.
    void requestTransitSearch();
    // The points, end and line of `route`, and the map moved to show its steps.
    void drawRoute(const pf::RouteLine& route, pf::RouteMode mode);
    void setRouteTexts(QString spendTime, QString distance);

    static bool isFourInch();

private:
    void startSearch(pf::RouteMode mode, bool accepted);
    void routeResult(pf::RouteMode mode, const pf::RouteResult* result, int errorCode);

    pf::LocationCoordinate2D coordinate_;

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

    // The search under way: its mode (a result of another mode, or with none under way, is stale).
    std::optional<pf::RouteMode> searching_;
    // The wait for a route: a search under way, or a transit search waiting for the city; the
    // busy indicator turns while it lasts. It ends with the result, a refusal or the screen going.
    requestwait::Wait routing_;
    bool searched_ = false;         // the first search was started
    bool geocodePending_ = false;   // the reverse geocoding has not answered yet
    bool transitWaits_ = false;     // the transit search waits for the city
};
