/*
 * Builds and runs the home screen in code. loadView lays out the carousel, five small feature
 * buttons and four large tiles for the 4-inch screen. viewDidLoad then starts location, sets the
 * navigation and tab-bar items, requests the slideshow, shrinks the layout on other screens and
 * fetches two tag files. Button actions go through push or presentModally, which ask the screen
 * registry for the target screen. The location delegate methods store the first fix in the app
 * cache, and the delegate is detached when the screen disappears or is destroyed.
 */
#include "src/home/HomeRootViewController.h"

#include "platform/foundation/PropertyList.h"
#include "platform/map/CoordinateConverter.h"
#include "platform/foundation/Delivery.h"
#include "platform/ui/Device.h"
#include "platform/ui/Font.h"
#include "platform/ui/Image.h"
#include "platform/ui/controllers/NavigationController.h"
#include "platform/ui/controllers/NavigationItem.h"
#include "platform/ui/Screen.h"
#include "platform/ui/controllers/TabBar.h"
#include "src/screens/ScreenRegistry.h"
#include "src/widgets/XJTabBarController.h"
#include "src/config/AppCache.h"
#include "src/config/NSObject+NotNull.h"
#include "src/config/SysConfig.h"
#include "src/screens/ContentModelRouting.h"
#include "src/home/ImageService.h"
#include "src/store/BaseDao.h"
#include "src/store/TagsService.h"
#include "src/widgets/AppTabBar.h"
#include "src/widgets/CustomNavigationTitleView.h"
#include "src/widgets/ScreenLayout.h"
#include "src/widgets/ToolNavigationController.h"
#include "src/widgets/UIBarButtonItem+IW.h"

#include <QDir>
#include <map>

namespace {

// The green used as the custom tab bar's background in setupIcon.
const pf::Color kAccent = pf::Color::rgb(89, 167, 58);

// A property list cannot hold the null object; an answer with one is not written.
bool holdsNull(const pf::Value& v) {
    // Walks arrays and dictionaries recursively. For example, {"areaList": [1, null]} is reported
    // as holding a null, so writeTagFile skips it.
    if (v.isNull() || v.isNothing()) return true;
    if (v.isArray()) {
        for (const auto& e : v.toArray())
            if (holdsNull(e)) return true;
    }
    if (v.isDictionary()) {
        for (const auto& [k, e] : v.toDictionary())
            if (holdsNull(e)) return true;
    }
    return false;
}

// Writes a tag answer to Documents/NAME, atomically; an answer that holds no tag lists (an error
// text after a failed request, say) leaves the file as it was.
void writeTagFile(const pf::Value& answer, const QString& name) {
    // A non-dictionary answer, such as a plain error value, is dropped before any key is looked
    // at.
    if (!answer.isDictionary()) return;
    const bool hasLists = answer.toDictionary().contains(QStringLiteral("areaList")) ||
                          answer.toDictionary().contains(QStringLiteral("feaList")) ||
                          answer.toDictionary().contains(QStringLiteral("tagList"));
    // A write needs at least one of the three list keys and no null anywhere inside. {"tagList":
    // []} is written; a dictionary with none of the keys is not.
    if (!hasLists || holdsNull(answer)) return;
    // A write that fails leaves the file as it was; nobody is told.
    static_cast<void>(pf::plist::writeFile(answer, QDir(SysConfig::getSandboxStoragePath()).filePath(name)));
}

// Makes a centred label with a clear background. Callers that need another alignment reset it
// afterwards, as the tile titles do.
std::shared_ptr<pf::Label> makeLabel(const pf::Rect& frame, const QString& text, double size, const pf::Color& color,
                                     bool bold = false) {
    auto label = std::make_shared<pf::Label>(frame);
    label->setText(text);
    label->setFont(bold ? pf::Font::boldSystemFont(size) : pf::Font::systemFont(size));
    label->setTextColor(color);
    label->setBackgroundColor(pf::Color::clear());
    label->setTextAlignment(pf::TextAlignment::Center);
    return label;
}

}  // namespace

HomeRootViewController::HomeRootViewController() = default;

