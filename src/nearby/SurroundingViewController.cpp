/*
 * Runs the nearby map screen. It builds the map, spinner, zoom and locate buttons and the two
 * loaded panels, then asks NearbyRequests for result sets and turns each answer into the items in
 * array_ or the search results in dataArray_, which pins_ draws. The category buttons, the filter
 * sections and the search field each start a new set. Most handlers replace or extend array_ and
 * redraw; the list search draws its results on their own. Location updates feed currentLocal_ and
 * the map's user marker, and the stored location in AppCache serves distances and, before the
 * first fix, the locate button.
 */
#include "src/nearby/SurroundingViewController.h"

#include "platform/foundation/Delivery.h"
#include "platform/ui/Image.h"
#include "platform/ui/Nib.h"
#include "platform/ui/Screen.h"
#include "platform/ui/controllers/NavigationController.h"
#include "platform/ui/controllers/Storyboard.h"
#include "src/attractions/TagFilterSections.h"
#include "src/config/AppCache.h"
#include "src/config/NSObject+NotNull.h"
#include "src/map/MapSettings.h"
#include "src/map/MapView+ZoomLevel.h"
#include "src/nearby/NearbyItem.h"
#include "src/nearby/SurroundingDataListViewController.h"
#include "src/store/BaseDao.h"
#include "src/store/TagAccessor.h"
#include "src/widgets/AppTabBar.h"
#include "src/widgets/RequestWait.h"
#include "src/widgets/ScreenLayout.h"
#include "src/widgets/ToolNavigationController.h"
#include "src/widgets/UIBarButtonItem+IW.h"
#include "src/widgets/UIImage+WB.h"
#include "src/widgets/UIViewController+Addons.h"

namespace {

// The stored record name that is deleted each time a category or filter choice starts a new set.
const QString kHotspotPic = QStringLiteral("HotspotPic");
const QString kNoData = QStringLiteral("暂无数据");
const QString kNoLocation = QStringLiteral("暂无当前位置信息");
// The slide distance equals the panel width, so a panel parked at x = 320 moves exactly onto the
// screen.
constexpr double kPanelSlideSeconds = 0.5;
constexpr double kPanelWidth = 320;
// The zoom level used whenever the map is centred on a point here.
constexpr unsigned kItemZoomLevel = 14;

}  // namespace

// ---- registration and layouts -----------------------------------------------------------------

void SurroundingViewController::registerScreen() {
    // Registers the scene plus every layout this screen and its list load: the two panels, both
    // pop views and the list with its row.
    pf::Storyboard::registerScene(QStringLiteral("Main"), QString::fromLatin1(sceneName),
                                  [](pf::Storyboard&) { return std::make_shared<SurroundingViewController>(); });
    surroundinglayouts::registerLayouts();
    CustomPaopaoView::registerLayout();
    HotelPopView::registerLayout();
    SurroundingDataListViewController::registerLayouts();
}

void SurroundingViewController::screeningDidLoad(const SurroundingScreeningOutlets& outlets) {
    // Keeps the category container rather than the whole panel, because buttonClicked and
    // categoryButton look for the category buttons among its subviews.
    surroundingScreeningView_ = outlets.categories;
    textName_ = outlets.textName;
    searchBtn_ = outlets.search;
    for (pf::Button* b : outlets.categoryButtons) {
        b->addTarget(this, &SurroundingViewController::buttonClicked, pf::ControlEventTouchUpInside);
    }
    if (outlets.search) outlets.search->addTarget(this, &SurroundingViewController::searchButton, pf::ControlEventTouchUpInside);
}

void SurroundingViewController::audioViewDidLoad(const SurroundAudioOutlets& outlets) {
    // The audio outlets go to audio_ before the play and close buttons are wired here.
    audio_.setOutlets(outlets);
    if (outlets.playAndStop) {
        outlets.playAndStop->addTarget(this, &SurroundingViewController::playAndStopBtn, pf::ControlEventTouchUpInside);
    }
    if (outlets.close) outlets.close->addTarget(this, &SurroundingViewController::closeAudioView, pf::ControlEventTouchUpInside);
}

// ---- lifecycle ----------------------------------------------------------------------------------

