/*
 * Builds and drives the fuller attraction detail screen: its layout is made in code and registered
 * as a nib, with outlets and button targets wired into the screen as it is built.
 * showDetailWithHotspot fills the facts, loads the travel tips page, sets up the sub-attraction
 * table and asks for the sub-attractions. layoutScrollView stacks the sections from the top of the
 * page each time it runs and then loads the introduction. webViewDidFinishLoad measures each web
 * page by its scroll height and stacks the page again. The media buttons and audio panel are
 * handled by a media part that exists only if a maker was registered before viewDidLoad.
 */
#include "src/attractions/GoWhereDetailViewController.h"

#include "platform/foundation/Delivery.h"
#include "platform/ui/controls/ProgressView.h"
#include "platform/ui/controllers/NavigationController.h"
#include "platform/ui/controllers/Storyboard.h"
#include "platform/ui/Font.h"
#include "platform/ui/Nib.h"
#include "platform/ui/overlays/ProgressHUD.h"
#include "src/screens/ScreenRegistry.h"
#include "src/attractions/AttractionMediaPanel.h"
#include "src/attractions/DetailPages.h"
#include "src/content/HotSpotRow.h"
#include "src/content/HotspotService.h"
#include "src/attractions/ZijingdianCell.h"
#include "src/config/NSObject+NotNull.h"
#include "src/screens/ContentModelRouting.h"
#include "src/content/FavouriteToggle.h"
#include "src/net/HttpTool.h"
#include "src/widgets/UIBarButtonItem+IW.h"
#include "src/widgets/RequestWait.h"
#include "src/widgets/UIImage+WB.h"
#include "src/widgets/UIImageView+AFNLocal.h"
#include "src/widgets/UIView+Utils.h"
#include "src/widgets/UIViewController+Addons.h"

namespace {

// Title of the alerts this screen raises: the plain message, the call confirmation and the booking
// alert.
const QString kAlertTitle = QStringLiteral("温馨提示");
constexpr double kSectionTitleBottom = 40;  // a section's title band: an 8-point gap and the title
// Space below the tips page inside its section. It is counted in the section's starting height (40
// + 60 + 10 = 110) and again once the page is measured.
constexpr double kTipsBottomPadding = 10;

// A function-local static, so the maker exists on first use whatever the order of static setup. It
// stays empty until registerMediaPart is called, and while it is empty viewDidLoad makes no media
// part.
GoWhereDetailViewController::MediaPartMaker& mediaPartMaker() {
    static GoWhereDetailViewController::MediaPartMaker maker;
    return maker;
}

// White rounded button with a green border and green title. In the selected state, which the media
// part uses for the media button whose list is open, it turns green with a white title.
std::shared_ptr<pf::Button> makeRowButton(const pf::Rect& frame, const QString& title) {
    auto button = std::make_shared<pf::Button>(frame);
    button->setTitle(title);
    button->setTitleColor(DetailPages::kGreen);
    button->setTitleColor(pf::Color::white(), pf::ControlStateSelected);
    // A media button whose list is shown is green with white text.
    button->setBackgroundImage(pf::Image::filled({frame.width, frame.height}, DetailPages::kGreen), pf::ControlStateSelected);
    button->titleLabel()->setFont(pf::Font::systemFont(14));
    button->setBackgroundColor(pf::Color::white());
    button->layer().cornerRadius = 4;
    // Clipping keeps the filled selected background inside the rounded corners.
    button->setClipsToBounds(true);
    button->layer().borderWidth = 1;
    button->layer().borderColor = DetailPages::kGreen;
    return button;
}

// Image-only button, used for the call and map buttons.
std::shared_ptr<pf::Button> makeIconButton(const pf::Rect& frame, const QString& image) {
    auto button = std::make_shared<pf::Button>(frame);
    button->setImage(imageWithNamed(image));
    return button;
}

}  // namespace

// ---- layout ---------------------------------------------------------------------------------

void GoWhereDetailViewController::registerLayouts() {
    pf::Nib::registerNib(QString::fromLatin1(layoutName), &GoWhereDetailViewController::buildLayout);
    // The sub-attraction cell layout is registered too, because the table looks it up by name in
    // showDetailWithHotspot.
    ZijingdianCell::registerLayout();
}