HomeRootViewController::~HomeRootViewController() {
    // The manager may still hold this controller as its delegate if the screen never disappeared,
    // so it is detached before destruction.
    if (clm_) clm_->setDelegate(nullptr);
}

void HomeRootViewController::loadView() {
    pf::ViewController::loadView();
    // The views are built in code right after the base view exists. This way features_ and tiles_
    // are filled before viewDidLoad runs setupIcon and adaptation, which index them by position.
    buildLayout();
}

// The scene's layout for the 4-inch screen, below the status and navigation bars (64 points) and
// above the tab bar; the 3.5-inch adaptation moves and shortens it.
void HomeRootViewController::buildLayout() {
    constexpr double top = kBarsHeight;
    pf::View* root = view();
    root->setBackgroundColor(pf::Color::rgb(244, 244, 240));

    // The carousel is 201 points tall here. adaptation shortens it by 30 to 171, the height
    // initImageFlow gives the slideshow on screens that are not 4-inch.
    carousel_ = std::make_shared<pf::View>(pf::Rect(0, top, 320, 201));
    carousel_->setBackgroundColor(pf::Color::rgb(222, 230, 218));
    carousel_->setClipsToBounds(true);
    root->addSubview(carousel_);

    middleView_ = std::make_shared<pf::View>(pf::Rect(0, top + 201, 320, 100));
    middleView_->setBackgroundColor(pf::Color::white());
    root->addSubview(middleView_);

    downView_ = std::make_shared<pf::View>(pf::Rect(0, top + 316, 320, 139));
    downView_->setBackgroundColor(pf::Color::white());
    root->addSubview(downView_);

    using Action = void (HomeRootViewController::*)();
    const struct {
        const char* image;
        const char* title;
        Action action;
    } small[] = {
        {"beautyDiagram", "美图", &HomeRootViewController::beautyDiagramButtonClicked},
        {"720°", "720°", &HomeRootViewController::fullButtonClicked},
        {"audio", "视频", &HomeRootViewController::audioButtonClicked},
        {"Rauders", "攻略", &HomeRootViewController::raudersButtonClicked},
        {"scanf", "扫一扫", &HomeRootViewController::scanfButtonClicked},
    };
    for (int i = 0; i < 5; ++i) {
        Feature f;
        f.button = pf::Button::create();
        // Buttons sit in 64-point columns, 40 wide with a 12-point inset, so each centres over its
        // label. In column 2 the button spans x 140..180 and the label 128..192, both centred on
        // 160.
        f.button->setFrame({12.0 + i * 64.0, top + 212, 40, 40});
        f.button->addTarget(this, small[i].action, pf::ControlEventTouchUpInside);
        f.label = makeLabel({i * 64.0, top + 254, 64, 16}, QString::fromUtf8(small[i].title), 12, pf::Color::rgb(80, 80, 80));
        root->addSubview(f.button);
        root->addSubview(f.label);
        // features_ keeps the order of small[], which setupIcon and adaptation rely on when they
        // index by position.
        features_.push_back(f);
    }

    const struct {
        const char* title;
        const char* subtitle;
        pf::Rect frame;
        Action action;
    } large[] = {
        {"去哪玩", "景点门票 一览无余", {8, top + 319, 148, 56}, &HomeRootViewController::goWhereButtonClicked},
        {"住哪儿", "特色酒店 舒心入住", {164, top + 319, 148, 56}, &HomeRootViewController::liveWhereButtonClicked},
        {"推荐线路", "精选行程 轻松出发", {8, top + 395, 148, 56}, &HomeRootViewController::ToursButtonClicked},
        {"旅游资讯", "岚渠新闻 及时掌握", {164, top + 395, 148, 56}, &HomeRootViewController::NewsButtonClicked},
    };
    // Each tile stacks three views on one frame: the picture button, the title view, then mainBtn.
    // mainBtn is added last, so it lies on top and takes taps over the whole tile; both buttons
    // share the tile's action.
    for (const auto& l : large) {
        Tile t;
        t.button = pf::Button::create();
        t.button->setFrame(l.frame);
        t.button->addTarget(this, l.action, pf::ControlEventTouchUpInside);
        t.view = std::make_shared<pf::View>(l.frame);
        // Touches pass through the titles to the buttons beneath.
        t.view->setUserInteractionEnabled(false);
        auto title = makeLabel({12, 8, 120, 22}, QString::fromUtf8(l.title), 17, pf::Color::white(), true);
        auto subtitle = makeLabel({12, 32, 120, 14}, QString::fromUtf8(l.subtitle), 10, pf::Color::white(0.95));
        title->setTextAlignment(pf::TextAlignment::Left);
        subtitle->setTextAlignment(pf::TextAlignment::Left);
        t.view->addSubview(title);
        t.view->addSubview(subtitle);
        t.mainBtn = pf::Button::create();
        t.mainBtn->setFrame(l.frame);
        t.mainBtn->addTarget(this, l.action, pf::ControlEventTouchUpInside);
        root->addSubview(t.button);
        root->addSubview(t.view);
        root->addSubview(t.mainBtn);
        tiles_.push_back(t);
    }
}

