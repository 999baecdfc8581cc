/*
 * Shows one hotel's detail as a single scrolling page: a picture strip with main image, slideshow,
 * stars and favourite button; a block with address, booking telephone, distance and two action
 * buttons; and a description drawn as a web page sized to its content. buildLayout builds these
 * views in code under layoutName and hands the blocks and their controls to the screen.
 * viewDidLoad starts the detail request, whose answer fills the blocks in showDetailWithImageList
 * and stacks them with layoutScrollView, which also loads the description page. The first time
 * that page finishes loading, its content height resizes the description block and the page.
 * loadWait_ covers the detail request and the "see more" reload; measureWait_ covers the first
 * measurement.
 */
#include "src/attractions/LiveWhereDetailViewController.h"

#include "platform/foundation/Delivery.h"
#include "platform/ui/controllers/NavigationController.h"
#include "platform/ui/controllers/Storyboard.h"
#include "platform/ui/Font.h"
#include "platform/ui/Nib.h"
#include "platform/ui/overlays/ProgressHUD.h"
#include "src/attractions/DetailPages.h"
#include "src/content/HotSpotRow.h"
#include "src/content/HotspotService.h"
#include "src/config/NSObject+NotNull.h"
#include "src/content/FavouriteToggle.h"
#include "src/net/HttpTool.h"
#include "src/widgets/UIBarButtonItem+IW.h"
#include "src/widgets/RequestWait.h"
#include "src/widgets/UIImage+WB.h"
#include "src/widgets/UIImageView+AFNLocal.h"
#include "src/widgets/UIView+Utils.h"
#include "src/widgets/UIViewController+Addons.h"

namespace {

// The title of every alert on this screen: plain messages, the call confirmation and the missing
// booking page.
const QString kAlertTitle = QStringLiteral("温馨提示");
// Also fixes the description block's first height: 40 + 90 = 130 until the page is measured.
constexpr double kDescriptionTop = 40;  // below the block's title

// A white button with rounded corners, a green border and a green 15-point title, used for the two
// wide actions "在线预订" and "周边".
std::shared_ptr<pf::Button> makeButton(const pf::Rect& frame, const QString& title) {
    auto button = std::make_shared<pf::Button>(frame);
    button->setTitle(title);
    button->setTitleColor(DetailPages::kGreen);
    button->titleLabel()->setFont(pf::Font::systemFont(15));
    button->setBackgroundColor(pf::Color::white());
    button->layer().cornerRadius = 4;
    button->layer().borderWidth = 1;
    button->layer().borderColor = DetailPages::kGreen;
    return button;
}

}  // namespace

// ---- layout ---------------------------------------------------------------------------------

void LiveWhereDetailViewController::registerLayout() {
    // Loading the nib with this name now runs buildLayout; the constructor registers it on first
    // use, so no earlier call is needed.
    pf::Nib::registerNib(QString::fromLatin1(layoutName), &LiveWhereDetailViewController::buildLayout);
}

