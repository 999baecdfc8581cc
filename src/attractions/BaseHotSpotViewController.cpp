/*
 * A paged list of hotspots (the hotel or attraction type in hotSpotType_), with a search row, a
 * tag filter panel and a map of the loaded rows. The first request waits for a location: a device
 * fix, or on failure or with location services off, fallbackLocation; setupRefresh then attaches
 * the load-more footer, whose refreshing drives footerRereshing. paging_ hands out each page and
 * checks each answer, and accepted records are appended to dataSource_ before the table reloads.
 * The search text and the filter keys live together in paging_'s query: searchQuery and param read
 * them back, and search, filtering and reloadData all restart the result set through
 * startResultSet.
 */
#include "src/attractions/BaseHotSpotViewController.h"

#include "platform/map/CoordinateConverter.h"

#include "platform/foundation/Delivery.h"
#include "platform/ui/controls/Button.h"
#include "platform/ui/Font.h"
#include "platform/ui/controllers/NavigationController.h"
#include "platform/ui/Nib.h"
#include "platform/ui/Screen.h"
#include "platform/ui/controllers/Storyboard.h"
#include "src/screens/HotSpotMapInput.h"
#include "src/content/HotSpotRow.h"
#include "src/config/AppCache.h"
#include "src/config/SysConfig.h"
#include "src/screens/ContentModelRouting.h"
#include "src/store/BaseDao.h"
#include "src/store/BaseDomain.h"
#include "src/store/TagAccessor.h"
#include "src/widgets/AppTabBar.h"
#include "src/widgets/ImageTitleContentCell.h"
#include "src/widgets/RequestWait.h"
#include "src/widgets/ScreenLayout.h"
#include "src/widgets/UIBarButtonItem+IW.h"

#include <QRegularExpression>

namespace {

// Border colour of both search-row buttons; the search button's background and the map button's
// title colour.
const pf::Color kGreen = pf::Color::rgb(89, 167, 58);
const QString kCellIdentifier = QStringLiteral("ImageTitleContentCell");
const QString kHotspotPic = QStringLiteral("HotspotPic");
const QString kSearchKey = QStringLiteral("search");
constexpr double kRowHeightPoints = 100;
constexpr double kTableTopPoints = 108;  // below the navigation bar and the search row
// Where distances are measured from without a fix, unless the configuration names a place.
constexpr pf::LocationCoordinate2D kFallback{39.9042, 116.4074};

// Both buttons of the search row share this style and swap text and background colours: search is
// white on green, map is green on white.
std::shared_ptr<pf::Button> makeButton(const pf::Rect& frame, const QString& title, const pf::Color& text,
                                       const pf::Color& background) {
    auto button = pf::Button::create();
    button->setFrame(frame);
    button->setTitle(title);
    button->setTitleColor(text);
    button->setBackgroundColor(background);
    button->titleLabel()->setFont(pf::Font::systemFont(15));
    button->layer().cornerRadius = 4;
    button->layer().borderWidth = 1;
    button->layer().borderColor = kGreen;
    return button;
}

// The query of a result set: "search" (when there is text), then the filter keys.
pf::Dictionary queryOf(const QString& search, const pf::Dictionary& filter) {
    pf::Dictionary query;
    if (!search.isEmpty()) query.set(kSearchKey, search);
    for (const auto& [key, value] : filter) query.set(key, value);
    return query;
}

}  // namespace

// ---- layout ---------------------------------------------------------------------------------

void BaseHotSpotViewController::registerLayouts() {
    // The same builder serves three layout names, so the subclass screens get this one view tree;
    // the cell layout is registered only when no layout of that name exists yet.
    for (const char* name : {layoutName, "GoWhereView", "LiveWhereView"}) {
        pf::Nib::registerNib(QString::fromLatin1(name), &BaseHotSpotViewController::buildLayout);
    }
    if (!pf::Nib::exists(kCellIdentifier)) ImageTitleContentCell::registerLayout();
}

