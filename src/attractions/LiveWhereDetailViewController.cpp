#include "src/attractions/LiveWhereDetailViewController.h"

#include "platform/photos/PhotoBrowser.h"
#include "platform/ui/controllers/NavigationController.h"
#include "platform/ui/controllers/Storyboard.h"
#include "platform/ui/Font.h"
#include "platform/ui/Nib.h"
#include "platform/ui/overlays/ProgressHUD.h"
#include "platform/ui/Screen.h"
#include "src/app/XJTabBarController.h"
#include "src/attractions/DetailPages.h"
#include "src/attractions/HotSpotMapInput.h"
#include "src/attractions/HotSpotRow.h"
#include "src/attractions/HotspotService.h"
#include "src/config/AppCache.h"
#include "src/config/NSObject+NotNull.h"
#include "src/member/FavouriteToggle.h"
#include "src/net/HttpTool.h"
#include "src/routes/MapPointController.h"
#include "src/store/BaseDao.h"
#include "src/widgets/UIBarButtonItem+IW.h"
#include "src/widgets/RequestWait.h"
#include "src/widgets/UIImage+WB.h"
#include "src/widgets/UIImageView+AFNLocal.h"
#include "src/widgets/UIView+Utils.h"
#include "src/widgets/UIViewController+Addons.h"

namespace {

const pf::Color kGreen = pf::Color::rgb(89, 167, 58);
const pf::Color kGrey = pf::Color::rgb(102, 102, 102);
const pf::Color kPageBackground = pf::Color::rgb(244, 244, 240);
const QString kAlertTitle = QStringLiteral("温馨提示");
const QString kHotspotPic = QStringLiteral("HotspotPic");
constexpr double kTabBarHideSeconds = 0.8;
constexpr double kStripHeight = 177;
constexpr double kDescriptionTop = 40;  // below the block's title

std::shared_ptr<pf::Label> makeLabel(const pf::Rect& frame, double size, const pf::Color& color, bool bold = false) {
    auto label = std::make_shared<pf::Label>(frame);
    label->setFont(bold ? pf::Font::boldSystemFont(size) : pf::Font::systemFont(size));
    label->setTextColor(color);
    label->setBackgroundColor(pf::Color::clear());
    return label;
}

std::shared_ptr<pf::Button> makeButton(const pf::Rect& frame, const QString& title) {
    auto button = std::make_shared<pf::Button>(frame);
    button->setTitle(title);
    button->setTitleColor(kGreen);
    button->titleLabel()->setFont(pf::Font::systemFont(15));
    button->setBackgroundColor(pf::Color::white());
    button->layer().cornerRadius = 4;
    button->layer().borderWidth = 1;
    button->layer().borderColor = kGreen;
    return button;
}

}  // namespace

// ---- layout ---------------------------------------------------------------------------------

void LiveWhereDetailViewController::registerLayout() {
    pf::Nib::registerNib(QString::fromLatin1(layoutName), &LiveWhereDetailViewController::buildLayout);
}

