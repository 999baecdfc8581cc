/*
 * Shows one tour line fetched by id_ in a page scroll view. The page holds a top block (map,
 * variant tabs, route name, day and stop counts, description) with a non-scrolling table of days
 * and stops beneath it. viewDidLoad sends the request, and showView fills the block, builds one
 * tab per "strokeLines" variant and calls buildVariantPage. That rebuild collects the located
 * stops, starts a driving search through them, makes a fresh table and stacks block and table on
 * the page. Choosing a tab goes through selectVariant into the same rebuild. routeVariant_ ties a
 * pending search to the variant it was made for, so that a result for a variant no longer shown is
 * dropped. answer_, dataSource_ and shownVariant_ are shared by all of these steps.
 */
#include "src/tours/TourLineDetailController.h"

#include "platform/map/AnnotationView.h"
#include "platform/map/Overlay.h"
#include "platform/foundation/Delivery.h"
#include "platform/ui/controllers/NavigationController.h"
#include "platform/ui/Font.h"
#include "platform/ui/Image.h"
#include "platform/ui/Nib.h"
#include "platform/ui/Screen.h"
#include "src/config/NSObject+NotNull.h"
#include "src/config/SysConfig.h"
#include "src/screens/ContentModelRouting.h"
#include "src/map/MapSettings.h"
#include "src/map/MapView+ZoomLevel.h"
#include "src/map/RouteAnnotation+Addons.h"
#include "src/tours/TourLineCell.h"
#include "src/tours/TourLineSectionView.h"
#include "src/tours/ToursLineService.h"
#include "src/widgets/RequestWait.h"
#include "src/widgets/UIBarButtonItem+IW.h"
#include "src/widgets/UIColor+RandomColor.h"
#include "src/widgets/UIImageView+AFNLocal.h"

#include <QStringList>

#include <algorithm>
#include <cmath>

namespace {

// This is the reuse identifier under which route marker views are dequeued and created.
const QString kReuse = QStringLiteral("waypoint_node");
// This model value is passed to ContentModelRouting when a stop is tapped.
const QString kAttractionModel = QStringLiteral("10");
// This caps the height used when measuring the description, so any longer text is cut at 8000
// points.
constexpr double kMaxTextHeightPoints = 8000;
// The top block: the map, then the tabs and the labels, then the description from y = 289.
constexpr double kTopBlockPoints = 289;
// This margin is added below the description to the top block's height, both in buildLayout and in
// showView.
constexpr double kTopBottomMarginPoints = 10;
constexpr double kDescriptionTopPoints = 289;
// The map starts at this level before any route has been found.
constexpr unsigned kDefaultZoomLevel = 12;
constexpr unsigned kRouteStartZoomLevel = 10;
// The automatic level over the way points is lowered by this much, so 14 becomes 12, for example.
constexpr unsigned kWayPointZoomOut = 2;
// Views are lifted by this offset so that the marker image's tip sits on the coordinate.
constexpr double kMarkerTipPoints = 14;
// The page's content ends this far above the table's bottom; the scroll view keeps the same room
// below its content, so the last stop can still be scrolled into view.
constexpr double kContentShortfallPoints = 50;

std::shared_ptr<pf::Label> makeLabel(const pf::Rect& frame, const pf::Font& font, const pf::Color& colour) {
    // Every label made here has a clear background.
    auto label = std::make_shared<pf::Label>(frame);
    label->setFont(font);
    label->setTextColor(colour);
    label->setBackgroundColor(pf::Color::clear());
    return label;
}

// {"lat", "lng", "name"} of a stop.
pf::Value locationOf(const pf::Value& stop) {
    // The keys are copied as the stop holds them; addLineLocation only calls this for stops that
    // have both coordinates.
    pf::Value location;
    location.set(QStringLiteral("lat"), stop["lat"]);
    location.set(QStringLiteral("lng"), stop["lng"]);
    location.set(QStringLiteral("name"), stop["name"]);
    return location;
}

pf::PlanNode nodeOf(const pf::Value& location) {
    // The points are read in single precision, as the route search has always taken them.
    const float lat = static_cast<float>(location["lat"].toDouble());
    const float lng = static_cast<float>(location["lng"].toDouble());
    // The stop's name becomes the node's title, which onGetDrivingRouteResult later shows on the
    // markers.
    return {{lat, lng}, location["name"].toString()};
}

}  // namespace

