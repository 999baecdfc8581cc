#include "src/nearby/SurroundingViewController.h"

#include "platform/data/Predicate.h"
#include "platform/map/AnnotationView.h"
#include "platform/photos/PhotoBrowser.h"
#include "platform/ui/Font.h"
#include "platform/ui/Image.h"
#include "platform/ui/Nib.h"
#include "platform/ui/Screen.h"
#include "platform/ui/controllers/NavigationController.h"
#include "platform/ui/controllers/Storyboard.h"
#include "src/app/XJTabBarController.h"
#include "src/attractions/TagFilterSections.h"
#include "src/config/AppCache.h"
#include "src/config/NSObject+NotNull.h"
#include "src/config/SysConfig.h"
#include "src/home/ContentModelRouting.h"
#include "src/map/HotspotAll+Addons.h"
#include "src/map/MapSettings.h"
#include "src/map/MapView+ZoomLevel.h"
#include "src/nearby/CalloutBubble.h"
#include "src/nearby/HotspotAnnotationView.h"
#include "src/nearby/SurroundingDataListViewController.h"
#include "src/routes/MapPointController.h"
#include "src/store/BaseDao.h"
#include "src/store/HotspotAll.h"
#include "src/store/TagAccessor.h"
#include "src/widgets/ToolNavigationController.h"
#include "src/widgets/UIBarButtonItem+IW.h"
#include "src/widgets/UIImage+WB.h"
#include "src/widgets/UIViewController+Addons.h"

#include <QRegularExpression>

#include <cmath>

namespace {

const pf::Color kGreen = pf::Color::rgb(89, 167, 58);
const QString kHotspotPic = QStringLiteral("HotspotPic");
const QString kHotspotAll = QStringLiteral("HotspotAll");
const QString kCheckmark = QStringLiteral("Checkmark");
constexpr double kTabBarHideSeconds = 0.8;
constexpr double kPanelSlideSeconds = 0.5;
constexpr double kPanelWidth = 320;
constexpr unsigned kItemZoomLevel = 14;
constexpr int kScreeningViewTag = 900;

// The six flags of the place request, in the order they are sent.
const QStringList& placeFlags() {
    static const QStringList flags{"jingdianCheck",    "jiudianCheck",  "meishiCheck",
                                   "xiuxianyuleCheck", "jiaotongCheck", "shenghuofuwuCheck"};
    return flags;
}

// A bounding box from the configuration: "minLat minLng maxLat maxLng" (the south-west corner,
// then the north-east one), else a box of `spanDegrees` around the map's default centre.
struct Box {
    double leftBottomLat, leftBottomLng, topRightLat, topRightLng;
};

Box configuredBox(const QString& key, double spanDegrees) {
    static const QRegularExpression separator(QStringLiteral("[\\s,]+"));
    const QStringList parts = SysConfig::getValue(key).toString().trimmed().split(separator, Qt::SkipEmptyParts);
    if (parts.size() == 4) {
        bool ok[4] = {};
        const Box b{parts[0].toDouble(&ok[0]), parts[1].toDouble(&ok[1]), parts[2].toDouble(&ok[2]),
                    parts[3].toDouble(&ok[3])};
        if (ok[0] && ok[1] && ok[2] && ok[3]) return b;
    }
    const pf::LocationCoordinate2D c = MapSettings::defaultCentre();
    return {c.latitude - spanDegrees, c.longitude - spanDegrees, c.latitude + spanDegrees, c.longitude + spanDegrees};
}

// The box parameters of a place request: decimal degrees written as text.
void putBox(pf::Dictionary& parameters, const Box& b) {
    auto text = [](double d) { return pf::Value(QString::number(d, 'f', 6)); };
    parameters.set(QStringLiteral("leftBottomLng"), text(b.leftBottomLng));
    parameters.set(QStringLiteral("leftBottomLat"), text(b.leftBottomLat));
    parameters.set(QStringLiteral("topRightLng"), text(b.topRightLng));
    parameters.set(QStringLiteral("topRightLat"), text(b.topRightLat));
}

// What the map reads of an item: a stored record, or a dictionary whose coordinate is at its top
// level or, failing that, in its "attr".
struct ItemFields {
    QString title;
    pf::Value sid;
    pf::Value lat, lng;
    pf::Value hotspotType;
    QString audio;
};

ItemFields fieldsOf(const pf::Value& item) {
    ItemFields f;
    if (auto record = item.as<BaseDomain>()) {
        f.title = record->value(QStringLiteral("title")).toString();
        f.sid = record->value(QStringLiteral("sid"));
        f.lat = record->value(QStringLiteral("lat"));
        f.lng = record->value(QStringLiteral("lng"));
        f.hotspotType = record->value(QStringLiteral("hotspotType"));
        f.audio = record->value(QStringLiteral("audio")).toString();
        return f;
    }
    if (!item.isDictionary()) return f;
    f.title = item["title"].toString();
    f.sid = item["id"];
    const bool topLevel = isNotEmpty(item["lat"]) && isNotEmpty(item["lng"]);
    f.lat = topLevel ? item["lat"] : item["attr"]["lat"];
    f.lng = topLevel ? item["lng"] : item["attr"]["lng"];
    f.hotspotType = isNotEmpty(item["hotspotType"]) ? item["hotspotType"] : pf::Value(2);
    f.audio = isNotEmpty(item["audio"]) ? item["audio"].toString() : item["attr"]["audio"].toString();
    return f;
}

// The items as records for the map's centre and zoom helpers (dictionaries as unstored records).
HotspotAllList recordsOf(const pf::Array& items) {
    HotspotAllList records;
    for (const pf::Value& item : items) {
        if (auto record = item.as<HotspotAll>()) {
            records.push_back(record);
        } else if (item.isDictionary()) {
            const ItemFields f = fieldsOf(item);
            pf::Dictionary values;
            values.set(QStringLiteral("title"), f.title);
            values.set(QStringLiteral("lat"), f.lat);
            values.set(QStringLiteral("lng"), f.lng);
            records.push_back(HotspotAll::initWithDictionary(pf::Value(std::move(values))));
        }
    }
    return records;
}

bool hasValidPoint(const HotspotAllList& records) {
    for (const auto& r : records) {
        const double lat = r->value(QStringLiteral("lat")).toDouble();
        const double lng = r->value(QStringLiteral("lng")).toDouble();
        if ((lat != 0 || lng != 0) && std::trunc(std::fabs(lng)) <= 180 && std::trunc(std::fabs(lat)) <= 90) return true;
    }
    return false;
}

std::shared_ptr<HotelAnnotation> annotationFor(const pf::Value& item) {
    const ItemFields f = fieldsOf(item);
    // Place ids are text ("p105001"): the id is kept as it came, never read as a number.
    return HotelAnnotation::initWithTitle(f.title, f.sid, f.lat.toDouble(), f.lng.toDouble(), f.hotspotType);
}

QString categoryTitle(int tag) {
    switch (tag) {
    case 101: return QStringLiteral("全部");
    case 102: return QStringLiteral("景点");
    case 103: return QStringLiteral("购物");
    case 104: return QStringLiteral("酒店");
    case 105: return QStringLiteral("美食");
    case 106: return QStringLiteral("休闲娱乐");
    case 107: return QStringLiteral("交通");
    case 108: return QStringLiteral("生活服务");
    default: return QString();
    }
}

// The one flag a category button asks for (tags 105 to 108).
QString categoryFlag(int tag) {
    switch (tag) {
    case 105: return QStringLiteral("meishiCheck");
    case 106: return QStringLiteral("xiuxianyuleCheck");
    case 107: return QStringLiteral("jiaotongCheck");
    case 108: return QStringLiteral("shenghuofuwuCheck");
    default: return QString();
    }
}

}  // namespace

