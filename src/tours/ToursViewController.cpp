/*
 * Lists tour lines page by page, with a filter by number of days. viewDidLoad sets up paging_,
 * attaches a load-more footer that calls loadData, ties the spinner and the footer to the paging
 * token's busy state, and requests the first page. request sends each page through
 * ToursLineService. An accepted answer goes to received, which appends it to dataArray_ and
 * reloads the table. Choosing or clearing a day in the filter panel starts a new result set, with
 * or without the "tagIds" query, and loads again. A tapped row opens TourLineDetailController with
 * the item's title and id.
 */
#include "src/tours/ToursViewController.h"

#include "platform/foundation/Delivery.h"
#include "platform/ui/controllers/NavigationController.h"
#include "platform/ui/Nib.h"
#include "platform/ui/Screen.h"
#include "src/tours/TourLineDetailController.h"
#include "src/tours/TourViewCell.h"
#include "src/tours/ToursLineService.h"
#include "src/widgets/AppTabBar.h"
#include "src/widgets/CustomNavigationTitleView.h"
#include "src/widgets/ScreenLayout.h"
#include "src/widgets/UIBarButtonItem+IW.h"
#include "src/widgets/UIImageView+AFNLocal.h"
#include "src/widgets/RequestWait.h"
#include "src/widgets/UIViewController+Addons.h"

namespace {

// The reuse identifier equals the cell's layout name, so the nib registered under it in
// viewDidLoad makes dequeue return TourViewCell rows.
const QString kCellIdentifier = QString::fromLatin1(TourViewCell::layoutName);
const QString kTagKey = QStringLiteral("tagIds");
const QString kAllLoaded = QStringLiteral("数据已加载完");
// Passed to paging_.setPageLimit. Once paging_ reports the set complete, loadData only shows
// kAllLoaded.
constexpr int kPageLimit = 2;
// The table fills the 4-inch screen below the navigation bar; the 3.5-inch one is 88 points lower.
constexpr double kTableTopPoints = kBarsHeight;
// On the shorter screen viewDidLoad cuts this to 504 − 88 = 416.
constexpr double kTableHeightPoints = 504;
constexpr double kShorterScreenPoints = 88;

// The filter's choices. When one is chosen, its "value" becomes the "tagIds" query of the next
// result set.
pf::Value dayList() {
    return pf::Value(pf::Array{
        pf::Dictionary{{QStringLiteral("name"), QStringLiteral("一日游")}, {QStringLiteral("value"), 1904}},
        pf::Dictionary{{QStringLiteral("name"), QStringLiteral("二日游")}, {QStringLiteral("value"), 1024}},
        pf::Dictionary{{QStringLiteral("name"), QStringLiteral("三日游")}, {QStringLiteral("value"), QStringLiteral("3099")}},
    });
}

}  // namespace

// ---- layout ---------------------------------------------------------------------------------

void ToursViewController::registerLayouts() {
    // The cell layout is registered along with the screen's, because viewDidLoad registers the
    // table's nib under the cell's name.
    pf::Nib::registerNib(QString::fromLatin1(layoutName), &ToursViewController::buildLayout);
    TourViewCell::registerLayout();
}

// The table below the navigation bar and the activity indicator in its middle.
std::vector<std::shared_ptr<pf::View>> ToursViewController::buildLayout(pf::Responder* owner) {
    const pf::Rect screen = pf::Screen::main().bounds();
    auto root = std::make_shared<pf::View>(screen);
    root->setBackgroundColor(pf::Color::rgb(244, 244, 240));
    root->setAutoresizingMask(pf::AutoresizingFlexibleWidth | pf::AutoresizingFlexibleHeight);

    auto table = std::make_shared<pf::TableView>(pf::Rect{0, kTableTopPoints, screen.width, kTableHeightPoints});
    table->setBackgroundColor(pf::Color::white());
    auto spinner = std::make_shared<pf::ActivityIndicatorView>(pf::ActivityIndicatorViewStyle::Gray);
    // The spinner sits 200 points below the table's top, centred across the screen.
    spinner->setCenter({screen.width / 2, kTableTopPoints + 200});

    root->addSubview(table);
    root->addSubview(spinner);
    // The outlets, data source and delegate are set only when the owner is this controller; any
    // other owner gets the views without them.
    if (auto* self = dynamic_cast<ToursViewController*>(owner)) {
        self->table_ = table.get();
        self->mask_ = spinner.get();
        table->setDataSource(self);
        table->setDelegate(self);
    }
    return {root};
}

// ---- lifecycle ------------------------------------------------------------------------------

ToursViewController::ToursViewController(const QString& nibName) : pf::ViewController(nibName) {
    // Registers both layouts when either one is missing, so this controller can be built even
    // before registerTourScreens has run.
    if (!pf::Nib::exists(nibName) || !pf::Nib::exists(kCellIdentifier)) registerLayouts();
}

