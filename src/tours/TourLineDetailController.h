#pragma once
// TourLineDetailController: one tour line. A map with the driving route through the stops of the
// variant shown, a tab per variant ("线路1", "线路2", ...), the line's description, the variant's
// route name, number of days and number of stops, and a table with a section per day and a row
// per stop ("第一站：…", counted again each day). A tap on a stop opens the attraction's detail
// (ContentModelRouting, model "10").
//
// The line is requested once, when the screen loads ({"id": ID}); each tab rebuilds the page from
// the answer in memory and starts the route search of its variant. Only the route of the variant
// shown is drawn: a result that arrives after another tab was chosen is ignored, and the map is
// centred over that variant's way points. Every answer arrives on the main run loop and is
// dropped once the screen has gone. The indicator over the map turns while the line is asked for
// (it stops when it comes or fails) and while the route search of the variant shown is under way.
// Its layout is "TourLineDetail".

#include "platform/foundation/Value.h"
#include "platform/map/MapView.h"
#include "platform/map/RouteSearch.h"
#include "platform/ui/controllers/ViewController.h"
#include "platform/ui/controls/ActivityIndicatorView.h"
#include "platform/ui/Label.h"
#include "platform/ui/lists/TableView.h"
#include "platform/ui/ScrollView.h"
#include "platform/foundation/Weak.h"
#include "src/map/RouteAnnotation.h"
#include "src/net/RequestToken.h"
#include "src/tours/TourLineSegControl.h"
#include "src/widgets/RequestWait.h"

#include <QString>

#include <memory>
#include <optional>
#include <vector>

class TourLineDetailController : public pf::ViewController,
                                 public pf::TableViewDataSource,
                                 public pf::TableViewDelegate,
                                 public pf::MapViewDelegate,
                                 public pf::RouteSearchDelegate {
public:
    static constexpr const char* layoutName = "TourLineDetail";
    static constexpr double kRowHeight = 260;
    static constexpr double kHeaderHeight = 23;
    // Registers the layouts "TourLineDetail" and "TourLineCell"; safe to repeat.
    static void registerLayouts();

    explicit TourLineDetailController(const QString& nibName = QString::fromLatin1(layoutName));
    ~TourLineDetailController() override;

    // Inputs, set before the screen loads: the title, and the id sent with the request.
    QString lineName() const { return lineName_; }
    void setLineName(const QString& lineName) { lineName_ = lineName; }
    QString ID() const { return id_; }
    void setID(const QString& id) { id_ = id; }

    // Outlets of the layout.
    pf::View* topView() const { return topView_.get(); }
    pf::ScrollView* scrollview() const { return scrollview_.get(); }
    pf::View* segmentView() const { return segmentView_.get(); }
    pf::Label* jieshaoView() const { return jieshaoView_.get(); }
    pf::ActivityIndicatorView* mask() const { return mask_.get(); }
    pf::Label* route() const { return route_.get(); }
    pf::Label* day() const { return day_.get(); }
    pf::Label* num() const { return num_.get(); }

    // What the screen shows and keeps.
    TourLineSegControl* segControl() const { return segControl_.get(); }
    pf::TableView* table() const { return table_.get(); }
    pf::MapView* mapView() const { return mapView_.get(); }
    pf::RouteSearch* routeSearch() const { return routesearch_.get(); }
    // The days of the variant shown, and its index.
    const pf::Array& dataSource() const { return dataSource_; }
    int shownVariant() const { return shownVariant_; }
    // The located stops of the variant shown, in order: {"lat", "lng", "name"}.
    const pf::Array& lineLocation() const { return lineLocation_; }
    // The way points of the route drawn.
    const std::vector<std::shared_ptr<RouteAnnotation>>& gotoArray() const { return gotoArray_; }

    void viewDidLoad() override;

    // Fills the screen from the detail answer.
    void showView(const pf::Value& answer);
    // The tab callback: shows variant `index` of the answer.
    void selectVariant(int index);

    // Map view.
    std::shared_ptr<pf::AnnotationView> mapViewViewForAnnotation(pf::MapView& map,
                                                                 const std::shared_ptr<pf::Annotation>& annotation) override;
    std::shared_ptr<pf::OverlayView> mapViewViewForOverlay(pf::MapView& map,
                                                           const std::shared_ptr<pf::Overlay>& overlay) override;
    // Route search.
    void onGetDrivingRouteResult(pf::RouteSearch& search, const pf::RouteResult* result, int errorCode) override;

    // Day table.
    int numberOfSectionsInTableView(pf::TableView& tableView) override;
    int tableViewNumberOfRowsInSection(pf::TableView& tableView, int section) override;
    std::shared_ptr<pf::TableViewCell> tableViewCellForRowAtIndexPath(pf::TableView& tableView,
                                                                      const pf::IndexPath& indexPath) override;
    std::optional<double> tableViewHeightForRowAtIndexPath(pf::TableView& tableView,
                                                           const pf::IndexPath& indexPath) override;
    std::optional<double> tableViewHeightForHeaderInSection(pf::TableView& tableView, int section) override;
    std::shared_ptr<pf::View> tableViewViewForHeaderInSection(pf::TableView& tableView, int section) override;
    void tableViewDidSelectRowAtIndexPath(pf::TableView& tableView, const pf::IndexPath& indexPath) override;

    // The outlets, set by the layout.
    void layoutDidLoad(std::shared_ptr<pf::View> topView, pf::ScrollView* scrollview, pf::View* segmentView,
                       pf::Label* jieshaoView, pf::ActivityIndicatorView* mask, pf::Label* route, pf::Label* day,
                       pf::Label* num);

    // The Chinese numeral of a stop's number within its day (counted from 1): 一 to 六 as
    // SysConfig::getWordsByNumer gives them, and on past six (七, …, 十, 十一, …, 一百零一).
    [[nodiscard]] static QString stopNumeral(int number);

private:
    static std::vector<std::shared_ptr<pf::View>> buildLayout(pf::Responder* owner);
    // The labels of a variant; a label whose value is empty keeps its text.
    void showVariantLabels(const pf::Value& variant);
    // Rebuilds the page of the variant shown: stops, route search, table, layout.
    void buildVariantPage();
    void addLineLocation();
    void navigationLineByDrive();
    void initTable();
    void layoutViews();
    // The stops of a day; nothing out of range.
    const pf::Value& stopsOfDay(int section) const;

    QString lineName_;
    QString id_;

    std::shared_ptr<pf::View> topView_;
    pf::Weak<pf::ScrollView> scrollview_;
    pf::Weak<pf::View> segmentView_;
    pf::Weak<pf::Label> jieshaoView_;
    pf::Weak<pf::ActivityIndicatorView> mask_;
    pf::Weak<pf::Label> route_, day_, num_;

    pf::Value answer_;
    pf::Array dataSource_;
    int shownVariant_ = 0;
    std::shared_ptr<TourLineSegControl> segControl_;
    std::shared_ptr<pf::TableView> table_;
    std::shared_ptr<pf::MapView> mapView_;
    std::unique_ptr<pf::RouteSearch> routesearch_;
    pf::Array lineLocation_;
    std::vector<std::shared_ptr<RouteAnnotation>> gotoArray_;
    // The variant whose route search is under way; nothing when none is.
    std::optional<int> routeVariant_;
    RequestToken lineLoad_;        // the line's request
    requestwait::Wait routeWait_;  // the route search under way
};
