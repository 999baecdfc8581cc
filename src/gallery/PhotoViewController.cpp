/*
 * Implements the viewer. The layout is built in code and registered under the layout name, and
 * viewDidLoad puts the paged view beneath both bars and places the first page. Each scroll works
 * out the current index from the offset and tiles the pages: off-screen pages go to the recycle
 * pool, and pooled or new pages are configured for the indices now in view. It then refreshes the
 * title, which waits for the page's load callback. Save and share both get their picture through
 * withImageAtIndex. Rotation records the first visible page and the fraction scrolled into it,
 * then rebuilds the offset from them once the content size has changed.
 */
#include "src/gallery/PhotoViewController.h"

#include "platform/net/RemoteImageLoader.h"
#include "platform/share/ShareKit.h"
#include "platform/foundation/Delivery.h"
#include "platform/ui/PictureDecoder.h"
#include "platform/ui/Font.h"
#include "platform/ui/Nib.h"
#include "platform/ui/Screen.h"
#include "platform/ui/overlays/ProgressHUD.h"
#include "src/config/SysConfig.h"
#include "src/gallery/GalleryAlbum.h"
#include "src/widgets/UIImage+WB.h"

#include <algorithm>
#include <cmath>

// ---- layout ---------------------------------------------------------------------------------

void PhotoViewController::registerLayout() {
    // The constructor calls this only when no layout of that name exists yet, so later viewers
    // reuse the registration.
    pf::Nib::registerNib(QString::fromLatin1(layoutName), &PhotoViewController::buildLayout);
}

// Both bars start hidden: the title bar just above the screen, the tool bar below it (moved 80 pt
// further down on the 4-inch screen by the viewer); a tap moves them in by 64 and 60 points.
std::vector<std::shared_ptr<pf::View>> PhotoViewController::buildLayout(pf::Responder* owner) {
    // When the owner is not a viewer, the views are still built, but no outlets or button targets
    // are set.
    auto* self = dynamic_cast<PhotoViewController*>(owner);
    const pf::Rect screen = pf::Screen::main().bounds();
    const double w = screen.width;
    // The tool bar's place in the layout: shown 60 pt higher, flush with the bottom edge (the
    // 4-inch screen's 80 pt at load only take it further down until then).
    const double toolY = screen.height - toolBarHeight + 60;
    auto root = std::make_shared<pf::View>(screen);
    root->setBackgroundColor(pf::Color::black());

    const pf::Color bar = pf::Color::white(0.0, 0.6);
    // The title bar starts 64 pt up, exactly its own height above the screen;
    // changeTitleViewAndToolStatus treats a negative frame y as hidden.
    auto titleView = std::make_shared<pf::View>(pf::Rect{0, -titleBarHeight, w, titleBarHeight});
    titleView->setBackgroundColor(bar);
    auto titleBack = std::make_shared<pf::Button>(pf::Rect{0, 20, 44, 44});
    titleBack->setImage(imageWithNamed(QStringLiteral("back")));
    titleBack->setImageEdgeInsets({10, 0, 8, 10});
    // The name spans x 50 to w − 50, which leaves the 44-pt back button on the left uncovered.
    auto tagName = std::make_shared<pf::Label>(pf::Rect{50, 20, w - 100, 44});
    tagName->setTextColor(pf::Color::white());
    tagName->setFont(pf::Font::boldSystemFont(17));
    tagName->setTextAlignment(pf::TextAlignment::Center);
    tagName->setBackgroundColor(pf::Color::clear());
    titleView->addSubview(titleBack);
    titleView->addSubview(tagName);

    // On a 480-pt-high screen toolY is 480 − 44 + 60 = 496, wholly below the screen; the toggle's
    // −60 translation puts its top at 436 and its bottom at 480.
    auto toolView = std::make_shared<pf::View>(pf::Rect{0, toolY, w, toolBarHeight});
    toolView->setBackgroundColor(bar);
    // Three 80-pt buttons: one at the left, one centred at (w − 80) / 2 and one flush right at w −
    // 80.
    auto back = gallery::toolBarButton({0, 0, 80, toolBarHeight}, QStringLiteral("返回"));
    auto save = gallery::toolBarButton({(w - 80) / 2, 0, 80, toolBarHeight}, QStringLiteral("保存"));
    auto share = gallery::toolBarButton({w - 80, 0, 80, toolBarHeight}, QStringLiteral("分享"));
    toolView->addSubview(back);
    toolView->addSubview(save);
    toolView->addSubview(share);

    root->addSubview(titleView);
    root->addSubview(toolView);
    if (self) {
        // Outlets are weak, so each later use checks them for null first.
        self->titleView_ = pf::Weak<pf::View>(titleView.get());
        self->toolView_ = pf::Weak<pf::View>(toolView.get());
        self->tagName_ = pf::Weak<pf::Label>(tagName.get());
        self->titleBackButton_ = pf::Weak<pf::Button>(titleBack.get());
        self->backButton_ = pf::Weak<pf::Button>(back.get());
        self->saveButton_ = pf::Weak<pf::Button>(save.get());
        self->shareButton_ = pf::Weak<pf::Button>(share.get());
        titleBack->addTarget(self, &PhotoViewController::backBtnChlick, pf::ControlEventTouchUpInside);
        back->addTarget(self, &PhotoViewController::goBack, pf::ControlEventTouchUpInside);
        save->addTarget(self, &PhotoViewController::savePic, pf::ControlEventTouchUpInside);
        share->addTarget(self, &PhotoViewController::sharePic, pf::ControlEventTouchUpInside);
    }
    return {root};
}