// ---- layout ---------------------------------------------------------------------------------

void TourLineDetailController::registerLayouts() {
    // The page layout is built by buildLayout, and the stop cell's layout is registered alongside
    // it.
    pf::Nib::registerNib(QString::fromLatin1(layoutName), &TourLineDetailController::buildLayout);
    TourLineCell::registerLayout();
}

// The page (a scroll view over the whole screen) with the top block in it: room for the map at
// (10, 10, 300, 169), the tab host, the route name, the day and stop counts and the description.
std::vector<std::shared_ptr<pf::View>> TourLineDetailController::buildLayout(pf::Responder* owner) {
    // The root and page start at the screen's size and grow or shrink with their superview.
    const pf::Rect screen = pf::Screen::main().bounds();
    auto root = std::make_shared<pf::View>(screen);
    root->setBackgroundColor(pf::Color::rgb(244, 244, 240));
    root->setAutoresizingMask(pf::AutoresizingFlexibleWidth | pf::AutoresizingFlexibleHeight);

    auto page = std::make_shared<pf::ScrollView>(screen);
    page->setAutoresizingMask(pf::AutoresizingFlexibleWidth | pf::AutoresizingFlexibleHeight);
    page->setBackgroundColor(pf::Color::clear());
    page->setContentInset({0, 0, kContentShortfallPoints, 0});
    root->addSubview(page);

    // The block starts 299 points tall (289 + 10); showView adds the measured description height
    // to this.
    auto top = std::make_shared<pf::View>(pf::Rect{0, 0, 320, kTopBlockPoints + kTopBottomMarginPoints});
    top->setBackgroundColor(pf::Color::white());
    page->addSubview(top);

    // The tab host stays empty here, and showView fills its bounds with the segment control.
    auto tabs = std::make_shared<pf::View>(pf::Rect{10, 187, 300, 32});
    tabs->setBackgroundColor(pf::Color::white());
    tabs->layer().borderWidth = 1;
    // The border matches the control's selected colour.
    tabs->layer().borderColor = TourLineSegControl::selectedColor();
    tabs->setClipsToBounds(true);
    top->addSubview(tabs);

    const pf::Color dark = pf::Color::rgb(51, 51, 51);
    const pf::Color grey = pf::Color::rgb(119, 119, 119);
    auto route = makeLabel({10, 226, 300, 20}, pf::Font::boldSystemFont(15), dark);
    top->addSubview(route);
    auto dayCaption = makeLabel({10, 252, 70, 18}, pf::Font::systemFont(13), grey);
    dayCaption->setText(QStringLiteral("行程天数："));
    auto numCaption = makeLabel({160, 252, 70, 18}, pf::Font::systemFont(13), grey);
    numCaption->setText(QStringLiteral("景点数量："));
    top->addSubview(dayCaption);
    top->addSubview(numCaption);
    auto day = makeLabel({80, 252, 60, 18}, pf::Font::boldSystemFont(13), TourLineSegControl::selectedColor());
    auto num = makeLabel({230, 252, 60, 18}, pf::Font::boldSystemFont(13), TourLineSegControl::selectedColor());
    top->addSubview(day);
    top->addSubview(num);
    auto rule = std::make_shared<pf::View>(pf::Rect{10, 279, 300, 1});
    rule->setBackgroundColor(pf::Color::rgb(230, 230, 230));
    top->addSubview(rule);
    // The description starts with zero height, and showView sets its measured height.
    auto description = makeLabel({10, kDescriptionTopPoints, 300, 0}, pf::Font::systemFont(13), grey);
    top->addSubview(description);

    // The indicator over the middle of the map.
    auto spinner = std::make_shared<pf::ActivityIndicatorView>(pf::ActivityIndicatorViewStyle::Gray);
    // The point (160, 94) is the map frame's centre, since 10 + 300 / 2 = 160 and 10 + 169 / 2 ≈
    // 94.
    spinner->setCenter({160, 94});
    top->addSubview(spinner);

    // The outlets are handed over only when the owner is this controller; otherwise the views are
    // built without outlets.
    if (auto* self = dynamic_cast<TourLineDetailController*>(owner)) {
        self->layoutDidLoad(top, page.get(), tabs.get(), description.get(), spinner.get(), route.get(), day.get(),
                            num.get());
    }
    return {root};
}