// The search row below the navigation bar (field, search button, map button), the table below it
// and the activity indicator in the middle of the table.
std::vector<std::shared_ptr<pf::View>> BaseHotSpotViewController::buildLayout(pf::Responder* owner) {
    // Every frame comes from the main screen's bounds: on a 375×667 screen the table is 375×559
    // starting at y 108, and the spinner sits at (187.5, 387.5), the middle of the table.
    const pf::Rect screen = pf::Screen::main().bounds();
    auto root = std::make_shared<pf::View>(screen);
    root->setBackgroundColor(pf::Color::rgb(244, 244, 240));
    root->setAutoresizingMask(pf::AutoresizingFlexibleWidth | pf::AutoresizingFlexibleHeight);

    const double top = kTableTopPoints;
    auto table = std::make_shared<pf::TableView>(pf::Rect{0, top, screen.width, screen.height - top});
    table->setAutoresizingMask(pf::AutoresizingFlexibleWidth | pf::AutoresizingFlexibleHeight);
    table->setBackgroundColor(pf::Color::white());

    auto bar = std::make_shared<pf::View>(pf::Rect{0, kBarsHeight, screen.width, 44});
    bar->setBackgroundColor(pf::Color::white());
    auto line = std::make_shared<pf::View>(pf::Rect{0, 43, screen.width, 1});
    line->setBackgroundColor(pf::Color::rgb(216, 216, 216));
    bar->addSubview(line);

    auto field = std::make_shared<pf::TextField>(pf::Rect{10, 7, 204, 30});
    field->setBackgroundColor(pf::Color::white());
    field->layer().borderWidth = 1;
    field->layer().borderColor = pf::Color::rgb(216, 216, 216);
    field->layer().cornerRadius = 4;
    field->setLeftView(std::make_shared<pf::View>(pf::Rect{0, 0, 8, 30}));
    field->setLeftViewMode(pf::TextFieldViewMode::Always);
    field->setFont(pf::Font::systemFont(14));
    field->setPlaceholder(QStringLiteral("请输入关键字"));
    bar->addSubview(field);

    auto search = makeButton({222, 7, 44, 30}, QStringLiteral("搜索"), pf::Color::white(), kGreen);
    auto map = makeButton({270, 7, 44, 30}, QStringLiteral("地图"), kGreen, pf::Color::white());
    bar->addSubview(search);
    bar->addSubview(map);

    auto spinner = std::make_shared<pf::ActivityIndicatorView>(pf::ActivityIndicatorViewStyle::Gray);
    spinner->setCenter({screen.width / 2, top + (screen.height - top) / 2});
    spinner->setAutoresizingMask(pf::AutoresizingFlexibleTopMargin | pf::AutoresizingFlexibleBottomMargin);

    // Order sets stacking: the bar and spinner are added after the table, so they draw over it.
    root->addSubview(table);
    root->addSubview(bar);
    root->addSubview(spinner);

    // Outlets and handlers are wired only when the owner is this class; any other owner gets the
    // bare views. The stored pointers are non-owning and point into the returned tree.
    if (auto* self = dynamic_cast<BaseHotSpotViewController*>(owner)) {
        self->tableView_ = table.get();
        self->searchText_ = field.get();
        self->activityIndicator_ = spinner.get();
        self->searchButton_ = search.get();
        self->mapButton_ = map.get();
        table->setDataSource(self);
        table->setDelegate(self);
        field->setDelegate(self);
        search->addTarget(self, &BaseHotSpotViewController::search, pf::ControlEventTouchUpInside);
        map->addTarget(self, &BaseHotSpotViewController::mapShow, pf::ControlEventTouchUpInside);
    }
    return {root};
}

// The configured value is two numbers separated by spaces and/or commas, e.g. "12.5, 45" splits to
// ["12.5", "45"] and gives latitude 12.5, longitude 45. An empty value, one or three parts, or a
// part that is not a number all give kFallback.
pf::LocationCoordinate2D BaseHotSpotViewController::fallbackLocation() {
    static const QRegularExpression separator(QStringLiteral("[\\s,]+"));
    const QStringList parts =
        SysConfig::getValue(QStringLiteral("Fallback Location")).toString().trimmed().split(separator);
    bool latOk = false, lngOk = false;
    if (parts.size() == 2) {
        const pf::LocationCoordinate2D c{parts[0].toDouble(&latOk), parts[1].toDouble(&lngOk)};
        if (latOk && lngOk) return c;
    }
    return kFallback;
}

// ---- lifecycle ------------------------------------------------------------------------------