SurroundingViewController::SurroundingViewController() = default;

// The location delegate is cleared first, so later updates no longer reach this object; then the
// service is stopped.
SurroundingViewController::~SurroundingViewController() {
    detachServices();
    if (locService_) locService_->stopUserLocationService();
}

void SurroundingViewController::setArray(const pf::Array& records) {
    array_ = records;
    // The opener item is the first record, or an empty value when there are none.
    openerItem_ = records.empty() ? pf::Value() : records.front();
}

bool SurroundingViewController::isFourInch() const {
    return pf::Screen::main().isFourInch();
}

void SurroundingViewController::viewDidLoad() {
    // The filter choices, the list page and the panel flag start fresh each time the view loads.
    param_ = pf::Dictionary();
    pageparm_ = 1;
    isShow_ = true;
    setTitle(isNotEmpty(pf::Value(titleName_)) ? titleName_ : QStringLiteral("我的周边"));

    const pf::Rect bounds = view()->bounds();
    // Four-inch screens use the full bounds; others get a 320 × 416 frame starting below the bars.
    mapView_ = std::make_shared<pf::MapView>(isFourInch() ? bounds : pf::Rect{0, kBarsHeight, 320, 416});
    // The map goes in at index 0, and the spinner, panels and buttons are all inserted above it,
    // so it must exist before any of them.
    view()->insertSubview(mapView_, 0);
    pins_.setMapView(mapView_);

    mask_ = std::make_shared<pf::ActivityIndicatorView>(pf::ActivityIndicatorViewStyle::Gray);
    mask_->setBounds({0, 0, 30, 30});
    mask_->setCenter(bounds.center());
    view()->insertSubviewAbove(mask_, mapView_.get());
    // The spinner has to be handed over before loadData starts the first set.
    requests_.setSpinner(mask_.get());
    // Every failed request of the current set ends in the shared failure message on this screen.
    requests_.setFailureHandler(pf::deliveryTo(this, [](SurroundingViewController& self) { requestwait::showFailure(self); }));

    locService_ = std::make_unique<pf::LocationService>();
    locService_->userLocation().setTitle(QStringLiteral("当前位置"));
    locService_->startUserLocationService();
    mapView_->setUserTrackingMode(pf::UserTrackingMode::Follow);
    mapView_->setShowsUserLocation(true);
    mapView_->setShowsScaleBar(true);
    mapView_->setScrollEnabled(true);
    mapView_->setZoomEnabled(true);
    // Only index_ 0 centres on the default centre; other values leave the map to follow the user.
    if (index_ == 0) setCenterCoordinate(*mapView_, MapSettings::defaultCentre(), kItemZoomLevel, true);

    mapView_->setDelegate(this);
    attachServices();
    creatBtn();

    // The tag file of the kind shown: attractions "JDTags", hotels "ZHTags", else none.
    if (distinguishIndex_ == HotspotService::kAttractionType) {
        // The tags are loaded before attribute, whose showRightBtn builds the filter sections from
        // dataOfFilter_.
        dataOfFilter_ = TagAccessor::tagFetchedByJD(QStringLiteral("JDTags"));
    } else if (distinguishIndex_ == HotspotService::kHotelType) {
        dataOfFilter_ = TagAccessor::tagFetchedByJD(QStringLiteral("ZHTags"));
    }

    // The opening set is started before the pins and panels are built; its answer redraws the
    // items when it arrives.
    loadData();
    audio_.addOverlay();

    // The last stored location, each value narrowed to single precision as it was kept.
    userLocal_ = {static_cast<float>(AppCache::getCurrentLocationLat().toDouble()),
                  static_cast<float>(AppCache::getCurrentLocationLng().toDouble())};

    // The pins are drawn from array_ as set before load, then the audio panel is loaded, then the
    // bars and panels.
    reloadAnnotation();
    reloadAudioView();
    attribute();
}

void SurroundingViewController::viewWillAppear(bool) {
    apptabbar::hide(*this);
    // Paired with viewDidDisappear: the screen is the location delegate only while it is shown.
    attachServices();
    if (mapView_) mapView_->viewWillAppear();
    audio_.setShown(true);
}