std::vector<std::shared_ptr<pf::View>> LiveWhereDetailViewController::buildLayout(pf::Responder* owner) {
    auto* self = dynamic_cast<LiveWhereDetailViewController*>(owner);
    const pf::Rect screen = pf::Screen::main().bounds();
    auto root = std::make_shared<pf::View>(screen);
    root->setBackgroundColor(kPageBackground);
    auto page = std::make_shared<pf::ScrollView>(pf::Rect{0, 64, screen.width, screen.height - 64});
    page->setBackgroundColor(kPageBackground);
    page->setAutoresizingMask(pf::AutoresizingFlexibleWidth | pf::AutoresizingFlexibleHeight);
    root->addSubview(page);
    auto spinner = std::make_shared<pf::ActivityIndicatorView>(pf::ActivityIndicatorViewStyle::Gray);
    spinner->setCenter({screen.width / 2, 64 + (screen.height - 64) / 2});
    root->addSubview(spinner);

    // Pictures: the main image lies under the slideshow.
    auto pictures = std::make_shared<pf::View>(pf::Rect{0, 0, 320, kStripHeight});
    pictures->setBackgroundColor(pf::Color::rgb(226, 226, 222));
    pictures->setClipsToBounds(true);
    auto mainImage = std::make_shared<pf::ImageView>(pf::Rect{0, 0, 320, kStripHeight});
    mainImage->setContentMode(pf::ContentMode::ScaleAspectFill);
    mainImage->setClipsToBounds(true);
    pictures->addSubview(mainImage);

    // Address, booking telephone, distance and the buttons.
    auto base = std::make_shared<pf::View>(pf::Rect{0, 0, 320, 156});
    base->setBackgroundColor(pf::Color::white());
    auto addressCaption = makeLabel({10, 12, 74, 18}, 14, kGrey);
    addressCaption->setText(QStringLiteral("地　　址："));
    auto address = makeLabel({84, 12, 180, 36}, 14, pf::Color::black());
    address->setNumberOfLines(2);
    auto map = std::make_shared<pf::Button>(pf::Rect{272, 8, 36, 36});
    map->setImage(imageWithNamed(QStringLiteral("detail_map")));
    auto telCaption = makeLabel({10, 58, 74, 18}, 14, kGrey);
    telCaption->setText(QStringLiteral("预订电话："));
    auto tel = makeLabel({84, 58, 180, 18}, 14, pf::Color::black());
    auto call = std::make_shared<pf::Button>(pf::Rect{272, 50, 36, 36});
    call->setImage(imageWithNamed(QStringLiteral("telByTool")));
    call->setImageEdgeInsets({4, 4, 4, 4});
    auto distance = makeLabel({10, 90, 200, 16}, 12, kGrey);
    distance->setAlpha(0);
    auto booking = makeButton({10, 114, 145, 32}, QStringLiteral("在线预订"));
    auto nearby = makeButton({165, 114, 145, 32}, QStringLiteral("周边"));
    for (const auto& v : std::initializer_list<std::shared_ptr<pf::View>>{addressCaption, address, map, telCaption,
                                                                            tel, call, distance, booking, nearby}) {
        base->addSubview(v);
    }

    // The description: the label and "see more" stand where the page will be measured.
    auto description = std::make_shared<pf::View>(pf::Rect{0, 0, 320, kDescriptionTop + 90});
    description->setBackgroundColor(pf::Color::white());
    auto mark = std::make_shared<pf::View>(pf::Rect{10, 12, 3, 16});
    mark->setBackgroundColor(kGreen);
    auto title = makeLabel({20, 9, 290, 22}, 16, pf::Color::black(), true);
    title->setText(QStringLiteral("酒店介绍"));
    auto detail = makeLabel({10, kDescriptionTop, 300, 60}, 14, pf::Color::black());
    detail->setNumberOfLines(3);
    auto seeMore = std::make_shared<pf::Button>(pf::Rect{110, kDescriptionTop + 60, 100, 30});
    seeMore->setTitle(QStringLiteral("查看更多"));
    seeMore->setTitleColor(kGreen);
    seeMore->titleLabel()->setFont(pf::Font::systemFont(14));
    auto web = std::make_shared<pf::WebView>(pf::Rect{10, kDescriptionTop, 300, 90});
    web->setHidden(true);
    for (const auto& v : std::initializer_list<std::shared_ptr<pf::View>>{mark, title, detail, seeMore, web}) {
        description->addSubview(v);
    }

    if (self) {
        self->scrollView_ = page.get();
        self->loadActive_ = spinner.get();
        self->tupianlunboView_ = pictures;
        self->baseinfoView_ = base;
        self->xiangqingjieshaoView_ = description;
        self->detailImage_ = mainImage.get();
        self->lbAddress_ = address.get();
        self->lbTel_ = tel.get();
        self->lbDistance_ = distance.get();
        self->lbDetail_ = detail.get();
        self->seeMore_ = seeMore.get();
        self->web_ = web.get();
        self->locationButton_ = map.get();
        self->telButton_ = call.get();
        self->bookingButton_ = booking.get();
        self->surroundingButton_ = nearby.get();
        map->addTarget(self, &LiveWhereDetailViewController::location, pf::ControlEventTouchUpInside);
        call->addTarget(self, &LiveWhereDetailViewController::tel, pf::ControlEventTouchUpInside);
        booking->addTarget(self, &LiveWhereDetailViewController::onLineBookingbtnClick, pf::ControlEventTouchUpInside);
        nearby->addTarget(self, &LiveWhereDetailViewController::searchSurrounding, pf::ControlEventTouchUpInside);
        seeMore->addTarget(self, &LiveWhereDetailViewController::seeMoreBtnClick, pf::ControlEventTouchUpInside);
    }
    return {root, pictures, base, description};
}