BaseHotSpotViewController::BaseHotSpotViewController(const QString&)
    : pf::ViewController(QString::fromLatin1(layoutName)) {
    // Registering here makes the named layout exist before the view loads, even when no start-up
    // registration has run.
    registerLayouts();
}

// The footer is taken off the table, and the location manager is detached and stopped, so no later
// location callback is delivered to this object.
BaseHotSpotViewController::~BaseHotSpotViewController() {
    if (footer_) footer_->remove();
    if (locationManager_) {
        locationManager_->setDelegate(nullptr);
        locationManager_->stopUpdatingLocation();
    }
}

void BaseHotSpotViewController::viewDidLoad() {
    pf::ViewController::viewDidLoad();
    setAutomaticallyAdjustsScrollViewInsets(false);
    dataSource_.clear();
    // dataSourceTp_ is reset to match dataSource_ here and after every change to the rows.
    dataSourceTp_ = dataSource_;
    // With location services on, loading waits for the first fix or a failure; with them off, it
    // starts right away from the fallback location.
    if (pf::LocationManager::locationServicesEnabled()) {
        locationManager_ = std::make_unique<pf::LocationManager>();
        locationManager_->setDelegate(this);
        locationManager_->startUpdatingLocation();
    } else {
        userLocal_ = fallbackLocation();
        setupRefresh();
    }
    setBackItem(*this);
    if (searchText()) searchText()->setReturnKeyType(pf::ReturnKeyType::Done);
    apptabbar::hide(*this);
    if (pf::TableView* table = tableView()) {
        table->registerNib(pf::Nib::named(kCellIdentifier), kCellIdentifier);
        table->setSeparatorColor(pf::Color::clear());
    }
    // The spinner turns through the wait for the first fix and ends with the first page; the
    // footer ends with every page it waits on, whatever becomes of it.
    maskWait_.follow(paging_.token(), activityIndicator());
    maskWait_.start();
    iservice_.setDelegate(this);
    paging_.token().addBusyHandler(pf::deliveryTo(this, [](BaseHotSpotViewController& self, bool busy) {
        if (!busy && self.footer_) self.footer_->endRefreshing();
    }));
}

// ---- location -------------------------------------------------------------------------------

void BaseHotSpotViewController::locationManagerDidUpdateLocations(pf::LocationManager& manager,
                                                                  const std::vector<pf::Location>& locations) {
    // An empty update changes nothing; otherwise the last entry of the list is used.
    if (locations.empty()) return;
    // Distances are measured against records in the map service's coordinates, and every stored
    // last location is in that system: the device's fix is converted first.
    userLocal_ = pf::CoordinateConverter::fromDevice(locations.back().coordinate());
    // Updates stop after the first fix, so every distance on the list is measured from that one
    // point.
    manager.stopUpdatingLocation();
    // The converted coordinate is also stored in AppCache as the current location.
    AppCache::setCurrentLocationLat(pf::Value(userLocal_.latitude));
    AppCache::setCurrentLocationLng(pf::Value(userLocal_.longitude));
    setupRefresh();
}

// A failed fix still starts loading, measured from the configured or built-in fallback.
void BaseHotSpotViewController::locationManagerDidFailWithError(pf::LocationManager&, const pf::LocationError&) {
    userLocal_ = fallbackLocation();
    setupRefresh();
}

// ---- loading --------------------------------------------------------------------------------

// Loading starts once: later location callbacks find the footer in place.
void BaseHotSpotViewController::setupRefresh() {
    // Also returns while the table is not there, so no footer is attached to a missing table.
    if (footer_ || !tableView()) return;
    footer_ = pf::LoadMoreFooter::attach(tableView(), pf::deliveryTo(this, [](BaseHotSpotViewController& self) {
        self.footerRereshing();
    }));
    // Loading begins through the footer's refresh rather than by a direct request.
    footer_->beginRefreshing();
    footer_->setRefreshingText(QStringLiteral("正在帮你加载中..."));
}

