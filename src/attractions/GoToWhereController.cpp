/*
 * The attraction detail screen. `buildLayout` makes every section once and hands the controller
 * its views, the init steps fill them from the record, and `layouScrollView` stacks the shown
 * sections down the page from y 0. The introduction's web view settles the final layout: once it
 * finishes loading, a timer of `kMeasureDelay` measures its body, grows its section and lays the
 * page out again; a failed load is laid out after the same delay. `measureTimer_` stays set after
 * it fires, so measuring happens at most once, and sections found empty are dropped for good.
 */
#include "src/attractions/GoToWhereController.h"

#include "platform/foundation/Delivery.h"
#include "platform/ui/controllers/NavigationController.h"
#include "platform/ui/Nib.h"
#include "platform/ui/Screen.h"
#include "src/attractions/DetailPages.h"
#include "src/attractions/ZijingdianCell.h"
#include "src/config/NSObject+NotNull.h"
#include "src/widgets/RequestWait.h"
#include "src/widgets/UIView+Utils.h"

// ---- layout ---------------------------------------------------------------------------------

void GoToWhereController::registerLayouts() {
    // The sub-attraction row layout is registered along with the screen's, because the table
    // registers cells from it.
    pf::Nib::registerNib(QString::fromLatin1(layoutName), &GoToWhereController::buildLayout);
    ZijingdianCell::registerLayout();
}

std::vector<std::shared_ptr<pf::View>> GoToWhereController::buildLayout(pf::Responder* owner) {
    // When the owner is not this controller, the views are still built but no outlet is set.
    auto* self = dynamic_cast<GoToWhereController*>(owner);
    DetailPages::Skeleton skeleton = DetailPages::makeSkeleton();
    auto root = skeleton.root;
    auto page = skeleton.page;
    auto spinner = skeleton.spinner;
    auto photoShow = skeleton.strip;

    const pf::Color grey = DetailPages::kGrey;
    auto factRow = [](double height, const QString& caption) {
        auto row = DetailPages::makeFactRow(height, caption);
        // Fact rows take a lighter shade than the clear background `makeFactRow` gives them.
        row->setBackgroundColor(pf::Color::rgb(250, 250, 250));
        return row;
    };
    auto level = factRow(36, QStringLiteral("类　　别："));
    auto levelLabel = DetailPages::makeLabel({84, 10, 226, 18}, 14, pf::Color::black());
    level->addSubview(levelLabel);
    auto price = factRow(kPriceRowHeight, QStringLiteral("门　　票："));
    auto priceLabel = DetailPages::makeLabel({84, 10, 226, 18}, 14, pf::Color::rgb(230, 100, 20), true);
    auto priceDetail = DetailPages::makeLabel({84, 30, 226, 18}, 12, grey);
    price->addSubview(priceLabel);
    price->addSubview(priceDetail);
    auto time = factRow(36, QStringLiteral("开放时间："));
    auto timeLabel = DetailPages::makeLabel({84, 10, 226, 18}, 14, pf::Color::black());
    time->addSubview(timeLabel);
    auto phone = factRow(36, QStringLiteral("联系电话："));
    auto phoneLabel = DetailPages::makeLabel({84, 10, 226, 18}, 14, pf::Color::black());
    phone->addSubview(phoneLabel);
    auto address = factRow(62, QStringLiteral("地　　址："));
    auto addressLabel = DetailPages::makeLabel({84, 10, 226, 18}, 14, pf::Color::black());
    addressLabel->setNumberOfLines(2);
    auto distanceLabel = DetailPages::makeLabel({84, 40, 226, 16}, 12, grey);
    // The distance starts fully transparent.
    distanceLabel->setAlpha(0);
    address->addSubview(addressLabel);
    address->addSubview(distanceLabel);
    // The strip below the facts: nothing on this screen acts on it.
    auto buttons = std::make_shared<pf::View>(pf::Rect{0, 0, 320, 8});
    buttons->setBackgroundColor(DetailPages::kPageBackground);

    // The introduction: its page fills the section but for a margin.
    auto detail = std::make_shared<pf::View>(pf::Rect{0, 0, 320, 120});
    detail->setBackgroundColor(pf::Color::white());
    auto detailWeb = std::make_shared<pf::WebView>(pf::Rect{10, 10, 300, 90});
    detail->addSubview(detailWeb);

    auto zijingdian = DetailPages::makeSection(kChildSectionExtra, QStringLiteral("推荐景点"), nullptr);
    // The table starts 0 high, just below the section's title, and does not scroll, because the
    // page does.
    auto table = std::make_shared<pf::TableView>(pf::Rect{0, 44, 320, 0});
    table->setScrollEnabled(false);
    zijingdian->addSubview(table);

    auto lvyoutieshi = DetailPages::makeSection(100, QStringLiteral("旅游贴士"), nullptr);
    auto tipsWeb = std::make_shared<pf::WebView>(pf::Rect{10, 40, 300, 60});
    lvyoutieshi->addSubview(tipsWeb);

    // The audio panel: below the visible area; nothing brings it up.
    auto audio = std::make_shared<pf::View>(pf::Rect{0, 0, 320, 133});
    audio->setBackgroundColor(pf::Color::rgb(40, 40, 40, 0.92));

    // Sections are held as shared pointers, so `layouScrollView` can take them off the page and
    // put them back. Labels and web views are plain pointers into those sections.
    if (self) {
        self->scrollView_ = page.get();
        self->mask_ = spinner.get();
        self->photoShowView_ = photoShow;
        self->levelView_ = level;
        self->priceView_ = price;
        self->timeView_ = time;
        self->phoneView_ = phone;
        self->addressView_ = address;
        self->buttonView_ = buttons;
        self->detailView_ = detail;
        self->childSection_ = zijingdian;
        self->lvyoutieshiView_ = lvyoutieshi;
        self->audioView_ = audio;
        self->levelLabel_ = levelLabel.get();
        self->priceLabel_ = priceLabel.get();
        self->priceDetail_ = priceDetail.get();
        self->timeLabel_ = timeLabel.get();
        self->phoneLabel_ = phoneLabel.get();
        self->addressLabel_ = addressLabel.get();
        self->distanceLabel_ = distanceLabel.get();
        self->detailWebView_ = detailWeb.get();
        self->lvyoutieshiWebView_ = tipsWeb.get();
        self->childTable_ = table.get();
    }
    // The sections come back after the root, none added to the page; `layouScrollView` places
    // them.
    return {root,    photoShow, level,  price,      time,        phone, address,
            buttons, detail,    zijingdian, lvyoutieshi, audio};
}