std::vector<std::shared_ptr<pf::View>> LiveWhereDetailViewController::buildLayout(pf::Responder* owner) {
    // When the owner is not this screen type (or is null), the cast gives null; the views are
    // still built but nothing is wired (see the guard below).
    auto* self = dynamic_cast<LiveWhereDetailViewController*>(owner);
    DetailPages::Skeleton skeleton = DetailPages::makeSkeleton();
    auto root = skeleton.root;
    auto page = skeleton.page;
    auto spinner = skeleton.spinner;

    // Pictures: the main image lies under the slideshow.
    auto pictures = skeleton.strip;
    // Full strip width and height; aspect-fill with clipping crops the picture rather than
    // stretching it.
    auto mainImage = std::make_shared<pf::ImageView>(pf::Rect{0, 0, 320, DetailPages::kStripHeight});
    mainImage->setContentMode(pf::ContentMode::ScaleAspectFill);
    mainImage->setClipsToBounds(true);
    pictures->addSubview(mainImage);

    // Address, booking telephone, distance and the buttons.
    auto base = std::make_shared<pf::View>(pf::Rect{0, 0, 320, 156});
    base->setBackgroundColor(pf::Color::white());
    // Fixed frames in a 320 × 156 block: captions at x 10 (74 wide), values from x 84, 36-point
    // icon buttons at x 272; rows at y 12 and 58, distance at 90, the two buttons at 114 ending at
    // 146.
    auto addressCaption = DetailPages::makeLabel({10, 12, 74, 18}, 14, DetailPages::kGrey);
    addressCaption->setText(QStringLiteral("地　　址："));
    auto address = DetailPages::makeLabel({84, 12, 180, 36}, 14, pf::Color::black());
    // Two lines in a 36-high label (two rows of 18), which is why the telephone row starts lower,
    // at 58.
    address->setNumberOfLines(2);
    auto map = std::make_shared<pf::Button>(pf::Rect{272, 8, 36, 36});
    map->setImage(imageWithNamed(QStringLiteral("detail_map")));
    auto telCaption = DetailPages::makeLabel({10, 58, 74, 18}, 14, DetailPages::kGrey);
    telCaption->setText(QStringLiteral("预订电话："));
    auto tel = DetailPages::makeLabel({84, 58, 180, 18}, 14, pf::Color::black());
    auto call = std::make_shared<pf::Button>(pf::Rect{272, 50, 36, 36});
    call->setImage(imageWithNamed(QStringLiteral("telByTool")));
    call->setImageEdgeInsets({4, 4, 4, 4});
    auto distance = DetailPages::makeLabel({10, 90, 200, 16}, 12, DetailPages::kGrey);
    // Hidden until showDetailWithImageList has computed the text; it then sets alpha to 1.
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
    mark->setBackgroundColor(DetailPages::kGreen);
    auto title = DetailPages::makeLabel({20, 9, 290, 22}, 16, pf::Color::black(), true);
    title->setText(QStringLiteral("酒店介绍"));
    description->addSubview(mark);
    description->addSubview(title);
    // The label, the "see more" button and the web page all sit at y kDescriptionTop inside the
    // block; the three are kept as outlets below.
    const DetailPages::PageInPlace text = DetailPages::addPageInPlace(*description, kDescriptionTop);
    const auto& detail = text.label;
    const auto& seeMore = text.seeMore;
    const auto& web = text.page;

    // Outlets and button targets are set only when the owner is this screen. The blocks are kept
    // as shared pointers, and the controls inside them as plain pointers.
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
    // Root first, then the three blocks; layoutScrollView later adds each block to the page if it
    // is not already there.
    return {root, pictures, base, description};
}

// ---- lifecycle ------------------------------------------------------------------------------

LiveWhereDetailViewController::LiveWhereDetailViewController(const QString&)
    : pf::ViewController(QString::fromLatin1(layoutName)) {
    // The name passed in is ignored: layoutName is always loaded.
    if (!pf::Nib::exists(QString::fromLatin1(layoutName))) registerLayout();
}

LiveWhereDetailViewController::~LiveWhereDetailViewController() {
    // The page no longer has this screen as its delegate once it is destroyed, so a late load
    // cannot call back into it.
    if (pf::WebView* web = lbjingdianjieshao()) web->setDelegate(nullptr);
}

pf::Value LiveWhereDetailViewController::field(const QString& key) const {
    // A null Value before the detail arrives or when it came back empty; every reader below checks
    // for null or empty.
    return hotspotData_ ? hotspotData_->value(key) : pf::Value();
}

void LiveWhereDetailViewController::viewDidLoad() {
    pf::ViewController::viewDidLoad();
    // The returned coordinate is the point the distance label is measured from.
    userLocal_ = DetailPages::startScreen(*this);
    requestwait::spin(loadWait_, loadActive());
    // Both waits are attached before loadData begins loadWait_.
    requestwait::overlay(measureWait_, *this);
    loadData();
}

void LiveWhereDetailViewController::viewWillAppear(bool animated) {
    pf::ViewController::viewWillAppear(animated);
    setBackItem(*this);
}

void LiveWhereDetailViewController::showAlertWithMessage(const QString& message) {
    ::showAlertWithMessage(*this, message, kAlertTitle);
}

// ---- the detail -----------------------------------------------------------------------------

void LiveWhereDetailViewController::loadData() {
    loadWait_.begin();
    // Requests the hotel-type detail for ID_. On success the spinner stops first, whatever the
    // record holds.
    DetailPages::requestDetail(ID_, HotspotService::kHotelType, pf::deliveryTo(this, [](LiveWhereDetailViewController& self, const DetailPages::Detail& detail) {
        self.loadWait_.end();
        self.hotspotData_ = detail.record;
        // No record: the spinner has stopped but nothing is filled or laid out, so measureWait_
        // never begins.
        if (!self.hotspotData_) return;
        self.images_ = detail.pictures;
        self.showDetailWithImageList();
    }),
    // The detail did not come: the spinner stops and the screen says so.
    DetailPages::failureOf(this, &LiveWhereDetailViewController::loadWait_));
}