void TourLineDetailController::layoutDidLoad(std::shared_ptr<pf::View> topView, pf::ScrollView* scrollview,
                                             pf::View* segmentView, pf::Label* jieshaoView,
                                             pf::ActivityIndicatorView* mask, pf::Label* route, pf::Label* day,
                                             pf::Label* num) {
    // The top block is held strongly because buildVariantPage takes it off the page and re-adds
    // it; the other views are weak.
    topView_ = std::move(topView);
    scrollview_ = pf::Weak<pf::ScrollView>(scrollview);
    segmentView_ = pf::Weak<pf::View>(segmentView);
    jieshaoView_ = pf::Weak<pf::Label>(jieshaoView);
    mask_ = pf::Weak<pf::ActivityIndicatorView>(mask);
    route_ = pf::Weak<pf::Label>(route);
    day_ = pf::Weak<pf::Label>(day);
    num_ = pf::Weak<pf::Label>(num);
}

// ---- lifecycle ------------------------------------------------------------------------------

TourLineDetailController::TourLineDetailController(const QString& nibName) : pf::ViewController(nibName) {
    // Both layouts are registered when either the given layout or the cell layout is still
    // missing.
    if (!pf::Nib::exists(nibName) || !pf::Nib::exists(QString::fromLatin1(TourLineCell::layoutName))) {
        registerLayouts();
    }
}

TourLineDetailController::~TourLineDetailController() {
    // The map and search can outlive this controller, so their delegates are cleared to keep later
    // callbacks from reaching it.
    if (mapView_) mapView_->setDelegate(nullptr);
    if (routesearch_) routesearch_->setDelegate(nullptr);
}

void TourLineDetailController::viewDidLoad() {
    pf::ViewController::viewDidLoad();
    // lineName_ and id_ must be set before the view loads; the title and the request both read
    // them here.
    setTitle(lineName_);
    setBackItem(*this);
    lineLocation_.clear();
    gotoArray_.clear();

    // The map is built in code and put into the top block, and the spinner is then raised above
    // it.
    mapView_ = std::make_shared<pf::MapView>(pf::Rect{10, 10, 300, 169});
    mapView_->setDelegate(this);
    if (topView_) {
        topView_->addSubview(mapView_);
        if (mask()) topView_->bringSubviewToFront(mask());
    }
    routesearch_ = std::make_unique<pf::RouteSearch>();
    routesearch_->setDelegate(this);

    mapView_->setShowsScaleBar(true);
    mapView_->setCenterCoordinate(MapSettings::defaultCentre(), true);
    mapView_->setZoomLevel(kDefaultZoomLevel);

    // The line request and the route search both drive the same spinner.
    requestwait::spin(lineLoad_, mask());
    requestwait::spin(routeWait_, mask());
    const RequestToken::Ticket ticket = lineLoad_.start();
    ToursLineService::requestToursLineDetail(
        {{QStringLiteral("id"), id_}},
        pf::deliveryTo(this, [ticket](TourLineDetailController& self, const pf::Value& answer) {
            // An answer whose ticket finish() rejects is ignored, so showView runs only for the
            // request still awaited.
            if (self.lineLoad_.finish(ticket)) self.showView(answer);
        }),
        pf::deliveryTo(this, [ticket](TourLineDetailController& self, const pf::HttpError&) {
            if (self.lineLoad_.finish(ticket)) requestwait::showFailure(self);
        }));
}

