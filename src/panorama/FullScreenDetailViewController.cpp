#include "src/panorama/FullScreenDetailViewController.h"

#include "platform/foundation/Delivery.h"
#include "platform/ui/Font.h"
#include "platform/ui/Screen.h"
#include "platform/ui/controllers/NavigationController.h"
#include "platform/ui/controllers/NavigationItem.h"
#include "platform/ui/controllers/Storyboard.h"
#include "src/screens/HotSpotMapInput.h"
#include "src/config/NSObject+NotNull.h"
#include "src/panorama/PanoramaService.h"
#include "src/store/HotspotPic.h"
#include "src/widgets/RequestWait.h"
#include "src/widgets/UIImage+WB.h"
#include "src/widgets/UIViewController+Addons.h"

#include <QTransform>

namespace {

constexpr double kSlideSeconds = 0.3;

QString fullSightOf(const pf::Value& item) { return item["attr"]["fullSight"].toString(); }

// A record as a value of a list.
pf::Value recordValue(std::shared_ptr<pf::Object> record) { return pf::Value(std::move(record)); }

}  // namespace

pf::Value panoramaMapItem(const pf::Value& item) {
    pf::Dictionary copy = item.toDictionary();
    static const QStringList keys{QStringLiteral("lat"), QStringLiteral("lng")};
    for (const QString& key : keys) {
        if (!isNotEmpty(copy.value(key)) && isNotEmpty(item["attr"][key])) copy.set(key, item["attr"][key]);
    }
    return pf::Value(std::move(copy));
}

FullScreenDetailViewController::FullScreenDetailViewController() = default;

FullScreenDetailViewController::~FullScreenDetailViewController() {
    if (pf::WebView* web = webView()) web->setDelegate(nullptr);
}

// The layout: the web view over the whole screen, the indicator in its middle, and the bar at the
// bottom (back, the locate control with the current title, the panel button).
void FullScreenDetailViewController::loadView() {
    const pf::Rect screen = pf::Screen::main().bounds();
    auto root = std::make_shared<pf::View>(screen);
    root->setBackgroundColor(pf::Color::black());

    auto web = std::make_shared<pf::WebView>(screen);
    web->setBackgroundColor(pf::Color::black());
    root->addSubview(web);

    auto spinner = std::make_shared<pf::ActivityIndicatorView>(pf::ActivityIndicatorViewStyle::White);
    spinner->setCenter({screen.width / 2, screen.height / 2});
    spinner->setHidesWhenStopped(true);
    root->addSubview(spinner);

    auto bar = std::make_shared<pf::View>(pf::Rect{0, screen.height - barHeight, screen.width, barHeight});
    bar->setBackgroundColor(pf::Color::rgb(20, 20, 20, 0.78));
    auto back = std::make_shared<pf::Button>(pf::Rect{0, 0, 50, barHeight});
    back->setImage(imageWithNamed(QStringLiteral("back")));
    back->setImageEdgeInsets({12, 14, 12, 14});
    auto locate = std::make_shared<pf::Control>(pf::Rect{56, 0, 200, barHeight});
    auto pin = std::make_shared<pf::ImageView>(imageWithNamed(QStringLiteral("location")));
    pin->setFrame({0, 13, 20, 20});
    pin->setUserInteractionEnabled(false);
    auto label = std::make_shared<pf::Label>(pf::Rect{24, 0, 176, barHeight});
    label->setFont(pf::Font::systemFont(15));
    label->setTextColor(pf::Color::white());
    label->setBackgroundColor(pf::Color::clear());
    label->setUserInteractionEnabled(false);
    locate->addSubview(pin);
    locate->addSubview(label);
    auto choose = std::make_shared<pf::Button>(pf::Rect{screen.width - 60, 0, 60, barHeight});
    auto chooseImage = std::make_shared<pf::ImageView>(imageWithNamed(QStringLiteral("lanquxuanze1")));
    chooseImage->setFrame({18, 11, 24, 24});
    chooseImage->setUserInteractionEnabled(false);
    choose->addSubview(chooseImage);
    for (auto& v : std::initializer_list<std::shared_ptr<pf::View>>{back, locate, choose}) bar->addSubview(v);
    root->addSubview(bar);

    webView_ = web.get();
    mask_ = spinner.get();
    requestwait::spin(pageWait_, spinner.get());
    barView_ = bar.get();
    backButton_ = back.get();
    locationControl_ = locate.get();
    locationLabel_ = label.get();
    xuanzeButton_ = choose.get();
    xuanzeImageView_ = chooseImage.get();
    web->setDelegate(this);
    back->addTarget(this, &FullScreenDetailViewController::back, pf::ControlEventTouchUpInside);
    locate->addTarget(this, &FullScreenDetailViewController::dingwei, pf::ControlEventTouchUpInside);
    choose->addTarget(this, &FullScreenDetailViewController::xuanze, pf::ControlEventTouchUpInside);
    setView(root);
    setStatusUnSelected();  // the panel is down: the arrow points up
}