void LiveWhereDetailViewController::showDetailWithImageList() {
    const pf::Value title = field(QStringLiteral("title"));
    // A null title gives an empty title rather than a "null" text.
    setTitle(isNotNull(title) ? title.toString() : QString());
    if (lbAddress()) lbAddress()->setText(DetailPages::textOrEmpty(field(QStringLiteral("addr"))));
    if (lbTel()) lbTel()->setText(DetailPages::textOrEmpty(field(QStringLiteral("orderPhone"))));
    showDescriptionPage();
    if (pf::Label* distance = lbDistance()) {
        // Uses the record's lat and lng against userLocal_; only then is the label shown.
        distance->setText(HotSpotRow::distanceText(field(QStringLiteral("lat")), field(QStringLiteral("lng")), userLocal_));
        distance->setAlpha(1);
    }
    if (pf::ImageView* image = detailImage()) {
        // With no pictures the placeholder "zanwu" is shown. Otherwise the first picture's imgPath
        // is loaded, with the same placeholder until it arrives.
        if (images_.empty()) image->setImage(imageWithNamed(QStringLiteral("zanwu")));
        else setImageWithUrlString(*image, images_.front()->value(QStringLiteral("imgPath")).toString(),
                                   imageWithNamed(QStringLiteral("zanwu")));
    }
    QStringList urls;
    for (const auto& picture : images_) urls << picture->value(QStringLiteral("imgPath")).toString();
    // Any earlier slideshow is removed first, so a repeated call does not stack two of them.
    if (imageScrollView_) imageScrollView_->removeFromSuperview();
    imageScrollView_ = std::make_shared<ImageScrollView>(pf::Rect{0, 0, 320, DetailPages::kStripHeight}, urls);
    imageScrollView_->setDelegate(this);
    if (tupianlunboView_) {
        tupianlunboView_->addSubview(imageScrollView_);
        // A 40% black band, 30 high from y 147. Turning off its interaction lets touches reach the
        // slideshow underneath.
        auto band = std::make_shared<pf::View>(pf::Rect{0, 147, 320, 30});
        band->setBackgroundColor(pf::Color::black());
        band->setAlpha(0.4);
        band->setUserInteractionEnabled(false);
        tupianlunboView_->addSubview(band);
        // The stars of the hotel list's rule: class 1–4 shows 6 − class stars, any other none.
        if (const std::optional<int> count = HotSpotRow::starsForHotelClass(field(QStringLiteral("hotelType")))) {
            // 64 wide at x 128, centred on 320 (128 + 32 = 160). For example, class 2 gives 4
            // filled stars. The stars are added after the band, so they sit on top of it.
            stars_ = std::make_shared<OStart>(pf::Rect{128, 145, 64, 30});
            stars_->setNullStart(QStringLiteral("meixin"));
            stars_->setWholeStart(QStringLiteral("youxin"));
            stars_->setStar(*count);
            tupianlunboView_->addSubview(stars_);
        }
    }
    // Placed on the slideshow itself, so the button is replaced along with it. favorBtn_ stays
    // null until the detail is shown.
    favorBtn_ = DetailPages::addFavouriteButton(*imageScrollView_);
    favorBtn_->addTarget(this, &LiveWhereDetailViewController::didFavorBtnClicked, pf::ControlEventTouchUpInside);
    // Stacking happens last, once every block has its content.
    layoutScrollView();
}

// The description's web page in place of the label and "see more".
void LiveWhereDetailViewController::showDescriptionPage() {
    DetailPages::showPageInPlace(lbDetail(), seeMore(), lbjingdianjieshao(), this);
}

QString LiveWhereDetailViewController::description() const {
    // txt followed by txtex, skipping either one when it is empty: txt "A" with an empty txtex
    // gives "A". The result is turned into the page's HTML.
    const pf::Value txt = field(QStringLiteral("txt")), txtex = field(QStringLiteral("txtex"));
    return HttpTool::loadWebString(QStringLiteral("%1%2").arg(isNotEmpty(txt) ? txt.toString() : QString(),
                                                             isNotEmpty(txtex) ? txtex.toString() : QString()));
}

double LiveWhereDetailViewController::currentYByAddView(pf::View& view, double lastY) {
    if (pf::ScrollView* page = scrollView()) {
        // Added only when it is not already a child, so later layouts move blocks rather than
        // adding them twice. shared_from_this requires the view to be held by a shared_ptr, as the
        // blocks are.
        if (view.superview() != page) page->addSubview(std::static_pointer_cast<pf::View>(view.shared_from_this()));
    }
    setTop(view, lastY);
    // The next top is this top plus the view's height plus kBlockGap. For example, the 156-high
    // base block at y t puts the description at t + 156 + kBlockGap.
    return lastY + height(view) + kBlockGap;
}