// ---- lifecycle ------------------------------------------------------------------------------

LiveWhereDetailViewController::LiveWhereDetailViewController(const QString&)
    : pf::ViewController(QString::fromLatin1(layoutName)) {
    if (!pf::Nib::exists(QString::fromLatin1(layoutName))) registerLayout();
}

LiveWhereDetailViewController::~LiveWhereDetailViewController() {
    if (pf::WebView* web = lbjingdianjieshao()) web->setDelegate(nullptr);
}

pf::Value LiveWhereDetailViewController::field(const QString& key) const {
    return hotspotData_ ? hotspotData_->value(key) : pf::Value();
}

void LiveWhereDetailViewController::viewDidLoad() {
    pf::ViewController::viewDidLoad();
    setAutomaticallyAdjustsScrollViewInsets(false);
    auto* tabs = XJTabBarController::of(*this);
    if (tabs) tabs->hideXJTabBarWithDuration(kTabBarHideSeconds);
    userLocal_ = {static_cast<float>(AppCache::getCurrentLocationLat().toDouble()),
                  static_cast<float>(AppCache::getCurrentLocationLng().toDouble())};
    loadData();
}

void LiveWhereDetailViewController::viewWillAppear(bool animated) {
    pf::ViewController::viewWillAppear(animated);
    const QString back = QStringLiteral("back");
    navigationItem()->setLeftBarButtonItem(
        itemWithImage(back, pf::EdgeInsets{10, 0, 8, 10}, back, this, &LiveWhereDetailViewController::back));
}

void LiveWhereDetailViewController::back() {
    if (pf::NavigationController* nav = navigationController()) nav->popViewController(true);
}

void LiveWhereDetailViewController::showAlertWithMessage(const QString& message) {
    ::showAlertWithMessage(*this, message, kAlertTitle);
}

// ---- the detail -----------------------------------------------------------------------------

void LiveWhereDetailViewController::loadData() {
    BaseDao::deleteEntityByName(kHotspotPic);  // a new set starts without the old pictures
    if (pf::ActivityIndicatorView* spinner = loadActive()) spinner->startAnimating();
    pf::Weak<LiveWhereDetailViewController> weak(this);
    HotspotService::requestHotspotDetailById(ID_, HotspotService::kHotelType, [weak](const pf::Value& answer) {
        LiveWhereDetailViewController* self = weak.get();
        if (!self) return;
        if (pf::ActivityIndicatorView* spinner = self->loadActive()) {
            spinner->stopAnimating();
            spinner->setHidden(true);
        }
        self->hotspotData_ = answer["HotspotAll"].as<BaseDomain>();
        if (!self->hotspotData_) return;
        self->images_ = BaseDao::selectByNameAndPredicate(
            kHotspotPic, pf::Predicate::withFormat(QStringLiteral("title==%@"), {self->field(QStringLiteral("title"))}));
        self->showDetailWithImageList();
    },
    // The detail did not come: the spinner stops and the screen says so.
    [weak](const pf::HttpError&) {
        LiveWhereDetailViewController* self = weak.get();
        if (!self) return;
        if (pf::ActivityIndicatorView* spinner = self->loadActive()) {
            spinner->stopAnimating();
            spinner->setHidden(true);
        }
        requestwait::showFailure(*self);
    });
}