// Replaces any earlier maker. Only screens whose viewDidLoad runs after this call get a media part
// from it.
void GoWhereDetailViewController::registerMediaPart(MediaPartMaker maker) { mediaPartMaker() = std::move(maker); }

std::vector<std::shared_ptr<pf::View>> GoWhereDetailViewController::buildLayout(pf::Responder* owner) {
    // The owner may not be this screen. In that case the cast gives null and the views are still
    // built and returned, but no outlet or target is set.
    auto* self = dynamic_cast<GoWhereDetailViewController*>(owner);
    DetailPages::Skeleton skeleton = DetailPages::makeSkeleton();
    auto root = skeleton.root;
    auto page = skeleton.page;
    auto spinner = skeleton.spinner;
    auto photoShow = skeleton.strip;

    // Starts with zero height; layoutbaseInfoView later sets the height to the sum of the rows it
    // places.
    auto baseinfo = std::make_shared<pf::View>(pf::Rect{0, 0, 320, 0});

    // Category.
    auto jiebie = DetailPages::makeFactRow(36, QStringLiteral("类　　别："));
    auto leibie = DetailPages::makeLabel({84, 10, 226, 18}, 14, pf::Color::black());
    jiebie->addSubview(leibie);
    // Price and its note; `set` is the price's badge, given up for a long note.
    auto piaojia = DetailPages::makeFactRow(kPriceRowHeight, QStringLiteral("门　　票："));
    // Narrower than the other fact labels, which leaves room for the badge at x 262 (262 + 48 =
    // 310, a 10-point right margin).
    auto piaoJia = DetailPages::makeLabel({84, 10, 170, 18}, 14, pf::Color::rgb(230, 100, 20), true);
    auto piaoJiaDesc = DetailPages::makeLabel({84, 30, 226, 18}, 12, DetailPages::kGrey);
    auto setBadge = DetailPages::makeLabel({262, 10, 48, 18}, 11, DetailPages::kGreen);
    setBadge->setText(QStringLiteral("门票须知"));
    setBadge->setTextAlignment(pf::TextAlignment::Right);
    for (auto& v : {piaoJia, piaoJiaDesc, setBadge}) piaojia->addSubview(v);
    // Opening time.
    auto shijian = DetailPages::makeFactRow(36, QStringLiteral("开放时间："));
    auto kaifang = DetailPages::makeLabel({84, 10, 226, 18}, 14, pf::Color::black());
    shijian->addSubview(kaifang);
    // Telephone with the call button.
    auto dianhua = DetailPages::makeFactRow(44, QStringLiteral("联系电话："));
    auto lianxi = DetailPages::makeLabel({84, 10, 180, 18}, 14, pf::Color::black());
    dianhua->addSubview(lianxi);
    auto call = makeIconButton({272, 4, 36, 36}, QStringLiteral("telByTool"));
    call->setImageEdgeInsets({4, 4, 4, 4});
    dianhua->addSubview(call);
    // Address, distance and the map button.
    auto dizhi = DetailPages::makeFactRow(62, QStringLiteral("地　　址："));
    auto address = DetailPages::makeLabel({84, 10, 180, 18}, 14, pf::Color::black());
    address->setNumberOfLines(2);
    auto distance = DetailPages::makeLabel({84, 40, 180, 16}, 12, DetailPages::kGrey);
    // Starts fully transparent. It is handed to showFacts along with the other fact labels.
    distance->setAlpha(0);
    auto map = makeIconButton({272, 12, 36, 36}, QStringLiteral("detail_map"));
    for (auto& v : std::initializer_list<std::shared_ptr<pf::View>>{address, distance, map}) dizhi->addSubview(v);
    // The row of buttons: media (tags 1 to 3), nearby, tour line, booking.
    auto bottom = DetailPages::makeFactRow(50, QString());
    const QStringList titles = {QStringLiteral("语音"), QStringLiteral("视频"), QStringLiteral("全景"),
                                QStringLiteral("周边"), QStringLiteral("线路"), QStringLiteral("预订")};
    std::vector<std::shared_ptr<pf::Button>> buttons;
    for (int i = 0; i < titles.size(); ++i) {
        // Six buttons 51.6 points apart: the last starts at 10 + 5 × 51.6 = 268 and ends at 314.
        // Tags 1 to 3 mark the media buttons, which all share one action, so the media part can
        // tell them apart.
        auto b = makeRowButton({10 + i * 51.6, 10, 46, 30}, titles[i]);
        if (i < 3) b->setTag(i + 1);
        bottom->addSubview(b);
        buttons.push_back(b);
    }

    // The media list panel (filled by the media part).
    auto all = std::make_shared<pf::View>(pf::Rect{10, 0, 300, 0});
    all->setBackgroundColor(pf::Color::white());
    all->layer().borderWidth = 1;
    all->layer().borderColor = pf::Color::rgb(101, 169, 81);

    // The introduction: the label and "see more" stand where the page will be measured.
    auto jieshao = DetailPages::makeSection(kSectionTitleBottom + 90, QStringLiteral("景点介绍"), nullptr);
    const DetailPages::PageInPlace intro = DetailPages::addPageInPlace(*jieshao, kSectionTitleBottom);
    const auto& jieshaoLabel = intro.label;
    const auto& seeMore = intro.seeMore;
    const auto& jieshaoWeb = intro.page;

    // The sub-attractions.
    auto tuijie = DetailPages::makeSection(kChildSectionExtra, QStringLiteral("推荐景点"), nullptr);
    // Scrolling is off and the height starts at zero, so the outer page scrolls the rows as part
    // of its own content.
    auto table = std::make_shared<pf::TableView>(pf::Rect{0, 44, 320, 0});
    table->setScrollEnabled(false);
    tuijie->addSubview(table);

    // The travel tips.
    std::shared_ptr<pf::Label> tipsTitle;
    auto tieshi = DetailPages::makeSection(kSectionTitleBottom + 60 + kTipsBottomPadding, QStringLiteral("旅游贴士"), &tipsTitle);
    auto tipsWeb = std::make_shared<pf::WebView>(pf::Rect{10, kSectionTitleBottom, 300, 60});
    tieshi->addSubview(tipsWeb);

    // The audio panel: below the visible area until the media part slides it up.
    auto voice = std::make_shared<pf::View>(pf::Rect{0, 0, 320, 133});
    voice->setBackgroundColor(pf::Color::rgb(40, 40, 40, 0.92));
    auto play = std::make_shared<pf::Button>(pf::Rect{10, 8, 30, 30});
    play->setImage(imageWithNamed(QStringLiteral("detail_play")));
    play->setImage(imageWithNamed(QStringLiteral("detail_pause")), pf::ControlStateSelected);
    auto progress = std::make_shared<pf::ProgressView>(pf::Rect{50, 22, 180, 2});
    progress->setProgressTintColor(DetailPages::kGreen);
    auto time = DetailPages::makeLabel({236, 14, 44, 18}, 12, pf::Color::white());
    time->setText(QStringLiteral("00:00"));
    auto close = std::make_shared<pf::Button>(pf::Rect{284, 8, 30, 30});
    close->setTitle(QStringLiteral("×"));
    close->setTitleColor(pf::Color::white());
    close->titleLabel()->setFont(pf::Font::systemFont(22));
    for (auto& v : std::initializer_list<std::shared_ptr<pf::View>>{play, progress, time, close}) voice->addSubview(v);
    // The media part finds these controls by tag rather than through outlets.
    play->setTag(AttractionMediaPanel::PlayTag);
    progress->setTag(AttractionMediaPanel::ProgressTag);
    time->setTag(AttractionMediaPanel::TimeTag);
    close->setTag(AttractionMediaPanel::CloseTag);

    if (self) {
        // Plain pointers are kept for views held by the view tree. The section views are kept as
        // shared pointers instead, so layoutScrollView can take them off the page and put them
        // back.
        self->scrollView_ = page.get();
        self->mask_ = spinner.get();
        self->photoShowView_ = photoShow;
        self->baseinfoView_ = baseinfo;
        self->jiebieView_ = jiebie;
        self->piaojiaView_ = piaojia;
        self->shijianView_ = shijian;
        self->dianhuaView_ = dianhua;
        self->dizhiView_ = dizhi;
        self->bottomView_ = bottom;
        self->allView_ = all;
        self->jingdianjieshaoView_ = jieshao;
        self->childSection_ = tuijie;
        self->lvyoutieshiView_ = tieshi;
        self->voiceView_ = voice;
        self->set_ = setBadge.get();
        self->lbleibie_ = leibie.get();
        self->lbpiaoJia_ = piaoJia.get();
        self->lbpiaoJiaDesc_ = piaoJiaDesc.get();
        self->lbkaifangshijian_ = kaifang.get();
        self->lblianxidianhua_ = lianxi.get();
        self->lbaddress_ = address.get();
        self->lbDistance_ = distance.get();
        self->lbjingdianjieshao_ = jieshaoLabel.get();
        self->lbLvyouiteshi_ = tipsTitle.get();
        self->seeMore_ = seeMore.get();
        self->introWeb_ = jieshaoWeb.get();
        self->tipsWeb_ = tipsWeb.get();
        self->childTable_ = table.get();
        self->callButton_ = call.get();
        self->locationButton_ = map.get();
        self->audio_ = buttons[0].get();
        self->video_ = buttons[1].get();
        self->overall_ = buttons[2].get();
        self->surroundingButton_ = buttons[3].get();
        self->tourLineButton_ = buttons[4].get();
        self->bookingButton_ = buttons[5].get();
        call->addTarget(self, &GoWhereDetailViewController::boDaAction, pf::ControlEventTouchUpInside);
        map->addTarget(self, &GoWhereDetailViewController::location, pf::ControlEventTouchUpInside);
        for (int i = 0; i < 3; ++i) {
            buttons[static_cast<size_t>(i)]->addTarget(self, &GoWhereDetailViewController::ejectBtnChick,
                                                       pf::ControlEventTouchUpInside);
        }
        buttons[3]->addTarget(self, &GoWhereDetailViewController::searchSurrounding, pf::ControlEventTouchUpInside);
        buttons[4]->addTarget(self, &GoWhereDetailViewController::tourLineBtnClick, pf::ControlEventTouchUpInside);
        buttons[5]->addTarget(self, &GoWhereDetailViewController::onLinebookingBtnClick, pf::ControlEventTouchUpInside);
        seeMore->addTarget(self, &GoWhereDetailViewController::seeMoreBtnClick, pf::ControlEventTouchUpInside);
    }
    // The root comes first, followed by every section, so the sections stay owned even while they
    // are off the page.
    return {root, photoShow, baseinfo, jiebie, piaojia, shijian, dianhua, dizhi, bottom, all, jieshao, tuijie, tieshi, voice};
}