// ---- creation -------------------------------------------------------------------------------

PhotoViewController::PhotoViewController(const QStringList& imgUrls, pf::Trackable* delegate, int pageIndex)
    : pf::ViewController(QString::fromLatin1(layoutName)), imageArray_(imgUrls), pageIndex_(pageIndex),
      currentPag_(pageIndex) {
    // A null delegate leaves delegate_ empty.
    if (delegate) delegate_ = pf::Weak<pf::Trackable>(delegate);
    showType_ = 1;
    // The layout must exist before the base controller loads it by name.
    if (!pf::Nib::exists(QString::fromLatin1(layoutName))) registerLayout();
}

PhotoViewController::~PhotoViewController() = default;

void PhotoViewController::viewDidLoad() {
    // The toggle's translation replaces this transform, so after the first tap the 80-pt shift no
    // longer applies.
    if (pf::Screen::main().isFourInch() && toolView_) {
        toolView_->setTransform(pf::AffineTransform::translation(0, 80));
    }
    // The paged view is pageGap wider than the screen and starts pageGap / 2 to its left, so one
    // page step covers a picture plus its gap. On a 320-pt screen the frame is x −10, width 340.
    pageScrollView_ = std::make_shared<pf::ScrollView>(frameForPageScrollView());
    pageScrollView_->setAutoresizingMask(pf::AutoresizingFlexibleWidth | pf::AutoresizingFlexibleHeight |
                                         pf::AutoresizingFlexibleLeftMargin | pf::AutoresizingFlexibleRightMargin |
                                         pf::AutoresizingFlexibleTopMargin | pf::AutoresizingFlexibleBottomMargin);
    pageScrollView_->setDelegate(this);
    pageScrollView_->setPagingEnabled(true);
    pageScrollView_->setShowsHorizontalScrollIndicator(false);
    pageScrollView_->setShowsVerticalScrollIndicator(false);
    pageScrollView_->setBackgroundColor(pf::Color::black());
    pageScrollView_->setContentSize(contentSizeForScrollView());
    // Index 0 puts the paged view beneath the bars, so they stay on top of the pictures.
    view()->insertSubview(pageScrollView_, 0);
    // Both lists are emptied so that tiling starts afresh if the view loads again.
    visiblePages_.clear();
    recycledPages_.clear();

    // For index 0 (or below), tiling from the current bounds places the first page. For a later
    // index the offset has not moved yet, so only that index's page is built here.
    if (pageIndex_ < 1) {
        titlPages();
    } else if (!isDisplayingPageForIndex(pageIndex_)) {
        std::shared_ptr<PhotoImageScrollView> page = dequeueRecycledPage();
        if (!page) page = std::make_shared<PhotoImageScrollView>(this);
        visiblePages_.push_back(page);
        pageScrollView_->addSubview(page);
        configurePage(*page, pageIndex_);
    }
    // For example, page 3 with a bounds width of 340 gives an offset of 1020.
    pageScrollView_->setContentOffset({pageScrollView_->bounds().width * pageIndex_, 0});
    // The picture is still loading at this point, so the name usually appears only later through
    // PhotoImageScrollViewDidLoadImage.
    updateTitle();
}

