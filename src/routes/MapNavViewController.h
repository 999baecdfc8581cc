#pragma once
// MapNavViewController: the route screen. It waits for a usable location fix, stores it as the
// last location and asks the map kit for a route of its mode ("公交", "驾车", "步行" in
// `titleText`) from there to `coordinate`; without such a fix it sends no search and stores
// nothing (the map view says "暂无当前位置信息" when locating fails). It draws the route's points
// and its line, and for a car route shows a bottom panel with the time, the length and a button
// that hands the route to the navigation app. The search, the drawing and the map's views are
// RouteMapScreen's. Its layout is the bundle layout "MapNavViewController" (the zoom buttons, tags
// 1 and 2, in `zoomView`).

#include "platform/ui/Label.h"
#include "src/routes/RouteMapScreen.h"
#include "src/widgets/ViewScrollView.h"

#include <QString>

#include <memory>
#include <vector>

class MapNavViewController : public RouteMapScreen, public ViewScrollViewDelegate {
public:
    explicit MapNavViewController(const QString& nibName = QString::fromLatin1(layoutName));
    ~MapNavViewController() override;

    static constexpr const char* layoutName = "MapNavViewController";
    static void registerLayout();

    // Inputs: the destination (`setCoordinate`), its title, and the mode word.
    QString startPoint() const { return startPoint_; }
    void setStartPoint(const QString& startPoint) { startPoint_ = startPoint; }
    QString titleText() const { return titleText_; }
    void setTitleText(const QString& titleText) { titleText_ = titleText; }

    // Every car route of the answers so far, the drawn one's step count (at most 3), and the
    // bottom panel of a car route.
    const std::vector<pf::RouteLine>& routeArray() const { return routeArray_; }
    int drivingRoute() const { return drivingRoute_; }
    ViewScrollView* navView() const { return navView_.get(); }
    pf::Label* timeLabel() const { return timeLabel_.get(); }
    pf::Label* distanceLabel() const { return distanceLabel_.get(); }
    pf::Button* navButton() const { return navButton_.get(); }

    void viewDidLoad() override;

    // Actions.
    void goNav(pf::Button* sender);

    // Location service.
    void didUpdateUserLocation(pf::LocationService& service, const pf::UserLocation& location) override;
    // The bottom panel (nothing sets its delegate).
    void imageScrollViewDidEndScrollingAnimation(ViewScrollView& view, int page) override;

protected:
    QString modeWord() const override { return titleText_; }
    QString destinationName() const override { return startPoint_; }
    void didDrawRoute(pf::RouteMode mode, const pf::RouteResult& result) override;

private:
    void showBottomPanel(int pageCount);

    QString startPoint_;
    QString titleText_;

    std::vector<pf::RouteLine> routeArray_;
    int drivingRoute_ = 0;
    std::shared_ptr<ViewScrollView> navView_;
    std::shared_ptr<pf::Label> timeLabel_;
    std::shared_ptr<pf::Label> distanceLabel_;
    std::shared_ptr<pf::Button> navButton_;
};