// ---- lifecycle ------------------------------------------------------------------------------

GoWhereDetailViewController::GoWhereDetailViewController(const QString&)
    : AttractionDetailScreen(QString::fromLatin1(layoutName)) {
    // Registers the layout on demand, so a screen made before any call to registerLayouts still
    // finds its layout. The constructor's string argument is not used.
    if (!pf::Nib::exists(QString::fromLatin1(layoutName))) registerLayouts();
}

GoWhereDetailViewController::~GoWhereDetailViewController() {
    // Clears the delegate of each page that still exists, so that no load ending later calls back
    // into this screen.
    for (pf::WebView* web : {introWeb_.get(), tipsWeb_.get()}) {
        if (web) web->setDelegate(nullptr);
    }
}

std::shared_ptr<AttractionDetailScreen> GoWhereDetailViewController::makeChild() const {
    // Sub-attraction rows push another screen of this same kind.
    return std::make_shared<GoWhereDetailViewController>();
}

void GoWhereDetailViewController::viewDidLoad() {
    // The base load runs first, which fills the outlets. Only after that can the voice panel be
    // moved and the media part be made against them.
    AttractionDetailScreen::viewDidLoad();
    placeBelowScreen(voiceView_);
    if (mediaPartMaker()) mediaPart_ = mediaPartMaker()(*this);
    if (mediaPart_) mediaPart_->screenDidLoad();
}