void FullScreenDetailViewController::viewDidLoad() {
    pf::ViewController::viewDidLoad();
    i_ = 0;
    pageWait_.begin();
    reloadData();
}

void FullScreenDetailViewController::viewWillAppear(bool animated) {
    pf::ViewController::viewWillAppear(animated);
    // The page covers the screen's view whenever the screen comes on. Coming back from the map
    // (whose navigation bar shows), the view is where it was on the first appearance, so the page
    // goes where it was then: 20 points lower, it would leave a band at the top.
    if (pf::WebView* web = webView()) web->setFrame(view()->bounds());
    ++i_;
    if (pf::NavigationController* nav = navigationController()) nav->setNavigationBarHidden(true, false);
}

void FullScreenDetailViewController::viewWillDisappear(bool animated) {
    pf::ViewController::viewWillDisappear(animated);
    if (pf::NavigationController* nav = navigationController()) nav->setNavigationBarHidden(false, true);
}

// ---- the area's panoramas -------------------------------------------------------------------

void FullScreenDetailViewController::reloadData() {
    PanoramaService::requestPanoramasOfAreas(
        ID_,
        pf::deliveryTo(this, [](FullScreenDetailViewController& self, const pf::Value& answer) {
            self.takeAnswer(answer);
        }),
        pf::deliveryTo(this, [](FullScreenDetailViewController& self, const pf::HttpError&) {
            // No list of the area: the screen's own panorama still shows, and the failure is said.
            self.takeAnswer(pf::Value(pf::Array{}));
            requestwait::showFailure(self);
        }));
}

// Anything but an array is an empty list.
void FullScreenDetailViewController::takeAnswer(const pf::Value& answer) {
    dataList_ = answer.isArray() ? answer.toArray() : pf::Array{};
    pf::WebView* web = webView();
    if (pf::ActivityIndicatorView* spinner = mask(); spinner && web) {
        web->addSubview(std::static_pointer_cast<pf::View>(spinner->shared_from_this()));
        spinner->setCenter({web->bounds().width / 2, web->bounds().height / 2});
    }
    if (dataList_.empty() && locationLabel()) locationLabel()->setText(screenTitle());
    // The first page: the attraction's own panorama, else the list item's.
    const QString first =
        hotspotData_ ? hotspotData_->value(QStringLiteral("fullSight")).toString() : fullSightOf(scenicListDic_);
    if (web) {
        setAutomaticallyAdjustsScrollViewInsets(false);
        if (!first.isEmpty()) web->loadRequest(QUrl(first));
    }
    if (first.isEmpty() || !web) pageWait_.end();  // no page to wait for
    titleArray_.clear();
    for (const pf::Value& item : dataList_) titleArray_ << item["title"].toString();
    if (!titleArray_.isEmpty() && locationLabel()) locationLabel()->setText(titleArray_.front());
    if (tagView_) tagView_->removeFromSuperview();
    tagView_ = FullScreenTagView::initWIthTags(titleArray_);
    tagView_->setDelegate(this);
    tagView_->fixPosition({0, view()->bounds().height});
    view()->addSubview(tagView_);
    tagView_->layoutIfNeeded();
    if (pf::View* bar = barView()) view()->bringSubviewToFront(bar);
}

// The title given with `setTitle`: the navigation item's title, or its title view's text for a
// long one.
QString FullScreenDetailViewController::screenTitle() {
    pf::NavigationItem* item = navigationItem();
    if (!item->title().isEmpty()) return item->title();
    if (auto* label = dynamic_cast<pf::Label*>(item->titleView().get())) return label->text();
    return title();
}

// ---- the panel ------------------------------------------------------------------------------

void FullScreenDetailViewController::xuanze() {
    if (dataList_.empty() || !tagView_) return;
    changeStatus();
    animationDidWithTags();
}