// Asks for the next page of the result set, unless one is on its way or the last one is in.
void BaseHotSpotViewController::footerRereshing() {
    const std::optional<PagedQuery::Page> page = paging_.nextPage();
    if (!page) return;
    // A footer hidden by the last page of a plain list is shown again only when a search query is
    // set.
    if (footer_ && !searchQuery().isEmpty()) footer_->setHidden(false);
    iservice_.requestHotspotByType(
        hotSpotType_, page->parameters,
        pf::deliveryTo(this, [page = *page](BaseHotSpotViewController& self, const pf::Value& answer) {
            if (!self.paging_.accept(page, answer)) return;
            self.responseWithData(answer["list"]);
        }),
        // The list keeps its rows; the next pull asks the same page again.
        pf::deliveryTo(this, [page = *page](BaseHotSpotViewController& self, const pf::HttpError&) {
            // The failure message appears only when paging_.fail reports that it should.
            if (self.paging_.fail(page)) requestwait::showFailure(self);
        }));
}

void BaseHotSpotViewController::responseWithData(const pf::Value& list) {
    // Records are appended, so rows build up page by page until startResultSet or a filter choice
    // clears them.
    for (const pf::Value& record : list.toArray()) dataSource_.push_back(record);
    dataSourceTp_ = dataSource_;
    tableRefresh();
}

void BaseHotSpotViewController::tableRefresh() {
    // Once the last page is in, the footer is hidden before the reload, and refreshing ends after
    // it.
    if (footer_ && paging_.isLastPage()) footer_->setHidden(true);
    if (tableView()) tableView()->reloadData();
    if (footer_) footer_->endRefreshing();
}

// A new result set: page 1 of the current query into an empty table. Before the first fix the
// query waits for the loading to start.
void BaseHotSpotViewController::startResultSet(const QString& search, const pf::Dictionary& filter) {
    // The rows are cleared and the table reloaded before page 1 is asked for, so rows of the old
    // query never mix with the new ones. Without a footer yet, setupRefresh starts the new query
    // later.
    paging_.setQuery(queryOf(search, filter));
    paging_.startResultSet();
    dataSource_.clear();
    dataSourceTp_ = dataSource_;
    if (tableView()) tableView()->reloadData();
    if (!footer_) return;
    // Ending and then beginning the refresh restarts the footer for the new set.
    footer_->setHidden(false);
    footer_->endRefreshing();
    footer_->beginRefreshing();
}

void BaseHotSpotViewController::search() {
    pf::TextField* field = searchText();
    if (field) field->resignFirstResponder();
    const QString text = field ? field->text() : QString();
    // Example: an empty field with no stored search just loads the next page; an empty field while
    // "湖" is stored starts a new set with no search, keeping the filter keys.
    if (text.isEmpty() && searchQuery().isEmpty()) {
        // Nothing to search for: the next page of the list, if there is one.
        if (footer_) footerRereshing();
        return;
    }
    startResultSet(text, param());
}

// The current search text stays; only the filter keys are replaced.
void BaseHotSpotViewController::reloadData(const pf::Dictionary& param) {
    startResultSet(searchQuery(), param);
}

QString BaseHotSpotViewController::searchQuery() const {
    return paging_.query()[kSearchKey].toString();
}

// Example: a query {search: "湖", level: 5} gives the filter {level: 5}.
pf::Dictionary BaseHotSpotViewController::param() const {
    pf::Dictionary filter;
    for (const auto& [key, value] : paging_.query()) {
        if (key != kSearchKey) filter.set(key, value);
    }
    return filter;
}

bool BaseHotSpotViewController::textFieldShouldReturn(pf::TextField& field) {
    field.resignFirstResponder();
    return true;
}

// ---- rows -----------------------------------------------------------------------------------

int BaseHotSpotViewController::tableViewNumberOfRowsInSection(pf::TableView&, int) {
    return static_cast<int>(dataSource_.size());
}

std::shared_ptr<pf::TableViewCell> BaseHotSpotViewController::tableViewCellForRowAtIndexPath(
    pf::TableView& tableView, const pf::IndexPath& indexPath) {
    auto cell =
        std::dynamic_pointer_cast<ImageTitleContentCell>(tableView.dequeueReusableCell(kCellIdentifier, indexPath));
    if (!cell) return std::make_shared<pf::TableViewCell>();
    cell->setSelectionStyle(pf::TableViewCellSelectionStyle::None);
    // A row outside dataSource_ keeps the dequeued cell as it is, without filling it.
    if (indexPath.row >= 0 && indexPath.row < static_cast<int>(dataSource_.size())) {
        HotSpotRow::fill(*cell, dataSource_[static_cast<size_t>(indexPath.row)], hotSpotType_, userLocal_);
    }
    // Every cell request dismisses the keyboard, so scrolling the table closes it.
    if (searchText()) searchText()->resignFirstResponder();
    return cell;
}