// ---- lifecycle ------------------------------------------------------------------------------

GoToWhereController::GoToWhereController() : AttractionDetailScreen(QString::fromLatin1(layoutName)) {
    // The layouts are registered on first use only.
    if (!pf::Nib::exists(QString::fromLatin1(layoutName))) registerLayouts();
}

GoToWhereController::~GoToWhereController() {
    // The timer is cancelled and the delegate cleared, so neither a pending measure nor the web
    // view calls into this screen after it is gone.
    pf::Clock::cancel(measureTimer_);
    if (pf::WebView* web = detailWebView()) web->setDelegate(nullptr);
}

std::shared_ptr<AttractionDetailScreen> GoToWhereController::makeChild() const {
    return std::make_shared<GoToWhereController>();
}

void GoToWhereController::viewDidLoad() {
    AttractionDetailScreen::viewDidLoad();
    // The overlay shows as the screen opens and fades at once.
    measureWait_.begin();
    measureWait_.end();
    // The audio panel waits below the visible area.
    placeBelowScreen(audioView_);
}

void GoToWhereController::viewDidDisappear(bool animated) {
    pf::ViewController::viewDidDisappear(animated);
    audioPlayerDidFinishPlaying(false);  // the player (never made) is stopped
}

// ---- the detail -----------------------------------------------------------------------------

void GoToWhereController::initScrollView() {
    lastY_ = 0;
    initWithPhotoShowView();
    initWithLevelView();
    initWithDetailView();
    // The sub-attractions load between the introduction and the tips, the order their sections
    // take on the page.
    loadChildData();
    initWithLvyoutieshiView();
}

// The strip's taps go nowhere: no delegate.
void GoToWhereController::initWithPhotoShowView() { showPictureStrip(nullptr); }

void GoToWhereController::initWithLevelView() {
    showFacts({levelLabel(), priceLabel(), priceDetail(), priceView_.get(), timeLabel(), phoneLabel(), addressLabel(),
               distanceLabel()});
}

void GoToWhereController::initWithDetailView() {
    pf::WebView* web = detailWebView();
    if (!web) return;
    web->setBackgroundColor(pf::Color::white());
    web->setDelegate(this);
    web->scrollView()->setClipsToBounds(false);
    web->scrollView()->setScrollEnabled(false);
    DetailPages::loadHTML(*web, field(QStringLiteral("txt")).toString());
}

void GoToWhereController::initWithZijingdianView() {
    if (pf::TableView* table = zitableView()) {
        table->registerNib(pf::Nib::named(QString::fromLatin1(ZijingdianCell::layoutName)),
                           QString::fromLatin1(ZijingdianCell::layoutName));
        table->setSeparatorStyle(pf::TableViewCellSeparatorStyle::None);
    }
}