ToursViewController::~ToursViewController() {
    // Removes the load-more footer attached in viewDidLoad; footer_ is empty if the view never
    // loaded or had no table.
    if (footer_) footer_->remove();
}

void ToursViewController::viewDidLoad() {
    pf::ViewController::viewDidLoad();
    setAutomaticallyAdjustsScrollViewInsets(false);
    pf::TableView* tableView = table();
    // Example: a 504-point table below the bars becomes 416 points tall on a screen that is not
    // four-inch.
    if (tableView && !pf::Screen::main().isFourInch()) {
        pf::Rect frame = tableView->frame();
        frame.height -= kShorterScreenPoints;
        tableView->setFrame(frame);
    }
    // The fixed parameters and the page limit are set before startResultSet opens the first set.
    paging_.setFixedParameters({{QStringLiteral("channelIds"), kChannelId}, {QStringLiteral("modelIds"), kModelId}});
    paging_.setPageLimit(kPageLimit);
    paging_.startResultSet();

    if (tableView) {
        footer_ = pf::LoadMoreFooter::attach(tableView, pf::deliveryTo(this, [](ToursViewController& self) {
            self.loadData();
        }));
    }
    // The first page is appended to an empty array.
    dataArray_.clear();
    // The spinner waits on the first page and goes with it; the footer ends with every page it
    // waits on, whatever becomes of it.
    requestwait::spin(paging_.token(), mask(), requestwait::AtEnd::Remove);
    // Every time the token stops being busy, the footer's refreshing ends, whether the page
    // arrived or failed.
    paging_.token().addBusyHandler(pf::deliveryTo(this, [](ToursViewController& self, bool busy) {
        if (!busy && self.footer_) self.footer_->endRefreshing();
    }));
    // The first page: the service's own parameters (no "pageNo").
    if (const std::optional<PagedQuery::Page> first = paging_.nextPage()) request(*first, true);

    if (tableView) {
        // Separators are off because each cell draws its own bottom line.
        tableView->registerNib(pf::Nib::named(kCellIdentifier), kCellIdentifier);
        tableView->setSeparatorStyle(pf::TableViewCellSeparatorStyle::None);
    }
    dataOfFilter_ = pf::Value(pf::Dictionary{{QStringLiteral("dayList"), dayList()}});
    // One section, "日程", over the day list; choiceAt reads the chosen entry from it.
    filterSource_.setSections({{QStringLiteral("日程"), dataOfFilter_["dayList"]}});
    filterSource_.setChoiceHandler(pf::deliveryTo(this, [](ToursViewController& self, FilterView& view, const pf::IndexPath& indexPath, bool selected) {
        self.filterViewDidSelectedAtIndexPathWithSelStatus(view, indexPath, selected);
    }));
    filterPanel_.install(*view(), &filterSource_);
}

void ToursViewController::viewWillAppear(bool animated) {
    pf::ViewController::viewWillAppear(animated);
    // The title, hidden tab bar, back item and closed-filter icon are set again each time the
    // screen appears.
    navigationItem()->setTitleView(std::make_shared<CustomNavigationTitleView>(QStringLiteral("推荐路线")));
    apptabbar::hide(*this);
    setBackItem(*this);
    setFilterItem(QStringLiteral("shaixuan"));
}

// ---- loading --------------------------------------------------------------------------------

pf::Dictionary ToursViewController::param() const {
    // Example: the fixed channelIds and modelIds, then "tagIds" when a day is chosen (a query key
    // replaces a fixed key of the same name), then the page key with the current page number.
    pf::Dictionary out = paging_.fixedParameters();
    for (const auto& [key, value] : paging_.query()) out.set(key, value);
    out.set(paging_.pageKey(), paging_.pageNo());
    return out;
}

// The next page of the result set while fewer than two are in; after that only the toast.
void ToursViewController::loadData() {
    // No request will end the footer's refreshing here, so it is ended directly after the toast.
    if (paging_.isComplete()) {
        showAlertWIthMessage(*this, kAllLoaded, QString());
        if (footer_) footer_->endRefreshing();
        return;
    }
    // A page on its way: its answer ends the footer's refreshing.
    if (const std::optional<PagedQuery::Page> page = paging_.nextPage()) request(*page, false);
}