void GoWhereDetailViewController::viewDidDisappear(bool animated) {
    pf::ViewController::viewDidDisappear(animated);
    // The media part hears of the disappearance after the base handling has run.
    if (mediaPart_) mediaPart_->screenDidDisappear();
}

void GoWhereDetailViewController::showAlertWithMessage(const QString& message) {
    ::showAlertWithMessage(*this, message, kAlertTitle);
}

// ---- the detail -----------------------------------------------------------------------------

void GoWhereDetailViewController::showDetailWithHotspot() {
    // 1–2: the picture strip with the favourite button on it, and the title.
    showPictureStrip(this);
    // 3–7, 9–12: the facts (address, distance, telephone, opening time, price and its note,
    // category).
    showFacts({lbleibie(), lbpiaoJia(), lbpiaoJiaDesc(), piaojiaView_.get(), lbkaifangshijian(), lblianxidianhua(),
               lbaddress(), lbDistance()});
    // A price note (txt1) of 31 or more characters hides the "ticket notes" badge: a 30-character
    // note keeps it and a 31-character note hides it. Nothing happens when there is no badge.
    if (field(QStringLiteral("txt1")).toString().size() >= 31 && set()) set()->setHidden(true);
    // 8: the introduction's web page in place of the label (loaded by the layout).
    DetailPages::showPageInPlace(lbjingdianjieshao(), seeMore(), lbjingdianjieshaoWebView(), this);
    // 13: the travel tips' page.
    lvyoutieshiString_ = DetailPages::textOrEmpty(field(QStringLiteral("selfTour"))) + DetailPages::textOrEmpty(field(QStringLiteral("traffic")));
    if (!lvyoutieshiString_.isEmpty()) {
        if (pf::WebView* web = weblvyoutieshi()) {
            // The screen becomes the delegate so that the finished load reaches the tips branch of
            // webViewDidFinishLoad. Inner scrolling is turned off so the page's full height is
            // what gets measured and the outer page scrolls it.
            web->setDelegate(this);
            web->scrollView()->setClipsToBounds(false);
            web->scrollView()->setScrollEnabled(false);
            DetailPages::loadHTML(*web, lvyoutieshiString_);
        }
    }
    // 14–16.
    if (baseinfoView_) baseinfoView_->setBackgroundColor(pf::Color::rgb(250, 250, 250));
    if (pf::TableView* table = childTable()) {
        // Cells are registered under the cell layout's name, and the screen is both data source
        // and delegate for the rows filled from childAttractionData_.
        table->registerNib(pf::Nib::named(QString::fromLatin1(ZijingdianCell::layoutName)),
                           QString::fromLatin1(ZijingdianCell::layoutName));
        table->setDataSource(this);
        table->setDelegate(this);
        table->setSeparatorStyle(pf::TableViewCellSeparatorStyle::None);
    }
    loadChildData();
}