// ---- filling --------------------------------------------------------------------------------

void TourLineDetailController::showView(const pf::Value& answer) {
    // Any other answer than a dictionary reads as one without entries.
    answer_ = answer.isDictionary() ? answer : pf::Value(pf::Dictionary());

    if (pf::Label* description = jieshaoView()) {
        const QString text = answer_["desc"].toString();
        description->setNumberOfLines(0);
        description->setLineBreakMode(pf::LineBreakMode::WordWrap);
        const pf::Rect frame = description->frame();
        // The description is measured at its label's width (300), e.g. 40.3 points becomes 41, and
        // the block then becomes 41 + 289 + 10 = 340 tall.
        const double height = std::ceil(
            pf::Font::systemFont(13).boundingSize(text, {frame.width, kMaxTextHeightPoints}, pf::LineBreakMode::WordWrap).height);
        description->setFrame({frame.x, frame.y, frame.width, height});
        description->setText(text);
        if (topView_) topView_->setFrame({0, 0, 320, height + kTopBlockPoints + kTopBottomMarginPoints});
    }

    const pf::Array& variants = answer_["strokeLines"].toArray();
    // There is at least one tab even with no variants, so an empty "strokeLines" still gets tab 1;
    // three variants get tabs 1 to 3.
    const int n = std::max(1, static_cast<int>(variants.size()));
    QStringList titles;
    for (int i = 1; i <= n; ++i) titles << QStringLiteral("线路%1").arg(i);
    // A control left over from an earlier showView is removed before the new one is added.
    if (segControl_) segControl_->removeFromSuperview();
    segControl_ = std::make_shared<TourLineSegControl>();
    segControl_->setSegsTitles(titles);
    if (pf::View* host = segmentView()) {
        segControl_->setFrame(host->bounds());
        host->addSubview(segControl_);
    }

    shownVariant_ = 0;
    // The first variant is shown first, and its days become the table's sections.
    const pf::Value& first = answer_["strokeLines"].at(0);
    dataSource_ = first["subdata"].toArray();
    showVariantLabels(first);

    // A tab touch switches to the variant with that index.
    segControl_->setTouchEvent(pf::deliveryTo(this, [](TourLineDetailController& self, int index) {
        self.selectVariant(index);
    }));
    buildVariantPage();
}

void TourLineDetailController::showVariantLabels(const pf::Value& variant) {
    // A label is updated only when the variant has that field; otherwise it keeps the text it had
    // before.
    if (isNotEmpty(variant["name"]) && route()) route()->setText(variant["name"].toString());
    if (isNotEmpty(variant["subdata"]) && day()) {
        // The day count is the number of "subdata" entries.
        day()->setText(QString::number(variant["subdata"].toArray().size()));
    }
    if (isNotEmpty(variant["tip"]) && num()) {
        // Every part counts, an empty one after a trailing comma too.
        num()->setText(QString::number(variant["tip"].toString().split(QLatin1Char(',')).size()));
    }
}

void TourLineDetailController::selectVariant(int index) {
    // shownVariant_ must change before the rebuild, because a search result is matched against it.
    shownVariant_ = index;
    const pf::Value& variant = answer_["strokeLines"].at(index);
    dataSource_ = variant["subdata"].toArray();
    showVariantLabels(variant);
    buildVariantPage();
}

void TourLineDetailController::buildVariantPage() {
    // The block and the old table come off the page here, and layoutViews puts the block back
    // above a new table.
    if (topView_) topView_->removeFromSuperview();
    if (table_) table_->removeFromSuperview();
    // The search of the variant shown before is given up: its result will be ignored.
    if (routeVariant_) {
        routeVariant_.reset();
        routeWait_.end();
    }
    addLineLocation();
    // A search is made only when some stop has coordinates; with a single stop, start and end are
    // the same node.
    if (!lineLocation_.empty()) navigationLineByDrive();
    // The order matters: the table is sized from dataSource_, and layoutViews places that table
    // before it is reloaded.
    initTable();
    layoutViews();
    table_->reloadData();
}