void LiveWhereDetailViewController::showDetailWithImageList() {
    const pf::Value title = field(QStringLiteral("title"));
    setTitle(isNotNull(title) ? title.toString() : QString());
    if (lbAddress()) lbAddress()->setText(textOrNothing(field(QStringLiteral("addr"))));
    if (lbTel()) lbTel()->setText(textOrNothing(field(QStringLiteral("orderPhone"))));
    showDescriptionPage();
    if (pf::Label* distance = lbDistance()) {
        distance->setText(HotSpotRow::distanceText(field(QStringLiteral("lat")), field(QStringLiteral("lng")), userLocal_));
        distance->setAlpha(1);
    }
    if (pf::ImageView* image = detailImage()) {
        if (images_.empty()) image->setImage(imageWithNamed(QStringLiteral("zanwu")));
        else setImageWithUrlString(*image, images_.front()->value(QStringLiteral("imgPath")).toString(),
                                   imageWithNamed(QStringLiteral("zanwu")));
    }
    QStringList urls;
    for (const auto& picture : images_) urls << picture->value(QStringLiteral("imgPath")).toString();
    if (imageScrollView_) imageScrollView_->removeFromSuperview();
    imageScrollView_ = std::make_shared<ImageScrollView>(pf::Rect{0, 0, 320, kStripHeight}, urls);
    imageScrollView_->setDelegate(this);
    if (tupianlunboView_) {
        tupianlunboView_->addSubview(imageScrollView_);
        auto band = std::make_shared<pf::View>(pf::Rect{0, 147, 320, 30});
        band->setBackgroundColor(pf::Color::black());
        band->setAlpha(0.4);
        band->setUserInteractionEnabled(false);
        tupianlunboView_->addSubview(band);
        // The stars of the hotel list's rule: class 1–4 shows 6 − class stars, any other none.
        if (const std::optional<int> count = HotSpotRow::starsForHotelClass(field(QStringLiteral("hotelType")))) {
            stars_ = std::make_shared<OStart>(pf::Rect{128, 145, 64, 30});
            stars_->setNullStart(QStringLiteral("meixin"));
            stars_->setWholeStart(QStringLiteral("youxin"));
            stars_->setStar(*count);
            tupianlunboView_->addSubview(stars_);
        }
    }
    favorBtn_ = std::make_shared<pf::Button>(pf::Rect{280, 5, 40, 40});
    favorBtn_->setImage(imageWithNamed(QStringLiteral("hotspot_btn_favor")));
    favorBtn_->setImage(imageWithNamed(QStringLiteral("hotspot_btn_favorselect")), pf::ControlStateSelected);
    favorBtn_->addTarget(this, &LiveWhereDetailViewController::didFavorBtnClicked, pf::ControlEventTouchUpInside);
    imageScrollView_->addSubview(favorBtn_);
    layoutScrollView();
}

QString LiveWhereDetailViewController::textOrNothing(const pf::Value& value) {
    return isNotNull(value) ? value.toString() : QString();
}

// The description's web page in place of the label and "see more".
void LiveWhereDetailViewController::showDescriptionPage() {
    if (lbDetail()) lbDetail()->setHidden(true);
    if (seeMore()) seeMore()->setHidden(true);
    if (pf::WebView* web = lbjingdianjieshao()) {
        web->setHidden(false);
        web->setBackgroundColor(pf::Color::white());
        web->setDelegate(this);
        web->scrollView()->setScrollEnabled(false);
    }
}

QString LiveWhereDetailViewController::description() const {
    const pf::Value txt = field(QStringLiteral("txt")), txtex = field(QStringLiteral("txtex"));
    return HttpTool::loadWebString(QStringLiteral("%1%2").arg(isNotEmpty(txt) ? txt.toString() : QString(),
                                                             isNotEmpty(txtex) ? txtex.toString() : QString()));
}

double LiveWhereDetailViewController::currentYByAddView(pf::View& view, double lastY) {
    if (pf::ScrollView* page = scrollView()) {
        if (view.superview() != page) page->addSubview(std::static_pointer_cast<pf::View>(view.shared_from_this()));
    }
    setTop(view, lastY);
    return lastY + height(view) + kBlockGap;
}

void LiveWhereDetailViewController::layoutScrollView() {
    double y = 0;
    for (const auto& block : {tupianlunboView_, baseinfoView_, xiangqingjieshaoView_}) {
        if (block) y = currentYByAddView(*block, y);
    }
    if (!measured_) DetailPages::showLoading(hud_, view());
    if (pf::WebView* web = lbjingdianjieshao()) DetailPages::loadHTML(*web, description());
    lastY_ = y;
    if (pf::ScrollView* page = scrollView()) page->setContentSize({320, lastY_});
}