void HomeRootViewController::viewDidLoad() {
    pf::ViewController::viewDidLoad();
    clm_ = std::make_unique<pf::LocationManager>();
    clm_->setDelegate(this);
    clm_->startUpdatingLocation();
    // From system version 8 both kinds of authorization are requested; on earlier versions updates
    // start without asking.
    if (pf::Device::current().systemVersion().toDouble() >= 8.0) {
        clm_->requestAlwaysAuthorization();
        clm_->requestWhenInUseAuthorization();
    }
    initNavigation();
    iconArray_ = pf::Value(pf::Array{});
    setupIcon();
    initImageFlow();
    // The base layout is sized for the 4-inch screen, so only other screens are shrunk.
    if (!pf::Screen::main().isFourInch()) adaptation();
    getTags();
}

void HomeRootViewController::initNavigation() {
    navigationItem()->setTitleView(std::make_shared<CustomNavigationTitleView>(QStringLiteral("悠览岚渠")));
    navigationItem()->setRightBarButtonItem(itemWithImage(QStringLiteral("search"), pf::EdgeInsets{10, 17, 8, 0},
                                                          QStringLiteral("search"), this,
                                                          &HomeRootViewController::rightButtonClicked));
    navigationItem()->setLeftBarButtonItem(itemWithImage(QStringLiteral("menu"), pf::EdgeInsets{8, 0, 6, 16},
                                                         QStringLiteral("menu"), this, &HomeRootViewController::back));
}

void HomeRootViewController::setupIcon() {
    const char* smallImages[] = {"beautyDiagram", "720°", "audio", "Rauders", "scanf"};
    // The image names follow the order in which buildLayout created the buttons: features_ holds 5
    // entries and tiles_ holds 4, matching these arrays.
    for (size_t i = 0; i < features_.size(); ++i)
        features_[i].button->setImage(pf::Image::named(QString::fromUtf8(smallImages[i])));
    const char* largeImages[] = {"goWhere", "liveWhere", "TourLine", "news"};
    for (size_t i = 0; i < tiles_.size(); ++i) tiles_[i].button->setImage(pf::Image::named(QString::fromUtf8(largeImages[i])));

    const struct {
        const char* image;
        const char* selected;
        pf::EdgeInsets insets;
        const char* title;
    } items[] = {
        {"Home", "Home_sel", {7, 22, 13, 22}, "首页"},
        {"zhuanti", "zhuanti_sel", {7, 24, 13, 22}, "专题"},
        {"location", "location_Sel", {7, 24, 13, 24}, "周边"},
        {"gongju", "gongju_sel", {7, 22, 13, 22}, "工具"},
        {"my", "my_sel", {7, 22, 13, 22}, "我的"},
    };
    std::vector<std::shared_ptr<XJTabBarItem>> tabItems;
    for (const auto& it : items) {
        auto item = std::make_shared<XJTabBarItem>();
        item->setImageItem(pf::Image::named(QString::fromUtf8(it.image)));
        item->setSelectedImage(pf::Image::named(QString::fromUtf8(it.selected)));
        item->setImageInsets(it.insets);
        item->setTitle(QString::fromUtf8(it.title));
        tabItems.push_back(item);
    }
    // The tab items are installed only when the tab bar controller is the custom one; otherwise
    // they are built and dropped.
    if (auto* tabs = dynamic_cast<XJTabBarController*>(tabBarController())) {
        tabs->xjTabBar()->setTabBarItems(tabItems);
        tabs->xjTabBar()->setBackgroundColor(kAccent);
    }
}