// ---- registration and layouts -----------------------------------------------------------------

void SurroundingViewController::registerScreen() {
    pf::Storyboard::registerScene(QStringLiteral("Main"), QString::fromLatin1(sceneName),
                                  [](pf::Storyboard&) { return std::make_shared<SurroundingViewController>(); });
    pf::Nib::registerNib(QStringLiteral("SurroundingScreening"), &SurroundingViewController::buildScreening);
    pf::Nib::registerNib(QStringLiteral("SurroundAudioView"), &SurroundingViewController::buildAudioView);
    CustomPaopaoView::registerLayout();
    HotelPopView::registerLayout();
    SurroundingDataListViewController::registerLayouts();
}

// The category panel: the search row (field and button), then the eight category buttons in two
// rows of four.
std::vector<std::shared_ptr<pf::View>> SurroundingViewController::buildScreening(pf::Responder* owner) {
    auto panel = std::make_shared<pf::View>(pf::Rect{0, 0, kPanelWidth, 166});
    panel->setBackgroundColor(pf::Color::white());
    panel->layer().borderWidth = 1;
    panel->layer().borderColor = pf::Color::rgb(216, 216, 216);

    auto field = std::make_shared<pf::TextField>(pf::Rect{10, 12, 230, 34});
    field->setBackgroundColor(pf::Color::white());
    field->layer().borderWidth = 1;
    field->layer().borderColor = pf::Color::rgb(210, 210, 210);
    field->layer().cornerRadius = 4;
    field->setLeftView(std::make_shared<pf::View>(pf::Rect{0, 0, 8, 34}));
    field->setLeftViewMode(pf::TextFieldViewMode::Always);
    field->setFont(pf::Font::systemFont(14));
    field->setPlaceholder(QStringLiteral("请输入关键字"));
    panel->addSubview(field);

    auto search = pf::Button::create();
    search->setFrame({248, 12, 62, 34});
    search->setTitle(QStringLiteral("搜索"));
    search->setTitleColor(pf::Color::white());
    search->setBackgroundColor(kGreen);
    search->titleLabel()->setFont(pf::Font::systemFont(15));
    search->layer().cornerRadius = 4;
    panel->addSubview(search);

    auto buttons = std::make_shared<pf::View>(pf::Rect{0, 58, kPanelWidth, 100});
    buttons->setTag(kScreeningViewTag);
    buttons->setBackgroundColor(pf::Color::clear());
    for (int tag = firstCategoryTag; tag <= lastCategoryTag; ++tag) {
        const int i = tag - firstCategoryTag;
        auto b = pf::Button::create();
        b->setFrame({10 + (i % 4) * 76.0, (i / 4) * 50.0, 70, 40});
        b->setTag(tag);
        b->setTitle(categoryTitle(tag));
        b->setTitleColor(pf::Color::rgb(60, 60, 60));
        b->setTitleColor(pf::Color::white(), pf::ControlStateSelected);
        b->setBackgroundImage(pf::Image::filled({70, 40}, pf::Color::rgb(244, 244, 240)));
        b->setBackgroundImage(pf::Image::filled({70, 40}, kGreen), pf::ControlStateSelected);
        b->titleLabel()->setFont(pf::Font::systemFont(14));
        b->layer().cornerRadius = 4;
        b->setClipsToBounds(true);
        buttons->addSubview(b);
        if (auto* self = dynamic_cast<SurroundingViewController*>(owner)) {
            b->addTarget(self, &SurroundingViewController::buttonClicked, pf::ControlEventTouchUpInside);
        }
    }
    panel->addSubview(buttons);

    if (auto* self = dynamic_cast<SurroundingViewController*>(owner)) {
        self->surroundingScreeningView_ = buttons.get();
        self->textName_ = field.get();
        search->addTarget(self, &SurroundingViewController::searchButton, pf::ControlEventTouchUpInside);
    }
    return {panel};
}