// ---- stacking -------------------------------------------------------------------------------

double GoWhereDetailViewController::currentView(pf::View& view, double y) {
    // Moves the row into the fact block if it is not already there, places its top at y and
    // returns its bottom. For example, a row of height 62 placed at y 36 returns 98.
    if (baseinfoView_ && view.superview() != baseinfoView_.get()) baseinfoView_->addSubview(std::static_pointer_cast<pf::View>(view.shared_from_this()));
    setTop(view, y);
    return y + height(view);
}

void GoWhereDetailViewController::layoutbaseInfoView() {
    if (!baseinfoView_) return;
    // A hidden row is taken out of the block and adds no height. A missing row is skipped.
    auto place = [this](const std::shared_ptr<pf::View>& row, bool shown, double y) {
        if (!row) return y;
        if (!shown) {
            if (row->superview() == baseinfoView_.get()) row->removeFromSuperview();
            return y;
        }
        return currentView(*row, y);
    };
    const FactRows shown = factRowsShown();
    // Example: shown rows of heights 36 (category), 36 (time) and 44 (phone), with price and
    // address hidden, then the button row of 50, give tops of 0, 36, 72 and 116 and a block 166
    // points high.
    double y = 0;
    y = place(jiebieView_, shown.category, y);
    y = place(piaojiaView_, shown.price, y);
    y = place(shijianView_, shown.time, y);
    y = place(dianhuaView_, shown.phone, y);
    y = place(dizhiView_, shown.address, y);
    y = place(bottomView_, true, y);
    baseinfoView_->setFrame({0, baseinfoView_->frame().y, 320, y});
}