// ---- geometry -------------------------------------------------------------------------------

pf::Rect PhotoViewController::frameForPageScrollView() const {
    pf::Rect f = pf::Screen::main().bounds();
    // With a 320-pt screen: x 0 becomes −10 and width 320 becomes 340.
    f.x -= pageGap / 2;
    f.width += pageGap;
    return f;
}

// The width is one bounds width per picture and the height equals the bounds, so only horizontal
// scrolling is possible; an empty list gives zero width.
pf::Size PhotoViewController::contentSizeForScrollView() const {
    const pf::Rect b = pageScrollView_ ? pageScrollView_->bounds() : frameForPageScrollView();
    return {b.width * imageArray_.size(), b.height};
}

// For example, with bounds width 340, page i sits at 340·i + 10 with width 320. Its height is the
// screen's, not the paged view's.
pf::Rect PhotoViewController::frameForPageAtIndex(int index) const {
    const pf::Rect b = pageScrollView_ ? pageScrollView_->bounds() : frameForPageScrollView();
    return {index * b.width + pageGap / 2, b.y, b.width - pageGap, pf::Screen::main().bounds().height};
}

// This is the same placement as frameForPageAtIndex but with a fixed height of 320. It is used
// while isHorizontal_ is 1.
pf::Rect PhotoViewController::frameForPageScrollViewAtIndex(int index) const {
    const pf::Rect b = pageScrollView_ ? pageScrollView_->bounds() : frameForPageScrollView();
    return {index * b.width + pageGap / 2, b.y, b.width - pageGap, 320};
}

// ---- pages ----------------------------------------------------------------------------------

void PhotoViewController::titlPages() {
    if (!pageScrollView_) return;
    const pf::Rect visible = pageScrollView_->bounds();
    const double w = visible.width;
    if (w <= 0) return;
    const int count = static_cast<int>(imageArray_.size());
    // The −1 keeps a page whose edge only touches the right border out of range. With w 340: x 510
    // gives first 1 and last ⌊849 / 340⌋ = 2; x 340 gives 1 and ⌊679 / 340⌋ = 1. With no pictures
    // last is −1, so every page is recycled and none is built.
    const int first = std::max(0, static_cast<int>(std::floor(visible.x / w)));
    const int last = std::min(count - 1, static_cast<int>(std::floor((visible.x + visible.width - 1) / w)));
    // Off-screen pages move to the pool and leave the paged view. erase returns the next element,
    // so the loop does not advance past a removal.
    for (auto it = visiblePages_.begin(); it != visiblePages_.end();) {
        if ((*it)->index() < first || (*it)->index() > last) {
            recycledPages_.push_back(*it);
            (*it)->removeFromSuperview();
            it = visiblePages_.erase(it);
        } else {
            ++it;
        }
    }
    for (int i = first; i <= last; ++i) {
        // Skipping indices already shown keeps any index from getting two pages.
        if (isDisplayingPageForIndex(i)) continue;
        std::shared_ptr<PhotoImageScrollView> page = dequeueRecycledPage();
        if (!page) page = std::make_shared<PhotoImageScrollView>(this);
        pageScrollView_->addSubview(page);
        visiblePages_.push_back(page);
        configurePage(*page, i);
    }
}

// The index is set first, so pageForIndex and the load callback's index check already see the new
// picture. displayImage then resets the page and starts loading.
void PhotoViewController::configurePage(PhotoImageScrollView& page, int index) {
    page.setIndex(index);
    page.setFrame(frameForPageAtIndex(index));
    page.displayImage(imagePathIndex(index), getImageTitle(index));
}

// The pool is used last-in, first-out. When it is empty this returns null, and callers then create
// a new page.
std::shared_ptr<PhotoImageScrollView> PhotoViewController::dequeueRecycledPage() {
    if (recycledPages_.empty()) return nullptr;
    auto page = recycledPages_.back();
    recycledPages_.pop_back();
    return page;
}