std::optional<double> BaseHotSpotViewController::tableViewHeightForRowAtIndexPath(pf::TableView&,
                                                                                const pf::IndexPath&) {
    return kRowHeightPoints;
}

void BaseHotSpotViewController::tableViewDidSelectRowAtIndexPath(pf::TableView& tableView,
                                                                 const pf::IndexPath& indexPath) {
    // Deselection depends on deselectsTappedRow; an out-of-range row or a record that is not a
    // BaseDomain then opens nothing.
    if (deselectsTappedRow()) tableView.deselectRowAtIndexPath(indexPath, true);
    if (indexPath.row < 0 || indexPath.row >= static_cast<int>(dataSource_.size())) return;
    auto record = dataSource_[static_cast<size_t>(indexPath.row)].as<BaseDomain>();
    if (!record) return;
    const bool hotel = hotSpotType_ == HotspotService::kHotelType;
    // The hotel type routes as "11" and any other type as "10", with the record's "sid" as the id.
    ContentModelRouting::open(navigationController(), pf::Value(hotel ? QStringLiteral("11") : QStringLiteral("10")),
                              record->value(QStringLiteral("sid")));
}

// ---- map ------------------------------------------------------------------------------------

void BaseHotSpotViewController::mapShow() {
    pf::NavigationController* nav = navigationController();
    if (!nav) return;
    openNearbyMap(*nav, [this](HotSpotMapInput& input) {
        // The map gets every loaded row, not only the visible ones, along with the hotspot type.
        input.setArray(dataSource_);
        input.setPhotoIndex(1);
        input.setDistinguishIndex(hotSpotType_);
    });
}

// ---- filter ---------------------------------------------------------------------------------

void BaseHotSpotViewController::setupFilter(const TagFilterSections& sections) {
    // The query keeps only its search text, so filter keys from an earlier setup are dropped.
    paging_.setQuery(queryOf(searchQuery(), pf::Dictionary()));
    setFilterItem(QStringLiteral("shaixuan"));
    dataOfFilter_ = TagAccessor::tagFetchedByJD(sections.tagFile());
    filterSource_.setSections(sections.panelSections(dataOfFilter_));
    filterSource_.setChoiceHandler(pf::deliveryTo(this, [](BaseHotSpotViewController& self, FilterView& view, const pf::IndexPath& indexPath, bool selected) {
        self.filterViewDidSelectedAtIndexPathWithSelStatus(view, indexPath, selected);
    }));
    // The panel is installed over this screen's view, with filterSource_ supplying its sections.
    filterPanel_.install(*view(), &filterSource_);
}

void BaseHotSpotViewController::setFilterItem(const QString& image) {
    navigationItem()->setRightBarButtonItem(
        FilterPanelSlide::item(image, weakAction(this, &BaseHotSpotViewController::filter)));
}

void BaseHotSpotViewController::filter() {
    // Does nothing until setupFilter has installed a panel; the bar item's image then follows the
    // panel's state.
    if (!filterPanel_.panel()) return;
    filterPanel_.toggle();
    setFilterItem(filterPanel_.itemImage());
}

pf::Value BaseHotSpotViewController::fetchedAndSortWithValid(int section) const {
    return filterSource_.choicesAt(section);
}

void BaseHotSpotViewController::filterViewDidSelectedAtIndexPathWithSelStatus(FilterView&,
                                                                              const pf::IndexPath& indexPath,
                                                                              bool selected) {
    BaseDao::deleteEntityByName(kHotspotPic);  // a new set of records starts without the old pictures
    dataSource_.clear();
    // A section with no key stops here, after the pictures and rows have already been cleared.
    const QString key = TagFilterSections::keyForSection(indexPath.section);
    if (key.isEmpty()) return;
    pf::Dictionary filter = param();
    // Selecting sets the section's key to the choice's "value", and deselecting removes the key;
    // reloadData then restarts with the current search text.
    if (selected) {
        filter.set(key, filterSource_.choiceAt(indexPath)["value"]);
    } else {
        filter.remove(key);
    }
    reloadData(filter);
}