void SurroundingViewController::viewDidDisappear(bool) {
    detachServices();
    if (mapView_) mapView_->viewWillDisappear();
    audio_.setShown(false);
}

void SurroundingViewController::attachServices() {
    if (locService_) locService_->setDelegate(this);
}

void SurroundingViewController::detachServices() {
    if (locService_) locService_->setDelegate(nullptr);
}

// ---- bars, panels and buttons -----------------------------------------------------------------

void SurroundingViewController::attribute() {
    view()->setBackgroundColor(pf::Color::white());
    setBackItem(*this, weakAction(this, &SurroundingViewController::back));
    showRightBtn();

    // Loading with this as owner makes screeningDidLoad run during the load. The panel is then
    // parked at x = 320, just off the right edge, until filter slides it in.
    const auto views = pf::Nib::load(QStringLiteral("SurroundingScreening"), this);
    if (!views.empty()) {
        filterView_ = views.front();
        filterView_->setFrame({320, kBarsHeight, kPanelWidth, 166});
        view()->insertSubviewAbove(filterView_, mapView_.get());
    }

    loctionBtn_ = pf::Button::create();
    // The locate button sits lower on four-inch screens (y 450) than on others (y 362).
    loctionBtn_->setFrame(isFourInch() ? pf::Rect{20, 450, 50, 50} : pf::Rect{20, 362, 50, 50});
    if (auto image = imageWithNamed(QStringLiteral("route_detail_map_locate_normal"))) loctionBtn_->setImage(image);
    loctionBtn_->addTarget(this, &SurroundingViewController::loctionChick, pf::ControlEventTouchUpInside);
    view()->insertSubviewAbove(loctionBtn_, mapView_.get());
}

void SurroundingViewController::showRightBtn() {
    const QString filterImage = QStringLiteral("Surroundshaixuan");
    auto filterItem = itemWithImage(filterImage, pf::EdgeInsets{0, -5, 0, -5}, pf::Rect{0, 0, 30, 64}, filterImage,
                                    this, &SurroundingViewController::filter);
    // With photoIndex_ 1 there is only the filter item, which works a FilterView parked off screen
    // at zero height; its sections exist only for attractions and hotels. The list item is added
    // only for other values.
    if (photoIndex_ == 1) {
        navigationItem()->setRightBarButtonItems({filterItem});
        listFilterView_ = std::make_shared<FilterView>(pf::Rect{320, kBarsHeight, 320, 0});
        const TagFilterSections sections = TagFilterSections::forHotspotType(distinguishIndex_);
        if (distinguishIndex_ == HotspotService::kAttractionType || distinguishIndex_ == HotspotService::kHotelType) {
            filterSource_.setSections(sections.panelSections(dataOfFilter_));
        }
        // A choice in the filter view becomes a new set through filterSelected.
        filterSource_.setChoiceHandler(pf::deliveryTo(this, [](SurroundingViewController& self, FilterView&, const pf::IndexPath& indexPath, bool selected) {
            self.filterSelected(indexPath, selected);
        }));
        listFilterView_->setDelegate(&filterSource_);
        view()->addSubview(listFilterView_);
        return;
    }
    const QString listImage = QStringLiteral("SurroundingDataList");
    auto listItem = itemWithImage(listImage, pf::EdgeInsets{0, 5, 0, -10}, pf::Rect{0, 0, 30, 64}, listImage, this,
                                  &SurroundingViewController::mapDataBtnChick);
    // The first item is the rightmost.
    navigationItem()->setRightBarButtonItems({listItem, filterItem});
}