// A stop is a route point only with both coordinates; with one of them it would be drawn at
// latitude or longitude 0.
void TourLineDetailController::addLineLocation() {
    // The list is rebuilt from scratch for each variant.
    lineLocation_.clear();
    for (const pf::Value& day : dataSource_) {
        for (const pf::Value& stop : day["itemList"].toArray()) {
            if (!isNotEmpty(stop["lat"]) || !isNotEmpty(stop["lng"])) continue;
            lineLocation_.push_back(locationOf(stop));
        }
    }
}

void TourLineDetailController::initTable() {
    int stops = 0;
    // Stops without coordinates still count here, because every stop gets a row.
    for (const pf::Value& day : dataSource_) stops += static_cast<int>(day["itemList"].toArray().size());
    // For example, two days with 3 and 2 stops give a height of 5 × kRowHeight + 2 ×
    // kHeaderHeight.
    const double height = kRowHeight * stops + kHeaderHeight * static_cast<double>(dataSource_.size());
    // The table takes the controller view's width.
    table_ = std::make_shared<pf::TableView>(pf::Rect{0, 0, view()->bounds().width, height}, pf::TableViewStyle::Plain);
    table_->setDataSource(this);
    table_->setDelegate(this);
    table_->setBackgroundColor(pf::Color::clear());
    table_->setSeparatorStyle(pf::TableViewCellSeparatorStyle::None);
    // The table is as tall as its rows: the page scrolls, the table itself never does.
    table_->setScrollEnabled(false);
}

void TourLineDetailController::layoutViews() {
    pf::ScrollView* page = scrollview();
    // Without the page, neither block nor table is placed.
    if (!page) return;
    double y = 0;
    if (topView_) {
        pf::Rect frame = topView_->frame();
        frame.y = 0;
        topView_->setFrame(frame);
        page->addSubview(topView_);
        // The table starts where the block ends, so a 340-point block puts the table at y = 340.
        y = frame.maxY();
    }
    pf::Rect frame = table_->frame();
    frame.y = y;
    table_->setFrame(frame);
    page->addSubview(table_);
    // For example, a table ending at 1340 gives a content height of 1290, and the 50-point bottom
    // inset brings the scroll extent back to 1340.
    page->setContentSize({320, frame.maxY() - kContentShortfallPoints});
}

// ---- route ----------------------------------------------------------------------------------

void TourLineDetailController::navigationLineByDrive() {
    pf::RouteSearchOption option;
    option.from = nodeOf(lineLocation_.front());
    option.to = nodeOf(lineLocation_.back());
    // With 4 located stops the search runs from stop 0 to stop 3, with stops 1 and 2 as way
    // points.
    for (size_t i = 1; i + 1 < lineLocation_.size(); ++i) option.wayPoints.push_back(nodeOf(lineLocation_[i]));
    // The wait begins before the search, so the spinner is already counting it if an answer comes
    // quickly.
    routeWait_.begin();
    if (!routesearch_->drivingSearch(option)) {
        // A refused search gets no answer: nothing keeps turning for it.
        routeWait_.end();
        return;
    }
    // The variant is recorded only after the search is accepted, and the result handler checks it.
    routeVariant_ = shownVariant_;
    setCenterCoordinate(*mapView_, option.from.point, kRouteStartZoomLevel, true);
    mapView_->setZoomLevel(kRouteStartZoomLevel);
}