void LiveWhereDetailViewController::layoutScrollView() {
    double y = 0;
    // Fixed order: pictures, basic facts, description. A null block is skipped and leaves no gap.
    for (const auto& block : {tupianlunboView_, baseinfoView_, xiangqingjieshaoView_}) {
        if (block) y = currentYByAddView(*block, y);
    }
    // After the first measurement, later layouts do not raise the overlay again.
    if (!measured_) measureWait_.begin();
    // The HTML is reloaded on every layout, including the one webViewDidFinishLoad runs; that
    // second finish only stops the spinner and returns, because measured_ is already set.
    if (pf::WebView* web = lbjingdianjieshao()) DetailPages::loadHTML(*web, description());
    // Includes the gap after the last block.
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
    // Before the detail arrives, loadWait_ belongs to the detail request. After that, a page
    // finishing ends the wait that seeMoreBtnClick begins.
    if (!hotspotData_) return;  // the spinner waits for the detail
    loadWait_.end();
}

void LiveWhereDetailViewController::webViewDidFinishLoad(pf::WebView& web) {
    stopPageSpinner();
    if (measured_) return;  // measured once; later loads are not heard
    measureWait_.end();
    // Set before layoutScrollView below, since that call reloads the HTML and checks measured_ to
    // decide whether to raise the overlay.
    measured_ = true;
    layoutScrollView();
    // The page's own content height. The block is resized to top(web) + h, e.g. 40 + 500 = 540.
    const double h = web.scrollView()->contentSize().height;
    setHeight(web, h);
    if (xiangqingjieshaoView_) setHeight(*xiangqingjieshaoView_, top(web) + h);
    const double label = lbDetail() ? height(*lbDetail()) : 0;
    const double more = seeMore() ? height(*seeMore()) : 0;
    // lastY_ came from layoutScrollView above, run before the block was resized, so it still holds
    // the old block height. The page height is added and the label and "see more" heights are
    // taken off: lastY_ 600, h 500, label 60, more 30 gives 1010.
    if (pf::ScrollView* page = scrollView()) page->setContentSize({320, lastY_ + h - label - more});
}

// A page that fails hides the overlay; the blocks stay as they are laid out.
void LiveWhereDetailViewController::webViewDidFailLoadWithError(pf::WebView&, const QString&) {
    stopPageSpinner();
    if (measured_) return;
    // Later finishes and failures are then ignored, just as after a successful measurement.
    measured_ = true;
    measureWait_.end();
}

// ---- actions --------------------------------------------------------------------------------

void LiveWhereDetailViewController::seeMoreBtnClick() {
    // Ended by stopPageSpinner when this load finishes or fails.
    loadWait_.begin();
    showDescriptionPage();
    // Reloads the same HTML. Once measured_ is set, the block and page keep the height they
    // already have.
    if (pf::WebView* web = lbjingdianjieshao()) DetailPages::loadHTML(*web, description());
}

void LiveWhereDetailViewController::didFavorBtnClicked() {
    // Toggles the record's sid. Before the detail is shown favorBtn_ is null and the tap does
    // nothing.
    if (favorBtn_) FavouriteToggle::toggle(*this, *favorBtn_, field(QStringLiteral("sid")));
}

void LiveWhereDetailViewController::imageScrollViewDidImageClickedAtIndex(ImageScrollView&, unsigned index) {
    // The slideshow was built from images_ in the same order, so the index picks the same picture.
    DetailPages::showPhotos(*this, images_, index);
}

// hotspotData_ may still be null if tapped before the detail arrives.
void LiveWhereDetailViewController::location() { DetailPages::showOnMap(*this, hotspotData_); }

void LiveWhereDetailViewController::searchSurrounding() { DetailPages::showNearby(*this, hotspotData_, images_); }

void LiveWhereDetailViewController::tel() {
    // The number is the label's shown text, captured when the alert is built, and is dialled from
    // the alert's callback.
    const QString number = lbTel() ? lbTel()->text() : QString();
    showAlertViewWithTitle(*this, kAlertTitle, QStringLiteral("是否拨打 %1?").arg(number), QStringLiteral("取消"),
                           {QStringLiteral("确定")}, {}, [number](int) { DetailPages::callNumber(number); });
}

void LiveWhereDetailViewController::onLineBookingbtnClick() {
    const pf::Value page = field(QStringLiteral("orderUrl"));
    // Opens orderUrl when it is non-empty and opening succeeds; an empty value or a failed open
    // shows "暂无数据".
    if (isNotEmpty(page) && DetailPages::openWebAddress(page.toString())) return;
    ::showAlertWithMessage(*this, QStringLiteral("暂无数据"), kAlertTitle);
}