bool PhotoViewController::isDisplayingPageForIndex(int index) const { return pageForIndex(index) != nullptr; }

PhotoImageScrollView* PhotoViewController::pageForIndex(int index) const {
    for (const auto& page : visiblePages_) {
        if (page->index() == index) return page.get();
    }
    return nullptr;
}

QString PhotoViewController::imagePathIndex(int index) const {
    return index >= 0 && index < imageArray_.size() ? imageArray_.at(index) : QString();
}

QString PhotoViewController::getImageTitle(int index) const {
    return index >= 0 && index < picTitleArray_.size() ? picTitleArray_.at(index) : QString();
}

int PhotoViewController::indexFromOffset() const {
    const int count = static_cast<int>(imageArray_.size());
    if (!pageScrollView_ || count == 0) return 0;
    const double w = pageScrollView_->bounds().width;
    if (w <= 0) return 0;
    // lround picks the nearest page: offset 510 over width 340 is 1.5, which gives 2. The clamp
    // keeps a bounce past either end within 0 to count − 1.
    return std::clamp(static_cast<int>(std::lround(pageScrollView_->contentOffset().x / w)), 0, count - 1);
}

void PhotoViewController::updateTitle() {
    // The name waits for its picture, so title and picture appear together.
    PhotoImageScrollView* page = pageForIndex(currentPag_);
    // While the picture is unloaded the label keeps its old text.
    if (tagName_ && page && page->isImageLoaded()) tagName_->setText(getImageTitle(currentPag_));
}

// ---- scrolling and taps ---------------------------------------------------------------------

void PhotoViewController::scrollViewDidScroll(pf::ScrollView& scrollView) {
    // Only the paged view's scrolling changes the current index or tiles pages.
    if (&scrollView != pageScrollView_.get()) return;
    currentPag_ = indexFromOffset();
    titlPages();
    updateTitle();
    // In landscape each scroll re-frames the visible pages at 320 pt high and recomputes their
    // zoom limits. setOrientationZoomScales then sets the minimum back to 1.
    if (isHorizontal_ == 1) {
        for (const auto& page : visiblePages_) {
            page->setFrame(frameForPageScrollViewAtIndex(page->index()));
            page->setMaxMinZoomScalesForCurrentBounds();
            page->setOrientationZoomScales();
        }
    }
}

void PhotoViewController::PhotoImageScrollViewDidClicked(PhotoImageScrollView&) { changeTitleViewAndToolStatus(); }

void PhotoViewController::PhotoImageScrollViewDidLoadImage(PhotoImageScrollView& page) {
    // Neighbouring pages load too; only the current page's load updates the title.
    if (page.index() == currentPag_) updateTitle();
}

void PhotoViewController::changeTitleViewAndToolStatus() {
    if (!titleView_ || !toolView_) return;
    // Here the name is set whether or not the picture has loaded.
    if (tagName_) tagName_->setText(getImageTitle(currentPag_));
    // Each translation replaces the last, so hiding moves a bar 64 or 60 pt past its laid-out
    // place rather than back to it. For example, the title bar goes from y −64 to −128; the next
    // show still brings it to y 0.
    const bool show = titleView_->frame().y < 0;
    pf::View::animate(barsDuration, [title = titleView_.get(), tool = toolView_.get(), show] {
        title->setTransform(pf::AffineTransform::translation(0, show ? titleBarHeight : -titleBarHeight));
        tool->setTransform(pf::AffineTransform::translation(0, show ? -60 : 60));
    });
}

void PhotoViewController::goBack() { dismissViewController(true); }

void PhotoViewController::backBtnChlick() { dismissViewController(true); }

// ---- save and share -------------------------------------------------------------------------

void PhotoViewController::withImageAtIndex(int index,
                                           std::function<void(PhotoViewController&, std::shared_ptr<pf::Image>)> use) {
    // An address is looked up only in the loader's cache, and use runs at once, with null for a
    // picture not yet cached. A file is decoded asynchronously and reaches use only while the
    // viewer lives.
    const QString path = imagePathIndex(index);
    if (path.startsWith(QLatin1String("http://"))) {
        std::shared_ptr<pf::Image> image = pf::RemoteImageLoader::shared().cachedImage(path);
        use(*this, image && !image->isNull() ? image : nullptr);
        return;
    }
    // The whole picture within the default box, as the album and the share sheet take it.
    pf::RemoteImageLoader::shared().loadFile(
        path, pf::picture::defaultBox(), pf::PictureFit::Fit,
        pf::deliveryTo(this, [use = std::move(use)](PhotoViewController& self, std::shared_ptr<pf::Image> image) {
            use(self, image && !image->isNull() ? image : nullptr);
        }));
}