// Stacks the strip, the fact block, the media list (when open), the introduction, the
// sub-attractions (only when there are any) and the tips, always starting again from y 0. This
// makes repeated calls safe after any height change.
void GoWhereDetailViewController::layoutScrollView() {
    double y = 0;
    if (photoShowView_) y = currentYByAddView(*photoShowView_, y);
    layoutbaseInfoView();
    if (baseinfoView_) y = currentYByAddView(*baseinfoView_, y);
    if (allView_) {
        if (differentIndex_ != 0) {
            y = currentYByAddView(*allView_, y - 10);
        } else if (allView_->superview()) {
            allView_->removeFromSuperview();
        }
    }
    if (jingdianjieshaoView_) y = currentYByAddView(*jingdianjieshaoView_, y);
    if (childSection_) {
        if (!childAttractionData_.empty()) y = currentYByAddView(*childSection_, y);
        else if (childSection_->superview()) childSection_->removeFromSuperview();
    }
    if (!lvyoutieshiString_.isEmpty() && !tipsDropped_) {
        if (lvyoutieshiView_) y = currentYByAddView(*lvyoutieshiView_, y);
    } else if (lvyoutieshiView_) {
        // No tips: the section leaves the page for good.
        lvyoutieshiView_->removeFromSuperview();
        if (pf::WebView* web = weblvyoutieshi()) web->setDelegate(nullptr);
        lvyoutieshiView_.reset();
        tipsDropped_ = true;
    }
    // Kept so the introduction's measuring can grow the content size from this bottom by its
    // shift.
    lastY_ = y;
    // The wait overlay is started only while the introduction is still unmeasured. The
    // introduction is loaded again on every stacking, and once it has been measured its later
    // loads are ignored.
    if (!introMeasured_) measureWait_.begin();
    loadIntroduction();
    if (pf::ScrollView* page = scrollView()) page->setContentSize({kPageWidth, y});
}

// Loads the HTML built from the txt field. It does nothing without the page or the attraction
// data.
void GoWhereDetailViewController::loadIntroduction() {
    pf::WebView* web = lbjingdianjieshaoWebView();
    if (!web || !hotspotData_) return;
    DetailPages::loadHTML(*web, HttpTool::loadWebString(field(QStringLiteral("txt")).toString()));
}

// ---- the sized pages ------------------------------------------------------------------------

void GoWhereDetailViewController::webViewDidFinishLoad(pf::WebView& web) {
    // Example: a page 300 high replacing a 60-point label and a 30-point "see more" gives a shift
    // of 210, which moves the sub-attractions and the tips down by that much before the page is
    // stacked again.
    if (&web == lbjingdianjieshaoWebView()) {
        if (introMeasured_) return;  // measured once; later loads are not heard
        measureWait_.end();
        introMeasured_ = true;
        const double h = web.stringByEvaluatingJavaScriptFromString(QStringLiteral("document.body.scrollHeight")).toDouble();
        setHeight(web, h);
        // The section grows to hold the page: the page's top inside the section plus its measured
        // height.
        if (jingdianjieshaoView_) setHeight(*jingdianjieshaoView_, top(web) + h);
        const double labelHeight = lbjingdianjieshao() ? height(*lbjingdianjieshao()) : 0;
        const double seeMoreHeight = seeMore() ? height(*seeMore()) : 0;
        const double shift = h - labelHeight - seeMoreHeight;
        // The sub-attraction section is moved only when it is on the page, which depends on its
        // list being non-empty.
        if (childSection_ && !childAttractionData_.empty()) setTop(*childSection_, top(*childSection_) + shift);
        if (lvyoutieshiView_) setTop(*lvyoutieshiView_, top(*lvyoutieshiView_) + shift);
        if (pf::ScrollView* page = scrollView()) page->setContentSize({kPageWidth, lastY_ + shift});
        // Stacking again uses the section's new height, so the final positions come from the stack
        // rather than only from the shift.
        layoutScrollView();
    } else if (&web == weblvyoutieshi()) {
        measureWait_.end();
        // The whole height with the margins of the page's first and last paragraphs, as the
        // introduction is measured (the body's own height leaves them out and cuts the last line).
        const double h = web.stringByEvaluatingJavaScriptFromString(QStringLiteral("document.body.scrollHeight")).toDouble();
        setHeight(web, h);
        if (lvyoutieshiView_) setHeight(*lvyoutieshiView_, top(web) + h + kTipsBottomPadding);
        tipsMeasured_ = true;
        // Tips measured before the introduction instead end one wait, start another, and load the
        // introduction, which is measured next.
        if (introMeasured_) {
            // The introduction has laid the page out already: stack it again with the tips'
            // height, or the end of the tips would lie past the end of the page.
            layoutScrollView();
            return;
        }
        measureWait_.begin();
        loadIntroduction();
    }
}