void SurroundingViewController::creatBtn() {
    // Both states use the same images. The tag tells zoomMap the direction. Off four-inch screens
    // each button moves up 80 points, from y 420 and 464 to 340 and 384.
    auto make = [this](const pf::Rect& frame, int tag, const QString& image, const QString& background) {
        auto b = pf::Button::create();
        b->setFrame(frame);
        b->setTag(tag);
        for (unsigned state : {unsigned(pf::ControlStateNormal), unsigned(pf::ControlStateHighlighted)}) {
            if (auto i = imageWithNamed(image)) b->setImage(i, state);
            if (auto i = imageWithNamed(background)) b->setBackgroundImage(i, state);
        }
        b->addTarget(this, &SurroundingViewController::zoomMap, pf::ControlEventTouchUpInside);
        if (!isFourInch()) b->setTransform(pf::AffineTransform::translation(0, -80));
        view()->insertSubviewAbove(b, mapView_.get());
        return b;
    };
    zoomIn_ = make({265, 420, 44, 44}, 1, QStringLiteral("button_main_zoomin"),
                   QStringLiteral("button_main_zoomin_background_normal"));
    zoomOut_ = make({265, 464, 44, 44}, 2, QStringLiteral("button_main_zoomout"),
                    QStringLiteral("button_main_zoomout_background_normal"));
}

pf::Button* SurroundingViewController::zoomButton(int tag) const {
    // Tag 1 is zoom in, tag 2 zoom out; any other tag gives null.
    return tag == 1 ? zoomIn_.get() : tag == 2 ? zoomOut_.get() : nullptr;
}

// Null before the category panel loads, or when the tag is not a button's.
pf::Button* SurroundingViewController::categoryButton(int tag) const {
    pf::View* panel = surroundingScreeningView_.get();
    return panel ? dynamic_cast<pf::Button*>(panel->viewWithTag(tag)) : nullptr;
}

// Tag 1 zooms in and tag 2 zooms out; a button with any other tag changes nothing.
void SurroundingViewController::zoomMap(pf::Button* sender) {
    if (!sender || !mapView_) return;
    if (sender->tag() == 1) mapView_->zoomIn();
    if (sender->tag() == 2) mapView_->zoomOut();
}

// isShow_ starts true, so the first call slides the panel by -320 onto the screen and the next
// returns it to 0. The flag flips even when there is no panel.
void SurroundingViewController::filter() {
    pf::View* panel = photoIndex_ == 1 ? static_cast<pf::View*>(listFilterView_.get()) : filterView_.get();
    const bool show = isShow_;
    isShow_ = !isShow_;
    if (!panel) return;
    pf::View::animate(kPanelSlideSeconds, [panel, show] {
        panel->setTransform(pf::AffineTransform::translation(show ? -kPanelWidth : 0, 0));
    });
}

// Pops when this screen has a screen below it in the stack; as the stack's only screen it switches
// to the home tab instead.
void SurroundingViewController::back() {
    pf::NavigationController* nav = navigationController();
    if (nav && nav->viewControllers().size() > 1) {
        nav->popViewController(true);
        return;
    }
    apptabbar::selectHome(*this);
}

// ---- sets of items ------------------------------------------------------------------------------

// The place request for the whole city, once, when the screen loads.
void SurroundingViewController::loadData() { requestList(NearbyRequests::wholeCityPlaces()); }

// Places replace the items; an answer without places leaves the pins.
void SurroundingViewController::requestList(const pf::Dictionary& parameters) {
    // An answer with no places keeps the current items and their pins.
    requests_.places(parameters, pf::deliveryTo(this, [](SurroundingViewController& self, const pf::Array& places) {
        if (places.empty()) return;
        self.array_ = places;
        self.addAnnotationsWithListData();
    }));
}

// Each page's records join the items in page order and are drawn as they come.
void SurroundingViewController::requestListData(int type) {
    // Every page is appended, so the items grow in page order as pages arrive; empty pages add
    // nothing and cause no redraw.
    requests_.contentPages(type, contentListPages, pf::deliveryTo(this, [](SurroundingViewController& self, const pf::Array& records) {
        if (records.empty()) return;
        for (const pf::Value& item : records) self.array_.push_back(item);
        self.addAnnotationsWithListData();
    }));
}

void SurroundingViewController::deleteStoredPictures() {
    // Deletes only when the select finds stored records under that name.
    if (!BaseDao::selectByName(kHotspotPic).empty()) BaseDao::deleteEntityByName(kHotspotPic);
}