void TourLineDetailController::onGetDrivingRouteResult(pf::RouteSearch&, const pf::RouteResult* result, int errorCode) {
    // Only the route of the variant shown is drawn.
    if (!routeVariant_ || *routeVariant_ != shownVariant_) return;
    // The pending search is cleared and the spinner released before the error check, so a failed
    // search also ends the wait.
    routeVariant_.reset();
    routeWait_.end();
    // Old markers and lines are cleared even when this result brings none, so a failed search
    // leaves an empty map.
    mapView_->removeAnnotations(mapView_->annotations());
    mapView_->removeOverlays(mapView_->overlays());
    if (errorCode != pf::SearchNoError || !result || result->routes.empty()) return;
    const pf::RouteLine& line = result->routes.front();

    auto addPoint = [this](const pf::RouteNode& node) {
        auto point = std::make_shared<RouteAnnotation>();
        point->setCoordinate(node.location);
        point->setTitle(node.title);
        point->type = RouteAnnotation::End;
        mapView_->addAnnotation(point);
        return point;
    };
    if (!line.steps.empty()) {
        // Start and end markers are placed only for a route that has steps.
        addPoint(line.starting);
        addPoint(line.terminal);
    }
    // The map is centred over the way points of this route alone.
    gotoArray_.clear();
    if (!line.wayPoints.empty()) {
        for (const pf::RouteNode& node : line.wayPoints) gotoArray_.push_back(addPoint(node));
        const pf::LocationCoordinate2D centre = getCenterCoordinateOfHotspots(gotoArray_);
        const unsigned level = getAutoMapLevel(gotoArray_, centre);
        // The zoom drops by two but not below 0, so level 1 gives 0 rather than wrapping the
        // unsigned value.
        setCenterCoordinate(*mapView_, centre, level > kWayPointZoomOut ? level - kWayPointZoomOut : 0, true);
    }

    size_t count = 0;
    for (const pf::RouteStep& step : line.steps) count += step.points.size();
    std::vector<pf::MapPoint> points;
    // The points of every step are joined into a single polyline, with room reserved beforehand.
    points.reserve(count);
    for (const pf::RouteStep& step : line.steps) points.insert(points.end(), step.points.begin(), step.points.end());
    mapView_->addOverlay(pf::Polyline::withPoints(std::move(points)));
}

std::shared_ptr<pf::AnnotationView> TourLineDetailController::mapViewViewForAnnotation(
    pf::MapView& map, const std::shared_ptr<pf::Annotation>& annotation) {
    auto point = std::dynamic_pointer_cast<RouteAnnotation>(annotation);
    // Only route markers get a view from here.
    if (!point) return nullptr;
    // A queued view is reused when there is one, and a new view is made only otherwise.
    std::shared_ptr<pf::AnnotationView> view = map.dequeueReusableAnnotationView(kReuse);
    if (!view) view = std::make_shared<pf::AnnotationView>(annotation, kReuse);
    view->setAnnotation(annotation);
    view->setCanShowCallout(true);
    // Only End markers get the route image, and every marker addPoint makes is an End marker.
    view->setImage(point->type == RouteAnnotation::End ? pf::Image::named(QStringLiteral("lineAnnotation")) : nullptr);
    view->setCenterOffset({0, -kMarkerTipPoints});  // the marker's tip on the point
    return view;
}

std::shared_ptr<pf::OverlayView> TourLineDetailController::mapViewViewForOverlay(
    pf::MapView&, const std::shared_ptr<pf::Overlay>& overlay) {
    auto line = std::dynamic_pointer_cast<pf::Polyline>(overlay);
    if (!line) return nullptr;
    auto view = std::make_shared<pf::PolylineView>(line);
    // The colours are picked at random each time a view is made, so a redrawn route may change
    // colour.
    view->setFillColor(randomColor());
    view->setStrokeColor(randomColor());
    view->setLineWidth(5);
    return view;
}

// ---- day table ------------------------------------------------------------------------------

const pf::Value& TourLineDetailController::stopsOfDay(int section) const {
    // Out-of-range sections get this shared empty value, so callers see no stops.
    static const pf::Value nothing;
    if (section < 0 || section >= static_cast<int>(dataSource_.size())) return nothing;
    return dataSource_[static_cast<size_t>(section)]["itemList"];
}