void ToursViewController::request(const PagedQuery::Page& page, bool serviceDefault) {
    auto failed = pf::deliveryTo(this, [page](ToursViewController& self, const pf::HttpError&) {
        // The failure notice appears only when paging_.fail accepts the failed page.
        if (self.paging_.fail(page)) requestwait::showFailure(self);
    });
    // The first page sends an empty dictionary, so the service uses its own defaults; later pages
    // send the page's parameters.
    ToursLineService::requestToursLineList(serviceDefault ? pf::Dictionary() : page.parameters,
                                           pf::deliveryTo(this, [page, serviceDefault](ToursViewController& self, const pf::Value& list) {
                                               // An answer that paging_ does not accept is dropped
                                               // without touching the rows.
                                               if (!self.paging_.accept(page, list)) return;
                                               // Checked before received appends the list's items.
                                               const bool empty = list.toArray().empty();
                                               self.received(page, list);
                                               if (serviceDefault) return;
                                               // Only later pages show the toast on an empty
                                               // answer; an empty first page just leaves the table
                                               // empty.
                                               if (empty) showAlertWIthMessage(self, kAllLoaded, QString());
                                           }),
                                           failed);
}

void ToursViewController::received(const PagedQuery::Page&, const pf::Value& list) {
    for (const pf::Value& item : list.toArray()) dataArray_.push_back(item);
    if (pf::TableView* tableView = table()) tableView->reloadData();
}

// ---- filter ---------------------------------------------------------------------------------

void ToursViewController::setFilterItem(const QString& image) {
    navigationItem()->setRightBarButtonItem(
        FilterPanelSlide::item(image, weakAction(this, &ToursViewController::filter)));
}

void ToursViewController::filter() {
    // With no panel installed, the button does nothing.
    if (!filterPanel_.panel()) return;
    filterPanel_.toggle();
    // The bar item's image follows the panel's new open or closed state.
    setFilterItem(filterPanel_.itemImage());
}

// The argument is ignored; every call returns the whole day list.
pf::Value ToursViewController::fetchedAndSortWithValid(int) const { return dataOfFilter_["dayList"]; }

void ToursViewController::filterViewDidSelectedAtIndexPathWithSelStatus(FilterView&, const pf::IndexPath& indexPath,
                                                                        bool selected) {
    // The new set starts and the old rows go before the query changes. loadData then asks for a
    // page with the query set below.
    paging_.startResultSet();
    dataArray_.clear();
    // The rows of the old set go at once: a tap must not reach an item that is no longer there.
    if (pf::TableView* tableView = table()) tableView->reloadData();
    // A choice made in the open panel closes it.
    if (filterPanel_.isShown()) filter();
    if (selected) {
        // Example: choosing 二日游 sets "tagIds" to 1024; clearing the choice removes the key, so the
        // next set is unfiltered.
        paging_.setQueryValue(kTagKey, filterSource_.choiceAt(indexPath)["value"]);
    } else {
        paging_.removeQueryValue(kTagKey);
    }
    loadData();
}

// ---- rows -----------------------------------------------------------------------------------

int ToursViewController::tableViewNumberOfRowsInSection(pf::TableView&, int) {
    return static_cast<int>(dataArray_.size());
}

std::shared_ptr<pf::TableViewCell> ToursViewController::tableViewCellForRowAtIndexPath(pf::TableView& tableView,
                                                                                     const pf::IndexPath& indexPath) {
    auto cell = std::dynamic_pointer_cast<TourViewCell>(tableView.dequeueReusableCell(kCellIdentifier, indexPath));
    // When dequeue does not give a TourViewCell, a plain empty cell is returned.
    if (!cell) return std::make_shared<pf::TableViewCell>();
    cell->setSelectionStyle(pf::TableViewCellSelectionStyle::None);
    // A row outside dataArray_ gets the cell unfilled, with its picture and title left as they
    // were.
    if (indexPath.row < 0 || indexPath.row >= static_cast<int>(dataArray_.size())) return cell;
    const pf::Value& item = dataArray_[static_cast<size_t>(indexPath.row)];
    if (pf::ImageView* picture = cell->picView()) {
        // The picture loads from the item's "titleImg", with "zanwu" as the fallback image.
        setImageWithUrlStringUnAppendingUrl(*picture, item["titleImg"].toString(), QStringLiteral("zanwu"));
    }
    if (pf::Label* title = cell->titleLabel()) title->setText(item["title"].toString());
    return cell;
}

std::optional<double> ToursViewController::tableViewHeightForRowAtIndexPath(pf::TableView&, const pf::IndexPath&) {
    // Every row has the cell layout's fixed height of 180.
    return TourViewCell::rowHeight;
}

void ToursViewController::tableViewDidSelectRowAtIndexPath(pf::TableView&, const pf::IndexPath& indexPath) {
    // An out-of-range row, or a screen with no navigation controller, opens nothing.
    if (indexPath.row < 0 || indexPath.row >= static_cast<int>(dataArray_.size())) return;
    pf::NavigationController* nav = navigationController();
    if (!nav) return;
    const pf::Value& item = dataArray_[static_cast<size_t>(indexPath.row)];
    auto detail = std::make_shared<TourLineDetailController>();
    detail->setLineName(item["title"].toString());
    detail->setID(item["id"].toString());
    // The detail controller is pushed with animation; it makes its own request for the line once
    // its screen loads.
    nav->pushViewController(detail, true);
}