// Clears the items and the list page, marks only the tapped button as selected, and toggles the
// panel. The tag then picks the set: 101 and 105 to 108 ask for places, 102 the attraction pages,
// 104 the hotel pages. Any other tag, 103 among them, starts an empty set that only stops the
// spinner.
void SurroundingViewController::buttonClicked(pf::Button* sender) {
    if (!sender) return;
    array_.clear();
    pageparm_ = 1;
    if (pf::View* panel = surroundingScreeningView_.get()) {
        for (const auto& v : panel->subviews()) {
            if (auto* b = dynamic_cast<pf::Button*>(v.get())) b->setSelected(false);
        }
    }
    sender->setSelected(true);
    filter();
    deleteStoredPictures();

    const int tag = sender->tag();
    if (const auto places = NearbyRequests::categoryPlaces(tag)) {
        requestList(*places);
    } else if (tag == 102) {
        requestListData(HotspotService::kAttractionType);
    } else if (tag == 104) {
        requestListData(HotspotService::kHotelType);
    } else {
        requests_.askNothing();
    }
}

void SurroundingViewController::filterSelected(const pf::IndexPath& indexPath, bool selected) {
    // Stored pictures are deleted even when the section has no key and no request follows.
    deleteStoredPictures();
    const QString key = TagFilterSections::keyForSection(indexPath.section);
    if (key.isEmpty()) return;
    if (selected) {
        // The choice's "value" is stored under its section's key, replacing any earlier choice in
        // that section.
        param_.set(key, filterSource_.choiceAt(indexPath)["value"]);
    } else {
        param_.remove(key);
    }
    // The whole of param_ is sent, so choices in different sections combine in one request.
    reloadData(param_);
}

void SurroundingViewController::reloadData(const pf::Dictionary& parameters) {
    requests_.list(distinguishIndex_, parameters, pf::deliveryTo(this, [](SurroundingViewController& self, const pf::Value& answer) {
        const pf::Value& list = answer["list"];
        // An empty list shows "暂无数据" and keeps the current items.
        if (list.count() == 0) {
            showAlertWIthMessage(self, kNoData, QString());
            return;
        }
        self.array_ = list.toArray();
        self.addAnnotationsWithListData();
    }));
}

// From an attraction or hotel list the search asks that list; elsewhere it looks for places.
void SurroundingViewController::searchButton() {
    // The text is read before the keyboard is dismissed; without a field the search runs with
    // empty text.
    const QString text = textName_ ? textName_->text() : QString();
    if (textName_) textName_->resignFirstResponder();
    dataArray_.clear();
    // Attraction and hotel searches send the text untrimmed; the place search trims it.
    if (distinguishIndex_ == HotspotService::kAttractionType || distinguishIndex_ == HotspotService::kHotelType) {
        searchList(text);
    } else {
        searchPlaces(text.trimmed());
    }
}

// The list's search: a new text from page 1, no new text the next page. Its results take the
// place of the item pins; none found says so and leaves them.
void SurroundingViewController::searchList(const QString& text) {
    // A first search for "abc" sends search "abc" with pageNo 1, and its answer raises pageparm_
    // to 2; a following search with empty text sends pageNo 2 alone.
    pf::Dictionary parameters;
    if (!text.isEmpty()) {
        parameters.set(QStringLiteral("search"), text);
        pageparm_ = 1;
    }
    parameters.set(QStringLiteral("pageNo"), pageparm_);
    requests_.list(distinguishIndex_, parameters, pf::deliveryTo(this, [](SurroundingViewController& self, const pf::Value& answer) {
        self.dataArray_ = answer["list"].toArray();
        // The page advances on every answer, empty ones included; buttonClicked resets it to 1.
        ++self.pageparm_;
        if (self.dataArray_.empty()) {
            showAlertWIthMessage(self, kNoData, QString());
            return;
        }
        self.pins_.addSearchResults(self.dataArray_);
    }));
}