// The audio panel: play/pause, the progress bar and the length, the close button.
std::vector<std::shared_ptr<pf::View>> SurroundingViewController::buildAudioView(pf::Responder* owner) {
    auto panel = std::make_shared<pf::View>(pf::Rect{0, 0, kPanelWidth, 64});
    panel->setBackgroundColor(pf::Color::rgb(30, 30, 30, 0.88));

    auto spot = pf::Button::create();
    spot->setFrame({8, 10, 44, 44});
    if (auto image = imageWithNamed(QStringLiteral("audio"))) spot->setImage(image);
    spot->setUserInteractionEnabled(false);
    panel->addSubview(spot);

    auto play = pf::Button::create();
    play->setFrame({56, 14, 56, 36});
    play->setTitle(QStringLiteral("播放"));
    play->setTitle(QStringLiteral("暂停"), pf::ControlStateSelected);
    play->setTitleColor(pf::Color::white());
    play->setBackgroundColor(kGreen);
    play->titleLabel()->setFont(pf::Font::systemFont(15));
    play->layer().cornerRadius = 4;
    panel->addSubview(play);

    auto title = std::make_shared<pf::Label>(pf::Rect{122, 8, 120, 20});
    title->setText(QStringLiteral("语音导览"));
    title->setTextColor(pf::Color::white());
    title->setFont(pf::Font::systemFont(13));
    title->setBackgroundColor(pf::Color::clear());
    panel->addSubview(title);

    auto progress = std::make_shared<pf::ProgressView>(pf::Rect{122, 36, 120, 4});
    progress->setProgressTintColor(kGreen);
    progress->setTrackTintColor(pf::Color::rgb(120, 120, 120));
    panel->addSubview(progress);

    auto times = std::make_shared<pf::Label>(pf::Rect{244, 26, 40, 24});
    times->setText(QStringLiteral("00:00"));
    times->setTextColor(pf::Color::white());
    times->setFont(pf::Font::systemFont(12));
    times->setBackgroundColor(pf::Color::clear());
    panel->addSubview(times);

    auto close = pf::Button::create();
    close->setFrame({284, 16, 32, 32});
    close->setTitle(QStringLiteral("✕"));
    close->setTitleColor(pf::Color::white());
    close->titleLabel()->setFont(pf::Font::systemFont(18));
    panel->addSubview(close);

    if (auto* self = dynamic_cast<SurroundingViewController*>(owner)) {
        self->playAndStopBtn_ = play.get();
        self->progressBar_ = progress.get();
        self->times_ = times.get();
        self->scenicSpotsBtn_ = spot.get();
        play->addTarget(self, &SurroundingViewController::playAndStopBtn, pf::ControlEventTouchUpInside);
        close->addTarget(self, &SurroundingViewController::closeAudioView, pf::ControlEventTouchUpInside);
    }
    return {panel};
}

// ---- lifecycle ----------------------------------------------------------------------------------

SurroundingViewController::SurroundingViewController() = default;

SurroundingViewController::~SurroundingViewController() {
    timer_.cancel();
    detachServices();
    if (locService_) locService_->stopUserLocationService();
}

bool SurroundingViewController::isFourInch() const {
    return pf::Screen::main().isFourInch();
}