// A page that fails hides the overlay; the page stays laid out as it is, without that page's
// height, and a failed introduction is not waited for again.
void GoWhereDetailViewController::webViewDidFailLoadWithError(pf::WebView& web, const QString&) {
    // A failed introduction counts as measured, so the overlay is not started for it again and any
    // later finish of that page is ignored. A failed tips page only ends the wait.
    if (&web == lbjingdianjieshaoWebView()) {
        if (introMeasured_) return;
        introMeasured_ = true;
    }
    measureWait_.end();
}

// ---- actions --------------------------------------------------------------------------------

void GoWhereDetailViewController::boDaAction() {
    // The number is read from the label when the alert is raised, so the call uses the text shown
    // at that moment.
    const QString number = lblianxidianhua() ? lblianxidianhua()->text() : QString();
    showAlertViewWithTitle(*this, kAlertTitle, QStringLiteral("是否拨打 %1?").arg(number), QStringLiteral("取消"),
                           {QStringLiteral("确定")}, {}, [number](int) { DetailPages::callNumber(number); });
}

// Map and nearby search are handed to the shared detail pages with this attraction's data; the
// nearby search also gets its image list.
void GoWhereDetailViewController::location() { DetailPages::showOnMap(*this, hotspotData_); }

void GoWhereDetailViewController::searchSurrounding() { DetailPages::showNearby(*this, hotspotData_, imageList_); }

// Nothing happens without a navigation controller or attraction data. With at least one stroke
// line, the content of model "13" for this attraction's sid and title is opened; otherwise the
// general tours screen is pushed, if one can be made.
void GoWhereDetailViewController::tourLineBtnClick() {
    pf::NavigationController* nav = navigationController();
    if (!nav || !hotspotData_) return;
    if (strokeLines_.count() >= 1) {
        ContentModelRouting::open(nav, pf::Value(QStringLiteral("13")), field(QStringLiteral("sid")),
                                  field(QStringLiteral("title")).toString(), true);
        return;
    }
    if (auto tours = screens::make(screens::Target::Tours)) {
        nav->pushViewController(tours, true);
    }
}

// Opens the webStore address when it is non-empty and opening it succeeds. In every other case a
// "no data" alert is shown.
void GoWhereDetailViewController::onLinebookingBtnClick() {
    const pf::Value store = field(QStringLiteral("webStore"));
    if (isNotEmpty(store) && DetailPages::openWebAddress(store.toString())) return;
    ::showAlertWithMessage(*this, QStringLiteral("暂无数据"), kAlertTitle);
}

// Puts the introduction page in place of the short label and loads it again.
void GoWhereDetailViewController::seeMoreBtnClick() {
    DetailPages::showPageInPlace(lbjingdianjieshao(), seeMore(), lbjingdianjieshaoWebView(), this);
    loadIntroduction();
}

void GoWhereDetailViewController::ejectBtnChick(pf::Button* button) {
    // The pressed button, told apart by its tag of 1 to 3, goes to the media part. It is ignored
    // when there is no media part or no button.
    if (mediaPart_ && button) mediaPart_->mediaButtonPressed(*button);
}

void GoWhereDetailViewController::imageScrollViewDidImageClickedAtIndex(ImageScrollView&, unsigned index) {
    // A tap on a picture in the strip opens the photo viewer at that picture's index.
    DetailPages::showPhotos(*this, imageList_, index);
}