// The places of the city whose names hold the keyword (every place for none) become the items,
// drawn so that the map shows them all.
void SurroundingViewController::searchPlaces(const QString& keyword) {
    // Every search fetches the same city places and filters them here, case-insensitively, by
    // title.
    requests_.places(NearbyRequests::cityPlaces(), pf::deliveryTo(this, [keyword](SurroundingViewController& self, const pf::Array& places) {
        pf::Array found;
        for (const pf::Value& place : places) {
            if (NearbyItem::of(place).title.contains(keyword, Qt::CaseInsensitive)) found.push_back(place);
        }
        self.dataArray_ = found;
        // When nothing matches, only dataArray_ is emptied; array_ and the pins stay as they were.
        if (found.empty()) {
            showAlertWIthMessage(self, kNoData, QString());
            return;
        }
        self.array_ = found;
        self.pins_.drawItems(self.array_, NearbyPins::Framing::AllInView);
    }));
}

// ---- pins ---------------------------------------------------------------------------------------

void SurroundingViewController::reloadAnnotation() {
    // photoIndex_ 2 shows only the first item and 1 draws them all; any other value draws nothing
    // here and waits for an answer.
    if (photoIndex_ == 2) {
        if (!array_.empty()) pins_.showSingleItem(array_.front());
    } else if (photoIndex_ == 1) {
        addAnnotationsWithListData();
    }
}

std::shared_ptr<pf::AnnotationView> SurroundingViewController::mapViewViewForAnnotation(
    pf::MapView&, const std::shared_ptr<pf::Annotation>& annotation) {
    return NearbyPins::viewForAnnotation(annotation, this, this);
}

bool SurroundingViewController::usesStoredRecords() const {
    return index_ == 0 || photoIndex_ == 1 || selectedCategoryTag_ >= 1;
}

// ---- location -----------------------------------------------------------------------------------

void SurroundingViewController::didUpdateUserLocation(pf::LocationService&, const pf::UserLocation& location) {
    // Updates without a location are ignored; the first real one sets hasCurrentLocal_, which
    // loctionChick then relies on.
    if (!location.location()) return;
    currentLocal_ = location.coordinate();
    hasCurrentLocal_ = true;
    if (mapView_) mapView_->updateLocationData(location);
}

// Heading updates refresh the marker only and never change currentLocal_.
void SurroundingViewController::didUpdateUserHeading(pf::LocationService&, const pf::UserLocation& location) {
    if (mapView_) mapView_->updateLocationData(location);
}

void SurroundingViewController::mapViewDidFailToLocateUserWithError(pf::MapView&, const pf::LocationError&) {
    showAlertWIthMessage(*this, kNoLocation, QString());
}

// Before the first fix the stored last location stands in; with neither there is nowhere to go.
void SurroundingViewController::loctionChick() {
    pf::LocationCoordinate2D target = currentLocal_;
    if (!hasCurrentLocal_) {
        const pf::Value lat = AppCache::getCurrentLocationLat();
        const pf::Value lng = AppCache::getCurrentLocationLng();
        // Both stored values must be present; if either is empty the screen says there is no
        // location.
        if (!isNotEmpty(lat) || !isNotEmpty(lng)) {
            showAlertWIthMessage(*this, kNoLocation, QString());
            return;
        }
        // Here the stored values keep full double precision, unlike the narrowed userLocal_.
        target = {lat.toDouble(), lng.toDouble()};
    }
    mapView_->setUserTrackingMode(pf::UserTrackingMode::Follow);
    mapView_->setShowsUserLocation(true);
    // Turns following back on and centres on the target at the same zoom level as the opening.
    setCenterCoordinate(*mapView_, target, kItemZoomLevel, true);
}

// ---- audio panel and result list ----------------------------------------------------------------

void SurroundingViewController::reloadAudioView() {
    // Loading with this as owner runs audioViewDidLoad before the panel is handed to audio_.
    const auto views = pf::Nib::load(QStringLiteral("SurroundAudioView"), this);
    if (!views.empty()) audio_.addPanel(views.front());
}

void SurroundingViewController::mapDataBtnChick() {
    auto list = std::make_shared<SurroundingDataListViewController>();
    // The list is given array_ as it stands at the tap; index 1 is set on the list.
    list->setDataList(array_);
    list->setIndex(1);
    // The list opens in its own stack, presented modally with a cross-dissolve; the list's back
    // dismisses that stack.
    auto stack = std::make_shared<ToolNavigationController>(list);
    stack->setModalTransitionStyle(pf::ModalTransitionStyle::CrossDissolve);
    presentViewController(stack, true);
}