void PhotoViewController::savePic() {
    // saving_ ignores further taps while a save is outstanding.
    if (saving_) return;
    saving_ = true;
    // saving_ takes savePictureToAlbum's result, and the album's later answer resets it to false.
    withImageAtIndex(currentPag_, [](PhotoViewController& self, std::shared_ptr<pf::Image> image) {
        // The album answers later, on the main run loop.
        self.saving_ = gallery::savePictureToAlbum(image, pf::deliveryTo(&self, [](PhotoViewController& viewer) {
            viewer.saving_ = false;
        }));
    });
}

void PhotoViewController::sharePic() {
    // The index is captured at the tap, so the shared name matches the picture even if the user
    // scrolls before the file decodes.
    withImageAtIndex(currentPag_, [index = currentPag_](PhotoViewController& self, std::shared_ptr<pf::Image> image) {
        self.share(index, image);
    });
}

void PhotoViewController::share(int index, const std::shared_ptr<pf::Image>& image) {
    // The picture redrawn at 320 × 600, through JPEG and back.
    pf::ShareImage shareImage;
    // A null image, or a failed scale or JPEG round trip, leaves shareImage at its default, and
    // the content is shared without that picture.
    if (image) {
        std::shared_ptr<pf::Image> scaled = scaleToSize(*image, {320, 600});
        std::shared_ptr<pf::Image> decoded = scaled ? pf::Image::withData(scaled->jpegData(1.0)) : nullptr;
        if (decoded && !decoded->isNull()) shareImage = pf::ShareImage::jpeg(*decoded, 1.0);
    }
    QString title = getImageTitle(index);
    // An empty name is replaced by a single space.
    if (title.isEmpty()) title = QStringLiteral(" ");
    // QQ availability decides three things: whether QQSpace is on the list, whether a QQSpace unit
    // is added and whether the QQ button is hidden.
    const bool qq = pf::ShareKit::isQQApiAvailable();
    const std::vector<pf::ShareType> shareList =
        qq ? pf::ShareKit::getShareListWithType({pf::ShareType::SinaWeibo, pf::ShareType::TencentWeibo,
                                                 pf::ShareType::QQSpace, pf::ShareType::WeixinSession,
                                                 pf::ShareType::WeixinTimeline})
           : pf::ShareKit::getShareListWithType({pf::ShareType::SinaWeibo, pf::ShareType::TencentWeibo,
                                                 pf::ShareType::WeixinSession, pf::ShareType::WeixinTimeline});
    // The link comes from the "Authority Site" configuration value and is used by the main content
    // and by each unit.
    const QString link = SysConfig::getValue(QStringLiteral("Authority Site")).toString();

    pf::ShareContent content;
    content.content = QString();
    content.defaultContent = QStringLiteral("无内容");
    content.image = shareImage;
    content.title = title;
    content.url = link;
    content.description = QStringLiteral("旅游");
    content.mediaType = pf::PublishContentMediaType::News;
    pf::ShareUnit timeline;
    timeline.mediaTypeCode = 3;
    timeline.title = title;
    timeline.url = link;
    timeline.thumbImage = shareImage;
    content.addWeixinTimelineUnit(timeline);
    if (qq) {
        pf::ShareUnit qzone;
        qzone.title = title;
        qzone.url = link;
        qzone.image = shareImage;
        content.addQQSpaceUnit(qzone);
    }

    pf::AuthOptions auth;
    auth.autoAuth = true;
    auth.allowCallback = false;
    auth.viewStyle = 1;
    auth.viewDelegate = pf::Weak<pf::Trackable>(this);
    pf::ShareOptions options;
    options.title = title;
    options.oneKeyShareList = shareList;
    options.qqButtonHidden = !qq;
    options.wxSessionButtonHidden = false;
    options.wxTimelineButtonHidden = false;
    options.autoShowKeyboard = false;
    pf::ShareKit::showShareActionSheet(this, shareList, content, true, auth, &options,
                                       pf::deliveryTo(this, [](PhotoViewController& self, pf::ShareType, pf::ResponseState state, const QString&) {
                                           // Only a Success state counts as success; every other
                                           // state shows the failure form.
                                           self.showShareResult(state == pf::ResponseState::Success);
}));
}