QString TourLineDetailController::stopNumeral(int number) {
    // Numbers 1 to 6 come from SysConfig.
    if (number >= 1 && number <= 6) return SysConfig::getWordsByNumer(number);
    // Numbers outside 1 to 9999 are written as decimal digits.
    if (number < 1 || number > 9999) return QString::number(number);
    static const QString digits = QStringLiteral("零一二三四五六七八九");
    static const QString units[] = {QString(), QStringLiteral("十"), QStringLiteral("百"), QStringLiteral("千")};
    QString out;
    bool gap = false;  // a zero passed since the last digit written
    for (int place = 3; place >= 0; --place) {
        int power = 1;
        for (int i = 0; i < place; ++i) power *= 10;
        const int digit = number / power % 10;
        if (digit == 0) {
            // Leading zeros are skipped, and a run of inner zeros yields a single 零: 1005 gives
            // 一千零五 and 105 gives 一百零五.
            gap = !out.isEmpty();
            continue;
        }
        // The place loop yields, for example, 10 as 十, 23 as 二十三 and 110 as 一百一十.
        if (gap) out += digits[0];
        gap = false;
        // Ten to nineteen read 十, 十一, …, not 一十.
        if (!(place == 1 && digit == 1 && out.isEmpty())) out += digits[digit];
        out += units[place];
    }
    return out;
}

int TourLineDetailController::numberOfSectionsInTableView(pf::TableView&) {
    return static_cast<int>(dataSource_.size());
}

int TourLineDetailController::tableViewNumberOfRowsInSection(pf::TableView&, int section) {
    // Each day's stops make up that day's section.
    return static_cast<int>(stopsOfDay(section).toArray().size());
}

std::shared_ptr<pf::TableViewCell> TourLineDetailController::tableViewCellForRowAtIndexPath(
    pf::TableView& tableView, const pf::IndexPath& indexPath) {
    auto cell = TourLineCell::cellWithTableView(tableView);
    if (!cell) return std::make_shared<pf::TableViewCell>();
    // Stops are numbered from 1 within each day, so every section starts again at stop one.
    const pf::Value& stop = stopsOfDay(indexPath.section).at(indexPath.row);
    if (pf::Label* title = cell->title()) {
        title->setText(QStringLiteral("第%1站：%2").arg(stopNumeral(indexPath.row + 1), stop["name"].toString()));
    }
    if (pf::ImageView* picture = cell->imageShow()) {
        // The stop's "titleImg" is loaded, with "zanwu" used as the placeholder image.
        setImageWithUrlStringUnAppendingUrl(*picture, stop["titleImg"].toString(), QStringLiteral("zanwu"));
    }
    if (pf::Label* note = cell->introduction()) note->setText(stop["note"].toString());
    return cell;
}

std::optional<double> TourLineDetailController::tableViewHeightForRowAtIndexPath(pf::TableView&, const pf::IndexPath&) {
    return kRowHeight;
}

std::optional<double> TourLineDetailController::tableViewHeightForHeaderInSection(pf::TableView&, int) {
    return kHeaderHeight;
}

std::shared_ptr<pf::View> TourLineDetailController::tableViewViewForHeaderInSection(pf::TableView&, int section) {
    // A new header is made on every call, titled from the day's "title".
    auto header = std::make_shared<TourLineSectionView>(pf::Rect{0, 0, 320, kHeaderHeight});
    if (section >= 0 && section < static_cast<int>(dataSource_.size())) {
        header->setTitle(dataSource_[static_cast<size_t>(section)]["title"].toString());
    }
    // The first section's header is marked as such.
    header->setIsTheFirstSection(section == 0);
    return header;
}

void TourLineDetailController::tableViewDidSelectRowAtIndexPath(pf::TableView&, const pf::IndexPath& indexPath) {
    const pf::Value& stop = stopsOfDay(indexPath.section).at(indexPath.row);
    // Non-dictionary stops do nothing on tap; otherwise the stop's "vspotId" is opened as the
    // attraction model.
    if (!stop.isDictionary()) return;
    ContentModelRouting::open(navigationController(), pf::Value(kAttractionModel), stop["vspotId"]);
}