void SurroundingViewController::viewDidLoad() {
    param_ = pf::Dictionary();
    pageparm_ = 1;
    isShow_ = true;
    setTitle(isNotEmpty(pf::Value(titleName_)) ? titleName_ : QStringLiteral("我的周边"));

    const pf::Rect bounds = view()->bounds();
    mapView_ = std::make_shared<pf::MapView>(isFourInch() ? bounds : pf::Rect{0, 64, 320, 416});
    view()->insertSubview(mapView_, 0);

    mask_ = std::make_shared<pf::ActivityIndicatorView>(pf::ActivityIndicatorViewStyle::Gray);
    mask_->setBounds({0, 0, 30, 30});
    mask_->setCenter(bounds.center());
    view()->insertSubviewAbove(mask_, mapView_.get());

    locService_ = std::make_unique<pf::LocationService>();
    locService_->userLocation().setTitle(QStringLiteral("当前位置"));
    locService_->startUserLocationService();
    mapView_->setUserTrackingMode(pf::UserTrackingMode::Follow);
    mapView_->setShowsUserLocation(true);
    mapView_->setShowsScaleBar(true);
    mapView_->setScrollEnabled(true);
    mapView_->setZoomEnabled(true);
    if (index_ == 0) setCenterCoordinate(*mapView_, MapSettings::defaultCentre(), kItemZoomLevel, true);

    poiSearch_ = std::make_unique<pf::PoiSearch>();
    mapView_->setDelegate(this);
    attachServices();

    listHotelArray_.clear();
    searchAnnotations_.clear();
    creatBtn();
    iservice_.setDelegate(this);

    // The tag file of the kind shown: attractions "JDTags", hotels "ZHTags", else none.
    if (distinguishIndex_ == HotspotService::kAttractionType) {
        dataOfFilter_ = TagAccessor::tagFetchedByJD(QStringLiteral("JDTags"));
    } else if (distinguishIndex_ == HotspotService::kHotelType) {
        dataOfFilter_ = TagAccessor::tagFetchedByJD(QStringLiteral("ZHTags"));
    }

    loadData();

    hud_ = std::make_shared<pf::ProgressHUD>(view());
    view()->addSubview(hud_);
    hud_->setLabelText(QStringLiteral("正在加载..."));
    hud_->hide(false);

    // The last stored location, each value narrowed to single precision as it was kept.
    userLocal_ = {static_cast<float>(AppCache::getCurrentLocationLat().toDouble()),
                  static_cast<float>(AppCache::getCurrentLocationLng().toDouble())};

    reloadAnnotation();
    reloadAudioView();
    attribute();
}

void SurroundingViewController::viewWillAppear(bool) {
    auto* tabs = XJTabBarController::of(*this);
    if (tabs) tabs->hideXJTabBarWithDuration(kTabBarHideSeconds);
    attachServices();
    if (mapView_) mapView_->viewWillAppear();
    if (!timer_.isActive()) {
        pf::Weak<SurroundingViewController> weak(this);
        timer_.start(
            progressIntervalSeconds,
            [weak] {
                if (SurroundingViewController* self = weak.get()) self->playProgress();
            },
            progressIntervalSeconds);
    }
}

void SurroundingViewController::viewDidDisappear(bool) {
    detachServices();
    if (mapView_) mapView_->viewWillDisappear();
    timer_.cancel();
}

void SurroundingViewController::attachServices() {
    if (locService_) locService_->setDelegate(this);
    if (poiSearch_) poiSearch_->setDelegate(this);
}

void SurroundingViewController::detachServices() {
    if (locService_) locService_->setDelegate(nullptr);
    if (poiSearch_) poiSearch_->setDelegate(nullptr);
}

// ---- bars, panels and buttons -----------------------------------------------------------------

void SurroundingViewController::attribute() {
    view()->setBackgroundColor(pf::Color::white());
    const QString back = QStringLiteral("back");
    navigationItem()->setLeftBarButtonItem(
        itemWithImage(back, pf::EdgeInsets{10, 0, 8, 10}, back, this, &SurroundingViewController::back));
    showRightBtn();

    const auto views = pf::Nib::load(QStringLiteral("SurroundingScreening"), this);
    if (!views.empty()) {
        filterView_ = views.front();
        filterView_->setFrame({320, 64, kPanelWidth, 166});
        view()->insertSubviewAbove(filterView_, mapView_.get());
    }

    loctionBtn_ = pf::Button::create();
    loctionBtn_->setFrame(isFourInch() ? pf::Rect{20, 450, 50, 50} : pf::Rect{20, 362, 50, 50});
    if (auto image = imageWithNamed(QStringLiteral("route_detail_map_locate_normal"))) loctionBtn_->setImage(image);
    loctionBtn_->addTarget(this, &SurroundingViewController::loctionChick, pf::ControlEventTouchUpInside);
    view()->insertSubviewAbove(loctionBtn_, mapView_.get());
}