// ---- the description's page -----------------------------------------------------------------

bool LiveWhereDetailViewController::webViewShouldStartLoadWithRequest(pf::WebView& view, const QUrl& url,
                                                                     pf::WebViewNavigationType type) {
    return DetailPages::shouldStartLoad(view, url, type);
}

// The spinner that "see more" starts ends with the page it waits for.
void LiveWhereDetailViewController::stopPageSpinner() {
    if (!hotspotData_) return;  // the detail's own spinner waits for the detail
    if (pf::ActivityIndicatorView* spinner = loadActive()) {
        spinner->stopAnimating();
        spinner->setHidden(true);
    }
}

void LiveWhereDetailViewController::webViewDidFinishLoad(pf::WebView& web) {
    stopPageSpinner();
    if (measured_) return;  // measured once; later loads are not heard
    DetailPages::hideLoading(hud_);
    measured_ = true;
    layoutScrollView();
    const double h = web.scrollView()->contentSize().height;
    setHeight(web, h);
    if (xiangqingjieshaoView_) setHeight(*xiangqingjieshaoView_, top(web) + h);
    const double label = lbDetail() ? height(*lbDetail()) : 0;
    const double more = seeMore() ? height(*seeMore()) : 0;
    if (pf::ScrollView* page = scrollView()) page->setContentSize({320, lastY_ + h - label - more});
}

// A page that fails hides the overlay; the blocks stay as they are laid out.
void LiveWhereDetailViewController::webViewDidFailLoadWithError(pf::WebView&, const QString&) {
    stopPageSpinner();
    if (measured_) return;
    measured_ = true;
    DetailPages::hideLoading(hud_);
}

// ---- actions --------------------------------------------------------------------------------

void LiveWhereDetailViewController::seeMoreBtnClick() {
    if (pf::ActivityIndicatorView* spinner = loadActive()) {
        spinner->setHidden(false);
        spinner->startAnimating();
    }
    showDescriptionPage();
    if (pf::WebView* web = lbjingdianjieshao()) DetailPages::loadHTML(*web, description());
}

void LiveWhereDetailViewController::didFavorBtnClicked() {
    if (favorBtn_) FavouriteToggle::toggle(*this, *favorBtn_, field(QStringLiteral("sid")));
}

void LiveWhereDetailViewController::imageScrollViewDidImageClickedAtIndex(ImageScrollView&, unsigned index) {
    QStringList urls;
    for (const auto& picture : images_) urls << picture->value(QStringLiteral("imgPath")).toString();
    if (urls.isEmpty()) return;
    auto browser = std::make_shared<pf::PhotoBrowser>(urls);
    browser->setCurrentPhotoIndex(static_cast<int>(index));
    presentViewController(browser, true);
}

void LiveWhereDetailViewController::location() {
    pf::NavigationController* nav = navigationController();
    if (!nav || !hotspotData_) return;
    auto point = std::make_shared<MapPointController>();
    point->setTitleText(field(QStringLiteral("title")).toString());
    point->setCoordinate({field(QStringLiteral("lat")).toDouble(), field(QStringLiteral("lng")).toDouble()});
    nav->pushViewController(point, true);
}

void LiveWhereDetailViewController::searchSurrounding() {
    pf::NavigationController* nav = navigationController();
    if (!nav || !hotspotData_) return;
    openNearbyMap(*nav, [this](HotSpotMapInput& input) { setDetailItem(input, hotspotData_, images_); });
}

void LiveWhereDetailViewController::tel() {
    const QString number = lbTel() ? lbTel()->text() : QString();
    showAlertViewWithTitle(*this, kAlertTitle, QStringLiteral("是否拨打 %1?").arg(number), QStringLiteral("取消"),
                           {QStringLiteral("确定")}, {}, [number](int) { DetailPages::callNumber(number); });
}

void LiveWhereDetailViewController::onLineBookingbtnClick() {
    const pf::Value page = field(QStringLiteral("orderUrl"));
    if (isNotEmpty(page) && DetailPages::openWebAddress(page.toString())) return;
    ::showAlertWithMessage(*this, QStringLiteral("暂无数据"), kAlertTitle);
}