void HomeRootViewController::initImageFlow() {
    ImageService::requestWithAdvertisingAndsuccess(pf::deliveryTo(this, [](HomeRootViewController& self, const pf::Value& list) {
        // An answer that is not an array becomes an empty list, which gives a slideshow with no
        // images.
        self.dataList_ = list.isArray() ? list : pf::Value(pf::Array{});
        QStringList images;
        for (const auto& slide : self.dataList_.toArray()) images << slide["imgKey"].toString();
        const pf::Rect frame = pf::Screen::main().isFourInch() ? pf::Rect(0, 0, 320, 201) : pf::Rect(0, 0, 320, 171);
        // A later answer replaces the earlier slideshow instead of stacking a second one on the
        // carousel.
        if (self.slideshow_) self.slideshow_->removeFromSuperview();
        self.slideshow_ = std::make_shared<InfiniteScrollView>(frame, images);
        self.slideshow_->setDelegate(&self);
        self.carousel_->addSubview(self.slideshow_);
    }));
}

void HomeRootViewController::adaptation() {
    // Shorten (on the frame), then move (as a translation).
    auto adapt = [](pf::View* v, double shift, double heightChange) {
        // A null view is skipped. The height change edits the frame, while the shift is set as a
        // transform, so the frame keeps its 4-inch origin. A view with no shift keeps its current
        // transform.
        if (!v) return;
        if (heightChange != 0) {
            pf::Rect f = v->frame();
            f.height += heightChange;
            v->setFrame(f);
        }
        if (shift != 0) v->setTransform(pf::AffineTransform::translation(0, shift));
    };
    adapt(carousel_.get(), 0, -30);
    // The carousel loses 30 points of height, so the middle panel moves up by those 30 and is
    // itself 25 shorter.
    adapt(middleView_.get(), -30, -25);
    for (const auto& f : features_) {
        // Feature buttons move up 13 and their labels 15, narrowing the gap between them by 2
        // points.
        adapt(f.button.get(), -13, 0);
        adapt(f.label.get(), -15, 0);
    }
    adapt(downView_.get(), -70, -15);
    // Top-row tiles move up 60 and bottom-row tiles 80, and every tile view is 5 shorter. The
    // order matches tiles_ as built in buildLayout.
    const double tileShift[] = {-60, -60, -80, -80};  // go where, live where, tour line, travel information
    for (size_t i = 0; i < tiles_.size(); ++i) {
        adapt(tiles_[i].button.get(), tileShift[i], -5);
        adapt(tiles_[i].mainBtn.get(), tileShift[i], -5);
        adapt(tiles_[i].view.get(), tileShift[i], -5);
    }
}

void HomeRootViewController::getTags() {
    // The two tag requests run independently. Type "2" goes to JDTags.plist and type "3" to
    // ZHTags.plist, and a reply that writeTagFile rejects leaves the earlier file in place.
    TagsService::requestTags(pf::Value(QStringLiteral("2")),
                             [](const pf::Value& answer) { writeTagFile(answer, QStringLiteral("JDTags.plist")); });
    TagsService::requestTags(pf::Value(QStringLiteral("3")),
                             [](const pf::Value& answer) { writeTagFile(answer, QStringLiteral("ZHTags.plist")); });
}

void HomeRootViewController::viewWillAppear(bool animated) {
    pf::ViewController::viewWillAppear(animated);
    if (auto* tabs = dynamic_cast<XJTabBarController*>(tabBarController())) {
        // The custom tab bar slides in and the system tab bar is hidden, so only one of them
        // shows.
        tabs->showXJTabBarWithDuration(apptabbar::kSlideSeconds);
        tabs->tabBar()->setHidden(true);
    }
}