void SurroundingViewController::showRightBtn() {
    const QString filterImage = QStringLiteral("Surroundshaixuan");
    auto filterItem = itemWithImage(filterImage, pf::EdgeInsets{0, -5, 0, -5}, pf::Rect{0, 0, 30, 64}, filterImage,
                                    this, &SurroundingViewController::filter);
    if (photoIndex_ == 1) {
        navigationItem()->setRightBarButtonItems({filterItem});
        listFilterView_ = std::make_shared<FilterView>(pf::Rect{320, 64, 320, 0});
        const TagFilterSections sections = TagFilterSections::forHotspotType(distinguishIndex_);
        if (distinguishIndex_ == HotspotService::kAttractionType || distinguishIndex_ == HotspotService::kHotelType) {
            filterSource_.setSections(sections.panelSections(dataOfFilter_));
        }
        pf::Weak<SurroundingViewController> weak(this);
        filterSource_.setChoiceHandler([weak](FilterView&, const pf::IndexPath& indexPath, bool selected) {
            if (SurroundingViewController* self = weak.get()) self->filterSelected(indexPath, selected);
        });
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
    return tag == 1 ? zoomIn_.get() : tag == 2 ? zoomOut_.get() : nullptr;
}

pf::Button* SurroundingViewController::categoryButton(int tag) const {
    pf::View* panel = surroundingScreeningView_.get();
    return panel ? dynamic_cast<pf::Button*>(panel->viewWithTag(tag)) : nullptr;
}

void SurroundingViewController::zoomMap(pf::Button* sender) {
    if (!sender || !mapView_) return;
    if (sender->tag() == 1) mapView_->zoomIn();
    if (sender->tag() == 2) mapView_->zoomOut();
}

void SurroundingViewController::filter() {
    pf::View* panel = photoIndex_ == 1 ? static_cast<pf::View*>(listFilterView_.get()) : filterView_.get();
    const bool show = isShow_;
    isShow_ = !isShow_;
    if (!panel) return;
    pf::Weak<pf::View> weak(panel);
    pf::View::animate(kPanelSlideSeconds, [weak, show] {
        if (pf::View* p = weak.get()) p->setTransform(pf::AffineTransform::translation(show ? -kPanelWidth : 0, 0));
    });
}

void SurroundingViewController::back() {
    pf::NavigationController* nav = navigationController();
    if (nav && nav->viewControllers().size() > 1) {
        nav->popViewController(true);
        return;
    }
    if (XJTabBarController* tabs = XJTabBarController::current()) tabs->setXJTabBarSelectedIndex(0);
}

// ---- requests -----------------------------------------------------------------------------------

// The place request for the whole city, once, when the screen loads.
void SurroundingViewController::loadData() {
    pf::Dictionary parameters;
    putBox(parameters, configuredBox(QStringLiteral("Nearby Wider Box"), 0.25));
    for (const QString& flag : placeFlags()) parameters.set(flag, 1);
    parameters.set(QStringLiteral("pageNo"), 1);
    parameters.set(QStringLiteral("pageSize"), 100);
    requestList(parameters);
}

void SurroundingViewController::requestList(const pf::Dictionary& parameters) {
    mask_->startAnimating();
    const uint64_t set = setGeneration_;
    pf::Weak<SurroundingViewController> weak(this);
    HotspotService::requestChildAttractionByprams(parameters, [weak, set](const pf::Value& list) {
        SurroundingViewController* self = weak.get();
        if (!self || set != self->setGeneration_) return;
        self->mask_->stopAnimating();
        if (list.count() == 0) return;
        self->array_ = list.toArray();
        self->addAnnotationsWithListData();
    });
}

void SurroundingViewController::requestListData(int type) {
    mask_->startAnimating();
    const uint64_t set = setGeneration_;
    pagesPending_ = contentListPages;
    pf::Weak<SurroundingViewController> weak(this);
    auto pageDone = [weak, set] {
        SurroundingViewController* self = weak.get();
        if (!self || set != self->setGeneration_) return false;
        if (--self->pagesPending_ <= 0) self->mask_->stopAnimating();
        return true;
    };
    for (int page = 1; page <= contentListPages; ++page) {
        iservice_.requestHotspotByType(
            type, pf::Dictionary{{QStringLiteral("pageNo"), page}},
            [weak, pageDone](const pf::Value& answer) {
                if (!pageDone()) return;
                SurroundingViewController* self = weak.get();
                const pf::Value& list = answer["list"];
                if (list.count() == 0) return;
                for (const pf::Value& item : list.toArray()) self->array_.push_back(item);
                self->addAnnotationsWithListData();
            },
            [pageDone] { pageDone(); });
    }
}

void SurroundingViewController::deleteStoredPictures() {
    if (!BaseDao::selectByName(kHotspotPic).empty()) BaseDao::deleteEntityByName(kHotspotPic);
}

void SurroundingViewController::buttonClicked(pf::Button* sender) {
    if (!sender) return;
    startSet();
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
    if (tag == 101 || !categoryFlag(tag).isEmpty()) {
        pf::Dictionary parameters;
        putBox(parameters, configuredBox(QStringLiteral("Nearby City Box"), 0.1));
        for (const QString& flag : placeFlags()) {
            if (tag == 101 || flag == categoryFlag(tag)) parameters.set(flag, 1);
        }
        parameters.set(QStringLiteral("pageNo"), 1);
        parameters.set(QStringLiteral("pageSize"), 50);
        requestList(parameters);
    } else if (tag == 102) {
        requestListData(HotspotService::kAttractionType);
    } else if (tag == 104) {
        requestListData(HotspotService::kHotelType);
    } else {
        // A set that asks for nothing: nothing is waited for.
        mask_->stopAnimating();
    }
}

void SurroundingViewController::filterSelected(const pf::IndexPath& indexPath, bool selected) {
    deleteStoredPictures();
    const QString key = TagFilterSections::keyForSection(indexPath.section);
    if (key.isEmpty()) return;
    if (selected) {
        param_.set(key, filterSource_.choiceAt(indexPath)["value"]);
    } else {
        param_.remove(key);
    }
    reloadData(param_);
}

void SurroundingViewController::reloadData(const pf::Dictionary& parameters) {
    const uint64_t set = startSet();
    pf::Weak<SurroundingViewController> weak(this);
    iservice_.requestHotspotByType(distinguishIndex_, parameters, [weak, set](const pf::Value& answer) {
        SurroundingViewController* self = weak.get();
        if (!self || set != self->setGeneration_) return;
        const pf::Value& list = answer["list"];
        if (list.count() == 0) {
            self->toast(QStringLiteral("暂无数据"), QString());
            return;
        }
        self->array_ = list.toArray();
        self->addAnnotationsWithListData();
    });
}

void SurroundingViewController::searchButton() {
    const uint64_t set = startSet();
    pf::Dictionary parameters;
    dataArray_.clear();
    removeItemPins();
    const QString text = textName_ ? textName_->text() : QString();
    if (textName_) textName_->resignFirstResponder();
    if (!text.isEmpty()) {
        parameters.set(QStringLiteral("search"), text);
        pageparm_ = 1;
    }
    parameters.set(QStringLiteral("pageNo"), pageparm_);
    pf::Weak<SurroundingViewController> weak(this);
    iservice_.requestHotspotByType(distinguishIndex_, parameters, [weak, set](const pf::Value& answer) {
        SurroundingViewController* self = weak.get();
        if (!self || set != self->setGeneration_) return;
        self->dataArray_ = answer["list"].toArray();
        ++self->pageparm_;
        std::vector<std::shared_ptr<pf::Annotation>> pins;
        for (const pf::Value& item : self->dataArray_) {
            auto pin = annotationFor(item);
            self->searchAnnotations_.push_back(pin);
            pins.push_back(pin);
        }
        self->mapView_->addAnnotations(pins);
    });
}

// ---- pins ---------------------------------------------------------------------------------------

// Takes every item pin off the map: the list's, the search's and the single item's.
void SurroundingViewController::removeItemPins() {
    std::vector<std::shared_ptr<pf::Annotation>> old(listHotelArray_.begin(), listHotelArray_.end());
    old.insert(old.end(), searchAnnotations_.begin(), searchAnnotations_.end());
    mapView_->removeAnnotations(old);
    listHotelArray_.clear();
    searchAnnotations_.clear();
}

void SurroundingViewController::addAnnotationsWithListData() {
    removeItemPins();
    if (surroundHotelAnnotation_) mapView_->removeAnnotation(surroundHotelAnnotation_.get());
    std::vector<std::shared_ptr<pf::Annotation>> pins;
    for (const pf::Value& item : array_) {
        auto pin = annotationFor(item);
        listHotelArray_.push_back(pin);
        pins.push_back(pin);
    }
    mapView_->addAnnotations(pins);
    mapView_->setShowsUserLocation(false);
    const HotspotAllList records = recordsOf(array_);
    // Nothing to centre on: the map stays where it is.
    if (!hasValidPoint(records)) return;
    const pf::LocationCoordinate2D centre = getCenterCoordinateOfHotspots(records);
    const unsigned level = getAutoMapLevel(records, centre) + 2;
    setCenterCoordinate(*mapView_, centre, level, true);
}

void SurroundingViewController::reloadAnnotation() {
    if (photoIndex_ == 2) {
        if (array_.empty()) return;
        const ItemFields f = fieldsOf(array_.front());
        const pf::Value kind = array_.front().isDictionary() ? pf::Value(2) : f.hotspotType;
        surroundHotelAnnotation_ =
            HotelAnnotation::initWithTitle(f.title, pf::Value(), f.lat.toDouble(), f.lng.toDouble(), kind);
        detailsLocal_ = surroundHotelAnnotation_->coordinate();
        mapView_->setShowsUserLocation(false);
        mapView_->addAnnotation(surroundHotelAnnotation_);
        setCenterCoordinate(*mapView_, detailsLocal_, kItemZoomLevel, true);
    } else if (photoIndex_ == 1) {
        addAnnotationsWithListData();
    }
}

std::shared_ptr<pf::AnnotationView> SurroundingViewController::mapViewViewForAnnotation(
    pf::MapView&, const std::shared_ptr<pf::Annotation>& annotation) {
    auto* item = dynamic_cast<HotelAnnotation*>(annotation.get());
    if (!item) return nullptr;
    auto pin = std::make_shared<HotspotAnnotationView>(annotation, QStringLiteral("jdPop"));
    pin->setAnimatesDrop(true);
    pin->setCanShowCallout(true);
    const QString uid = item->hotelId.isNothing() || item->hotelId.isNull() ? QString() : item->hotelId.toString();
    std::shared_ptr<pf::View> callout;
    if (HotspotAnnotationView::isAttractionType(static_cast<int>(item->hotspotType.toInt()))) {
        auto pop = HotelPopView::loadTheView();
        if (!pop) return pin;
        pop->setDelegate(this);
        pop->coordinate = item->coordinate();
        if (pop->title()) pop->title()->setText(item->title());
        pop->uid = uid;
        callout = pop;
    } else {
        auto pop = CustomPaopaoView::loadTheView();
        if (!pop) return pin;
        pop->setDelegate(this);
        pop->coordinate = item->coordinate();
        if (pop->name()) pop->name()->setText(item->title());
        pop->uid = uid;
        callout = pop;
    }
    pin->setCalloutView(nullptr);
    auto container = std::make_shared<pf::CalloutView>(callout);
    container->setFrame({0, 0, CalloutBubble::size.width, CalloutBubble::size.height});
    pin->setCalloutView(container);
    return pin;
}

// ---- location -----------------------------------------------------------------------------------

void SurroundingViewController::didUpdateUserLocation(pf::LocationService&, const pf::UserLocation& location) {
    if (!location.location()) return;
    currentLocal_ = location.coordinate();
    hasCurrentLocal_ = true;
    if (mapView_) mapView_->updateLocationData(location);
}

void SurroundingViewController::didUpdateUserHeading(pf::LocationService&, const pf::UserLocation& location) {
    if (mapView_) mapView_->updateLocationData(location);
}

void SurroundingViewController::mapViewDidFailToLocateUserWithError(pf::MapView&, const pf::LocationError&) {
    toast(QStringLiteral("暂无当前位置信息"), QString());
}

// Before the first fix the stored last location stands in; with neither there is nowhere to go.
void SurroundingViewController::loctionChick() {
    pf::LocationCoordinate2D target = currentLocal_;
    if (!hasCurrentLocal_) {
        const pf::Value lat = AppCache::getCurrentLocationLat();
        const pf::Value lng = AppCache::getCurrentLocationLng();
        if (!isNotEmpty(lat) || !isNotEmpty(lng)) {
            toast(QStringLiteral("暂无当前位置信息"), QString());
            return;
        }
        target = {lat.toDouble(), lng.toDouble()};
    }
    mapView_->setUserTrackingMode(pf::UserTrackingMode::Follow);
    mapView_->setShowsUserLocation(true);
    setCenterCoordinate(*mapView_, target, kItemZoomLevel, true);
}

// ---- callouts -----------------------------------------------------------------------------------

bool SurroundingViewController::usesStoredRecords() const {
    return index_ == 0 || photoIndex_ == 1 || selectedCategoryTag_ >= 1;
}

void SurroundingViewController::toast(const QString& message, const QString& imageName) {
    showAlertWIthMessage(*this, message, imageName);
}

void SurroundingViewController::navigate(pf::LocationCoordinate2D coordinate, const QString& title) {
    auto point = std::make_shared<MapPointController>();
    point->setTitleText(title);
    point->setCoordinate(coordinate);
    if (pf::NavigationController* nav = navigationController()) nav->pushViewController(point, true);
}

void SurroundingViewController::navigationCilckPaopaoView(CustomPaopaoView&, pf::LocationCoordinate2D coordinate,
                                                          const QString& title) {
    navigate(coordinate, title);
}

void SurroundingViewController::navWithHotelPopView(HotelPopView&, pf::LocationCoordinate2D coordinate,
                                                    const QString& title) {
    navigate(coordinate, title);
}

void SurroundingViewController::imageCilckPaopaoView(CustomPaopaoView&, const QString& title) { showPictures(title); }

void SurroundingViewController::imageWithHotelPopView(HotelPopView&, const QString& title) { showPictures(title); }

void SurroundingViewController::showPictures(const QString& title) {
    if (usesStoredRecords()) {
        imageList_.clear();
        const auto pictures = BaseDao::selectByNameAndPredicate(
            kHotspotPic, pf::Predicate::withFormat(QStringLiteral("title==%@"), {pf::Value(title)}));
        for (const auto& p : pictures) imageList_.push_back(pf::Value(std::static_pointer_cast<pf::Object>(p)));
    } else if (array_.empty() || fieldsOf(array_.front()).title != title) {
        imageList_.clear();
    }
    QStringList urls;
    for (const pf::Value& picture : imageList_) {
        if (auto record = picture.as<BaseDomain>()) {
            urls << record->value(QStringLiteral("imgPath")).toString();
        } else {
            urls << picture["imgPath"].toString();
        }
    }
    if (urls.isEmpty()) {
        toast(QStringLiteral("暂无图片"), kCheckmark);
        return;
    }
    presentViewController(std::make_shared<pf::PhotoBrowser>(urls), true);
}

void SurroundingViewController::detailCilckPaopaoView(CustomPaopaoView&, const QString& sid) {
    if (!isNotEmpty(pf::Value(sid))) {
        toast(QStringLiteral("暂无详情"), kCheckmark);
        return;
    }
    pf::Weak<SurroundingViewController> weak(this);
    HotspotService::requestHotspotDetailById(pf::Value(sid), HotspotService::kHotelType,
                                             [weak, sid](const pf::Value& answer) {
        SurroundingViewController* self = weak.get();
        if (!self) return;
        auto record = answer["HotspotAll"].as<BaseDomain>();
        if (record && isNotEmpty(record->value(QStringLiteral("title")))) {
            ContentModelRouting::open(self->navigationController(), pf::Value(QStringLiteral("11")), pf::Value(sid));
        } else {
            self->toast(QStringLiteral("暂无详情"), kCheckmark);
        }
    });
}

void SurroundingViewController::detailWithHotelPopView(HotelPopView&, const QString& sid) {
    if (!isNotEmpty(pf::Value(sid))) {
        toast(QStringLiteral("暂无详情"), kCheckmark);
        return;
    }
    ContentModelRouting::open(navigationController(), pf::Value(QStringLiteral("10")), pf::Value(sid));
}

// ---- audio guide --------------------------------------------------------------------------------

void SurroundingViewController::reloadAudioView() {
    const auto views = pf::Nib::load(QStringLiteral("SurroundAudioView"), this);
    if (views.empty()) return;
    audioView_ = views.front();
    const double h = audioView_->frame().height;
    audioView_->setFrame({0, view()->bounds().height, kPanelWidth, h});
    view()->addSubview(audioView_);
}

void SurroundingViewController::resetAudioControls() {
    if (playAndStopBtn_) playAndStopBtn_->setSelected(false);
    if (progressBar_) progressBar_->setProgress(0);
    if (times_) times_->setText(QStringLiteral("00:00"));
}

void SurroundingViewController::soundWithHotelPopView(HotelPopView&, const QString& title) {
    pf::Array candidates;
    if (usesStoredRecords()) {
        for (const auto& r : BaseDao::selectByNameAndPredicate(
                 kHotspotAll, pf::Predicate::withFormat(QStringLiteral("title==%@"), {pf::Value(title)}))) {
            candidates.push_back(pf::Value(std::static_pointer_cast<pf::Object>(r)));
        }
    } else if (!array_.empty() && fieldsOf(array_.front()).title == title) {
        candidates = array_;
    }
    for (const pf::Value& candidate : candidates) {
        const QString audio = fieldsOf(candidate).audio;
        if (audio.isEmpty()) {
            toast(QStringLiteral("暂无音频"), kCheckmark);
            continue;
        }
        hud_->show(true);
        view()->bringSubviewToFront(hud_.get());
        if (audioView_) {
            pf::Weak<pf::View> panel(audioView_.get());
            const double h = audioView_->frame().height;
            pf::View::animate(audioSlideSeconds, [panel, h] {
                if (pf::View* p = panel.get()) p->setTransform(pf::AffineTransform::translation(0, -h));
            });
        }
        // A new load: the controls start again and the earlier player goes.
        resetAudioControls();
        avAudioPlayer_ = std::make_unique<pf::AudioPlayer>();
        avAudioPlayer_->setDelegate(this);
        avAudioPlayer_->load(QUrl(audio));
    }
}

void SurroundingViewController::audioPlayerDidBecomeReady(pf::AudioPlayer& player) {
    hud_->hide(true);
    const double duration = player.durationSeconds();
    const long minutes = static_cast<long>(std::floor(duration / 60));
    const long seconds = static_cast<long>(std::floor(duration)) % 60;
    if (times_) times_->setText(QString::asprintf("%02li:%02li", minutes, seconds));
}

void SurroundingViewController::audioPlayerDidFailWithError(pf::AudioPlayer&, const QString&) {
    hud_->hide(true);
    resetAudioControls();
    if (audioView_) {
        pf::Weak<pf::View> panel(audioView_.get());
        pf::View::animate(audioSlideSeconds, [panel] {
            if (pf::View* p = panel.get()) p->setTransform(pf::AffineTransform::identity());
        });
    }
    toast(QStringLiteral("音频加载失败"), kCheckmark);
}

void SurroundingViewController::audioPlayerDidFinishPlaying(pf::AudioPlayer&, bool) {
    if (progressBar_) progressBar_->setProgress(0);
    if (playAndStopBtn_) playAndStopBtn_->setSelected(false);
}

void SurroundingViewController::playAndStopBtn(pf::Button* sender) {
    if (!sender) return;
    if (avAudioPlayer_) {
        if (sender->isSelected()) {
            avAudioPlayer_->pause();
        } else {
            avAudioPlayer_->play();
        }
    }
    sender->setSelected(!sender->isSelected());
}

void SurroundingViewController::closeAudioView() {
    if (playAndStopBtn_) playAndStopBtn_->setSelected(false);
    if (avAudioPlayer_) avAudioPlayer_->stop();
    if (!audioView_) return;
    pf::Weak<pf::View> panel(audioView_.get());
    pf::View::animate(audioSlideSeconds, [panel] {
        if (pf::View* p = panel.get()) p->setTransform(pf::AffineTransform::identity());
    });
}

void SurroundingViewController::playProgress() {
    if (!progressBar_ || !avAudioPlayer_) return;
    const double duration = avAudioPlayer_->durationSeconds();
    // An empty or unloaded file shows no progress.
    const float progress = duration > 0 ? static_cast<float>(avAudioPlayer_->currentTimeSeconds() / duration) : 0.0f;
    progressBar_->setProgress(progress);
}

// ---- result list --------------------------------------------------------------------------------

void SurroundingViewController::mapDataBtnChick() {
    auto list = std::make_shared<SurroundingDataListViewController>();
    list->setDataList(array_);
    list->setIndex(1);
    auto stack = std::make_shared<ToolNavigationController>(list);
    stack->setModalTransitionStyle(pf::ModalTransitionStyle::CrossDissolve);
    presentViewController(stack, true);
}