void FullScreenDetailViewController::changeStatus() {
    if (!isXuanZeSelected_) {
        if (pf::ImageView* image = xuanzeImageView()) image->setImage(imageWithNamed(QStringLiteral("lanquxuanze")));
    } else {
        setStatusUnSelected();
    }
    isXuanZeSelected_ = !isXuanZeSelected_;
}

// The panel button's image turned upside down.
void FullScreenDetailViewController::setStatusUnSelected() {
    pf::ImageView* image = xuanzeImageView();
    if (!image) return;
    auto source = imageWithNamed(QStringLiteral("lanquxuanze1"));
    if (!source) return;
    image->setImage(pf::Image::fromQImage(source->bitmap().transformed(QTransform().rotate(180)), source->scale()));
}

// Up by its height and the bar's, so that it rests on the bar: 47 points more than its height on
// either screen. (The panel starts just below the view, whose bottom is the bar's on both sizes of
// screen here; a 3.5-inch screen needs no more room than a 4-inch one.)
double FullScreenDetailViewController::slideDistance() const {
    const double h = tagView_ ? tagView_->frame().height : 0;
    const pf::View* bar = barView();
    const pf::View* root = bar ? bar->superview() : nullptr;
    const double barSpace = root ? root->bounds().height - bar->frame().y : barHeight;
    return h + barSpace;
}

void FullScreenDetailViewController::animationDidWithTags() {
    if (!tagView_) return;
    const double d = isXuanZeSelected_ ? -slideDistance() : slideDistance();
    pf::View::animate(kSlideSeconds, [panel = tagView_.get(), d] { panel->setCenter({panel->center().x, panel->center().y + d}); });
}

void FullScreenDetailViewController::didSelected(FullScreenTagView&, int index, const QString&) {
    const QString address =
        index >= 0 && index < static_cast<int>(dataList_.size()) ? fullSightOf(dataList_[static_cast<size_t>(index)]) : QString();
    if (address.isEmpty()) {
        ::showAlertWithMessage(*this, QStringLiteral("无全景图"), QStringLiteral("温馨提示"));
        return;
    }
    pageWait_.begin();
    if (pf::WebView* web = webView()) web->loadRequest(QUrl(address));
    if (locationLabel()) locationLabel()->setText(titleArray_.value(index));
    if (locationControl()) locationControl()->setTag(index);
    isXuanZeSelected_ = false;
    animationDidWithTags();
}

// ---- the nearby map -------------------------------------------------------------------------

void FullScreenDetailViewController::dingwei() {
    const int index = locationControl() ? locationControl()->tag() : 0;
    const pf::Value item = !dataList_.empty() && index >= 0 && index < static_cast<int>(dataList_.size())
                               ? dataList_[static_cast<size_t>(index)]
                               : scenicListDic_;
    pf::Array pictures;
    for (const pf::Value& picture : item["pictures"].toArray()) {
        pf::Dictionary values = picture.toDictionary();
        values.set(QStringLiteral("hotspotType"), pf::Value(2));
        values.set(QStringLiteral("title"), picture["title"]);
        pictures.push_back(recordValue(HotspotPic::initWithDictionary(pf::Value(std::move(values)))));
    }
    pf::NavigationController* nav = navigationController();
    if (!nav) return;
    openNearbyMap(*nav, [&](HotSpotMapInput& input) {
        if (hotspotData_) {
            setDetailItem(input, hotspotData_, images_);
        } else {
            pf::Array items;
            items.push_back(panoramaMapItem(item));
            input.setArray(items);
            input.setImageList(pictures);
            input.setIndex(2);
            input.setPhotoIndex(2);
        }
        input.setTitleName(QStringLiteral("地图"));
    });
}

void FullScreenDetailViewController::back() {
    if (pf::NavigationController* nav = navigationController()) nav->popViewController(true);
}

// ---- the page -------------------------------------------------------------------------------

// Panorama pages are web pages: they and their own links load; other schemes do not.
bool FullScreenDetailViewController::webViewShouldStartLoadWithRequest(pf::WebView&, const QUrl& url,
                                                                       pf::WebViewNavigationType) {
    const QString scheme = url.scheme().toLower();
    return scheme == QLatin1String("http") || scheme == QLatin1String("https") || scheme == QLatin1String("about");
}

void FullScreenDetailViewController::webViewDidFinishLoad(pf::WebView&) { pageWait_.end(); }

// A failure of the page waited on is said; one of a page already shown is not.
void FullScreenDetailViewController::webViewDidFailLoadWithError(pf::WebView&, const QString&) {
    if (pageWait_.end()) requestwait::showFailure(*this);
}