// ---- the page -------------------------------------------------------------------------------

void GoToWhereController::layouScrollView() {
    auto place = [this](const std::shared_ptr<pf::View>& view, bool shown, double y) {
        if (!view) return y;
        if (!shown) {
            view->removeFromSuperview();
            return y;
        }
        // A shown view is added at `y`, and the y after it comes back. A hidden one is taken off
        // and leaves `y` unchanged. With a 177-high strip and a hidden category row, the price row
        // starts at 177 instead of 213.
        return currentYByAddView(*view, y);
    };
    const FactRows shown = factRowsShown();
    double y = 0;
    y = place(photoShowView_, true, y);
    y = place(levelView_, shown.category, y);
    y = place(priceView_, shown.price, y);
    y = place(timeView_, shown.time, y);
    y = place(phoneView_, shown.phone, y);
    y = place(addressView_, shown.address, y);
    y = place(buttonView_, true, y);
    y = place(detailView_, true, y);
    // A section without content leaves the page for good.
    if (childSection_) {
        if (!childAttractionData_.empty()) {
            y = currentYByAddView(*childSection_, y);
        } else {
            childSection_->removeFromSuperview();
            // Reset here, the section is skipped by later layouts, including the one after
            // measuring, even if sub-attractions arrive afterwards.
            childSection_.reset();
        }
    }
    if (lvyoutieshiView_) {
        if (!lvyoutieshiString_.isEmpty()) {
            y = currentYByAddView(*lvyoutieshiView_, y);
        } else {
            lvyoutieshiView_->removeFromSuperview();
            lvyoutieshiView_.reset();
        }
    }
    lastY_ = y;
    // The wait starts only while the introduction still has a delegate, that is, before it is
    // measured. `delayedDidFinish` clears the delegate first, so its own relayout does not start
    // the wait again.
    if (pf::WebView* web = detailWebView(); web && web->delegate()) measureWait_.begin();
    if (pf::ScrollView* page = scrollView()) page->setContentSize({kPageWidth, y});
    laidOut_ = true;
}

// ---- the introduction page ------------------------------------------------------------------

void GoToWhereController::webViewDidFinishLoad(pf::WebView& web) {
    // Only the introduction counts, and once: after a measure is scheduled, later finish events of
    // the page are ignored.
    if (&web != detailWebView() || measureTimer_) return;
    pf::Weak<pf::WebView> weakWeb(&web);
    measureTimer_ = pf::Clock::schedule(kMeasureDelay, pf::deliveryTo(this, [weakWeb](GoToWhereController& self) {
        if (pf::Held<pf::WebView> w = pf::hold(weakWeb)) self.delayedDidFinish(*w);
    }));
}

void GoToWhereController::webViewDidFailLoadWithError(pf::WebView& web, const QString&) {
    // A failure after a layout has been made, or after a measure is scheduled, schedules nothing.
    if (&web != detailWebView() || measureTimer_ || laidOut_) return;
    // Laid out after the same second as a measured page, so the sub-attractions are in as often.
    pf::Weak<pf::WebView> weakWeb(&web);
    measureTimer_ = pf::Clock::schedule(kMeasureDelay, pf::deliveryTo(this, [weakWeb](GoToWhereController& self) {
        // Clearing the delegate keeps the page's later events away, and it also keeps the layout
        // below from starting the wait again.
        if (pf::WebView* w = weakWeb.get()) w->setDelegate(nullptr);
        self.measureWait_.end();
        self.layouScrollView();
    }));
}

void GoToWhereController::delayedDidFinish(pf::WebView& web) {
    // The delegate goes first, so `layouScrollView` below does not begin `measureWait_` again.
    web.setDelegate(nullptr);
    measureWait_.end();
    const double h = web.stringByEvaluatingJavaScriptFromString(QStringLiteral("document.body.offsetHeight")).toDouble();
    setHeight(web, web.sizeThatFits({0, 0}).height);
    // The view is first sized to fit, then to the body's height plus 20. The section adds 20 more
    // for its 10-point margins: a body of 300 gives a 320-high page in a 340-high section.
    setHeight(web, h + 20);
    if (detailView_) setHeight(*detailView_, height(web) + 20);
    web.stopLoading();
    if (pf::ScrollView* page = scrollView()) page->setContentSize({pf::Screen::main().bounds().width, lastY_});
    // The content size set just above is replaced by the relayout, which stacks the sections again
    // with the grown introduction.
    layouScrollView();
}