void HomeRootViewController::viewWillDisappear(bool animated) {
    pf::ViewController::viewWillDisappear(animated);
    // Detached here so that location updates arriving after the screen leaves reach no delegate;
    // the manager is not restarted when the screen reappears.
    if (clm_) clm_->setDelegate(nullptr);
}

void HomeRootViewController::imageScrollViewDidImageClickedAtIndex(InfiniteScrollView&, unsigned index) {
    // The slideshow index starts at 1, so tapping slide 1 reads dataList_[0].
    const pf::Value& slide = dataList_.at(static_cast<int>(index) - 1);
    const pf::Value& attr = slide["attr"];
    // A slide without link attributes opens nothing. Otherwise the slide's modelId and its first
    // attribute's linkKey pick the screen to open.
    if (!isNotEmpty(attr)) return;
    ContentModelRouting::open(navigationController(), slide["modelId"], attr.at(0)["linkKey"]);
}

void HomeRootViewController::locationManagerDidUpdateLocations(pf::LocationManager& manager,
                                                               const std::vector<pf::Location>& locations) {
    if (locations.empty()) return;
    const pf::Location last = locations.back();
    // Only the newest location is used, and updating stops right after it, so the cache holds the
    // first fix.
    manager.stopUpdatingLocation();
    // The device coordinate is converted before latitude and longitude are stored separately in
    // the app cache.
    const pf::LocationCoordinate2D converted = pf::CoordinateConverter::fromDevice(last.coordinate());
    AppCache::setCurrentLocationLat(pf::Value(converted.latitude));
    AppCache::setCurrentLocationLng(pf::Value(converted.longitude));
}

// Failures are ignored, and any cached location stays as it was.
void HomeRootViewController::locationManagerDidFailWithError(pf::LocationManager&, const pf::LocationError&) {}

void HomeRootViewController::locationManagerDidChangeAuthorizationStatus(pf::LocationManager& manager,
                                                                         pf::AuthorizationStatus status) {
    // While the status is still undetermined, always-on authorization is requested again.
    if (status == pf::AuthorizationStatus::NotDetermined) manager.requestAlwaysAuthorization();
}

void HomeRootViewController::push(screens::Target target) {
    // Without a navigation controller nothing is made. With one, a target the registry cannot make
    // is also skipped.
    if (!navigationController()) return;
    if (auto screen = screens::make(target)) navigationController()->pushViewController(screen, true);
}

void HomeRootViewController::presentModally(screens::Target target) {
    auto screen = screens::make(target);
    if (!screen) return;
    // The modal screen gets its own navigation stack and slides up from the bottom.
    auto stack = std::make_shared<ToolNavigationController>(screen);
    stack->setModalTransitionStyle(pf::ModalTransitionStyle::CoverVertical);
    presentViewController(stack, true);
}

// A new set of attractions or hotels starts without the pictures of the last one (deleting
// from an empty store changes nothing, so there is no need to read the pictures first).
void HomeRootViewController::goWhereButtonClicked() {
    BaseDao::deleteEntityByName(QStringLiteral("HotspotPic"));
    push(screens::Target::GoWhere);
}

void HomeRootViewController::liveWhereButtonClicked() {
    BaseDao::deleteEntityByName(QStringLiteral("HotspotPic"));
    push(screens::Target::LiveWhere);
}

void HomeRootViewController::ToursButtonClicked() { push(screens::Target::Tours); }
void HomeRootViewController::NewsButtonClicked() { push(screens::Target::News); }
void HomeRootViewController::beautyDiagramButtonClicked() { push(screens::Target::BeautyDiagram); }
void HomeRootViewController::fullButtonClicked() { push(screens::Target::VirtualTour); }
void HomeRootViewController::raudersButtonClicked() { push(screens::Target::Raiders); }
void HomeRootViewController::scanfButtonClicked() { push(screens::Target::Scan); }
void HomeRootViewController::audioButtonClicked() { push(screens::Target::Audio); }
// The search bar item presents its screen modally rather than pushing it onto the stack.
void HomeRootViewController::rightButtonClicked() { presentModally(screens::Target::Search); }
// The left menu item's action presents the settings screen modally.
void HomeRootViewController::back() { presentModally(screens::Target::Setting); }