void PhotoViewController::showShareResult(bool succeeded) {
    // On failure the label is empty. The HUD removes itself after shareResultSeconds, which is 2.
    auto hud = pf::ProgressHUD::showHUDAddedTo(view(), true);
    hud->setMode(pf::ProgressHUDMode::Text);
    hud->setLabelText(succeeded ? QStringLiteral("分享成功") : QString());
    hud->setRemoveFromSuperViewOnHide(true);
    hud->hide(true, shareResultSeconds);
}

// ---- rotation -------------------------------------------------------------------------------

void PhotoViewController::willRotateToInterfaceOrientation(pf::InterfaceOrientation, double) {
    // isHorizontal_ goes back to 0 so that scrolls during the turn use full-height frames;
    // willAnimateRotationToInterfaceOrientation sets it to 1 again.
    isHorizontal_ = 0;
    if (titleView_) {
        pf::Rect f = titleView_->frame();
        f.width = 320;
        titleView_->setFrame(f);
    }
    for (const auto& page : visiblePages_) {
        // Centre and scale are read before the frame changes, because both depend on the old
        // bounds and zoom.
        const pf::Point centre = page->pointToCenterAfterRotation();
        const double scale = page->scaleToRestoreAfterRotation();
        page->setFrame(frameForPageAtIndex(page->index()));
        page->setMaxMinZoomScalesForCurrentBounds();
        page->setOrientationZoomScales();
        page->restoreCenterPoint(centre, scale);
    }
    if (!pageScrollView_) return;
    // For example, offset 850 with width 340 gives page ⌊2.5⌋ = 2 and fraction (850 − 680) / 340 =
    // 0.5. A negative offset from a bounce keeps page 0 with a negative fraction.
    const double offset = pageScrollView_->contentOffset().x;
    const double w = pageScrollView_->bounds().width;
    if (offset >= 0 && w > 0) {
        firstVisiblePageIndexBeforeRotation_ = static_cast<int>(std::floor(offset / w));
        percentScrolledIntoFirstVisiblePage_ = (offset - firstVisiblePageIndexBeforeRotation_ * w) / w;
    } else {
        firstVisiblePageIndexBeforeRotation_ = 0;
        percentScrolledIntoFirstVisiblePage_ = w > 0 ? offset / w : 0;
    }
}

void PhotoViewController::willAnimateRotationToInterfaceOrientation(pf::InterfaceOrientation, double) {
    if (titleView_) {
        pf::Rect f = titleView_->frame();
        f.width = 568;
        titleView_->setFrame(f);
    }
    // The landscape tool bar gets a fixed frame at y 300 with width 568.
    if (toolView_) toolView_->setFrame({0, 300, 568, toolView_->frame().height});
    isHorizontal_ = 1;
    if (!pageScrollView_) return;
    // The content size is recomputed from the new bounds before the offset is restored, so the
    // restored offset fits the new width.
    pageScrollView_->setContentSize(contentSizeForScrollView());
    for (const auto& page : visiblePages_) {
        const pf::Point centre = page->pointToCenterAfterRotation();
        const double scale = page->scaleToRestoreAfterRotation();
        page->setFrame(frameForPageScrollViewAtIndex(page->index()));
        page->setMaxMinZoomScalesForCurrentBounds();
        page->setOrientationZoomScales();
        page->restoreCenterPoint(centre, scale);
    }
    const double w = pageScrollView_->bounds().width;
    // For example, page 2 and fraction 0.5 with a new width of 588 give 2 · 588 + 0.5 · 588 =
    // 1470.
    pageScrollView_->setContentOffset(
        {firstVisiblePageIndexBeforeRotation_ * w + percentScrolledIntoFirstVisiblePage_ * w, 0});
}
