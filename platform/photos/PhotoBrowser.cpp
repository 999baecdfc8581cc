/*
 * Builds the paged photo browser out of reusable zooming pages. PhotoBrowser sets a horizontal
 * paging scroll view one gap wider than the screen. On each layout or scroll, tilePages keeps a
 * PhotoPage only for the indices that the pager's bounds reach and parks the rest for reuse.
 * showIndex then sets the title and, once for each new index, prefetches the neighbours and tells
 * the delegate. Each PhotoPage loads its address through the shared remote image loader, drops
 * answers for a photo it no longer shows, and fits its image again whenever its size changes.
 */
#include "platform/photos/PhotoBrowser.h"

#include "platform/net/RemoteImageLoader.h"
#include "platform/ui/GestureRecognizer.h"
#include "platform/ui/overlays/ProgressHUD.h"
#include "platform/ui/PhotoAlbum.h"
#include "platform/ui/Screen.h"

#include <algorithm>
#include <cmath>

namespace pf {

// ---- page -----------------------------------------------------------------------------------

PhotoPage::PhotoPage(const Rect& frame) : ScrollView(frame) {
    setShowsHorizontalScrollIndicator(false);
    setShowsVerticalScrollIndicator(false);
    setDecelerationRate(0.99);  // fast
    // The page is its own scroll delegate, so zooming acts on the image view and each zoom step
    // lays the page out again to keep it centred.
    setDelegate(this);
    imageView_ = std::make_shared<ImageView>(Rect{});
    imageView_->setContentMode(ContentMode::ScaleAspectFit);
    addSubview(imageView_);
    spinner_ = std::make_shared<ActivityIndicatorView>(ActivityIndicatorViewStyle::WhiteLarge);
    addSubview(spinner_);
    failureLabel_ = std::make_shared<Label>(Rect{});
    failureLabel_->setText(QStringLiteral("图片加载失败"));
    failureLabel_->setTextColor(Color::white(0.8));
    failureLabel_->setFont(Font::systemFont(15));
    failureLabel_->setTextAlignment(TextAlignment::Center);
    failureLabel_->setHidden(true);
    addSubview(failureLabel_);
    auto doubleTap = std::make_shared<TapGestureRecognizer>();
    doubleTap->setNumberOfTapsRequired(2);
    doubleTap->addTarget(this, &PhotoPage::doubleTapped);
    addGestureRecognizer(doubleTap);
}

PhotoPage::~PhotoPage() = default;

void PhotoPage::showPhoto(int index, const QString& url) {
    index_ = index;
    url_ = url;
    // Each call takes a new number for the answer to compare against: if the page showed index 3
    // under load 5 and is reused for index 7 under load 6, the late answer for 3 carries 5 and is
    // ignored.
    const uint64_t load = ++load_;
    failed_ = false;
    failureLabel_->setHidden(true);
    // Clears the old photo first, so a reused page never shows its last picture while the new one
    // loads.
    setPhoto(nullptr);
    // On a cache hit, `load_` has still moved on, so any earlier request still running is dropped
    // when it answers.
    if (auto cached = RemoteImageLoader::shared().cachedImage(url)) {
        loading_ = false;
        spinner_->stopAnimating();
        setPhoto(cached);
        return;
    }
    loading_ = true;
    spinner_->startAnimating();
    setNeedsLayout();
    Weak<PhotoPage> weak(this);
    RemoteImageLoader::shared().loadImage(url, [weak, load](std::shared_ptr<Image> image) {
        PhotoPage* page = weak.get();
        if (!page || page->load_ != load) return;  // reused for another photo meanwhile
        page->loading_ = false;
        page->spinner_->stopAnimating();
        // A missing image and an image that will not decode both count as a failure.
        if (image && !image->isNull()) {
            page->setPhoto(std::move(image));
        } else {
            page->failed_ = true;
            page->failureLabel_->setHidden(false);
            page->setNeedsLayout();
        }
    });
}

void PhotoPage::setPhoto(std::shared_ptr<Image> image) {
    imageView_->setImage(std::move(image));
    fit();
}

void PhotoPage::fit() {
    // Zoom goes back to 1 before sizing, so the frame set below is the unzoomed one and scale 1 is
    // the smallest zoom.
    setMinimumZoomScale(1);
    setZoomScale(1);
    const Size page = bounds().size();
    auto image = imageView_->image();
    // Recorded on the empty path too, so layoutSubviews does not fit again on every pass until the
    // size changes.
    fittedFor_ = page;
    if (!image || image->isNull() || page.width <= 0 || page.height <= 0) {
        imageView_->setFrame({});
        setContentSize({0, 0});
        setMaximumZoomScale(1);
        return;
    }
    // Fitted whole into the page, small photos enlarged too.
    const Size s = image->size();
    // The smaller ratio makes the whole photo fit. A 1000×500 photo on a 375×667 page gives
    // min(0.375, 1.334) = 0.375, so 375×187.5. A 100×100 photo gives 3.75, so 375×375.
    const double r = std::min(page.width / s.width, page.height / s.height);
    const Size fitted{s.width * r, s.height * r};
    imageView_->setFrame({0, 0, fitted.width, fitted.height});
    setContentSize(fitted);
    setMaximumZoomScale(maximumZoom);
    setContentOffset({0, 0});
    setNeedsLayout();
}

void PhotoPage::layoutSubviews() {
    ScrollView::layoutSubviews();
    const Rect b = bounds();
    // Bounds move as the page scrolls, but only a change of size (for example a rotation) needs a
    // new fit.
    if (b.size() != fittedFor_) fit();
    // Centred along an axis where the photo is smaller than the page.
    const Rect f = imageView_->frame();
    // Uses the frame at the current zoom. 375×187.5 on a 375×667 page gives x 0 and y (667 −
    // 187.5) / 2 = 239.75.
    const double x = f.width < b.width ? (b.width - f.width) / 2 : 0;
    const double y = f.height < b.height ? (b.height - f.height) / 2 : 0;
    if (x != f.x || y != f.y) imageView_->setCenter({x + f.width / 2, y + f.height / 2});
    // The bounds origin follows the scroll offset, so the spinner and the label stay in the
    // visible part of a zoomed page.
    spinner_->setCenter({b.x + b.width / 2, b.y + b.height / 2});
    failureLabel_->setFrame({b.x, b.y + b.height / 2 - 15, b.width, 30});
}

void PhotoPage::doubleTapped(TapGestureRecognizer* tap) {
    if (!image() || !tap) return;
    // The small tolerance absorbs rounding, so any zoom above the smallest counts as zoomed in and
    // the tap zooms out.
    if (zoomScale() > minimumZoomScale() + 1e-6) {
        setZoomScale(minimumZoomScale(), true);
        setNeedsLayout();
        return;
    }
    // In about the tapped point, as far as the page zooms.
    const Point p = tap->locationInView(imageView_.get());
    const Size b = bounds().size();
    // A page-shaped rectangle shrunk by the largest zoom and centred on the tap. On a 375×667 page
    // it is 125×222.3, and zooming to it reaches maximumZoom.
    const double w = b.width / maximumZoom, h = b.height / maximumZoom;
    zoomToRect({p.x - w / 2, p.y - h / 2, w, h}, true);
    setNeedsLayout();
}

// ---- browser --------------------------------------------------------------------------------

PhotoBrowser::PhotoBrowser(QStringList photoUrls) : urls_(std::move(photoUrls)) {
    setModalTransitionStyle(ModalTransitionStyle::CrossDissolve);
}

PhotoBrowser::~PhotoBrowser() = default;

void PhotoBrowser::loadView() {
    auto root = std::make_shared<View>(Screen::main().bounds());
    root->setBackgroundColor(Color::black());
    setView(root);

    pager_ = std::make_shared<ScrollView>();
    pager_->setPagingEnabled(true);
    pager_->setShowsHorizontalScrollIndicator(false);
    pager_->setShowsVerticalScrollIndicator(false);
    pager_->setBackgroundColor(Color::black());
    pager_->setDelegate(this);
    root->addSubview(pager_);

    const Color bar = Color::white(0.0, 0.5);
    topBar_ = std::make_shared<View>();
    topBar_->setBackgroundColor(bar);
    root->addSubview(topBar_);
    doneButton_ = std::make_shared<Button>();
    doneButton_->setTitle(QStringLiteral("完成"));
    doneButton_->setTitleColor(Color::white());
    doneButton_->addTarget(this, &PhotoBrowser::done, ControlEventTouchUpInside);
    topBar_->addSubview(doneButton_);
    title_ = std::make_shared<Label>();
    title_->setTextColor(Color::white());
    title_->setFont(Font::boldSystemFont(17));
    title_->setTextAlignment(TextAlignment::Center);
    topBar_->addSubview(title_);

    bottomBar_ = std::make_shared<View>();
    bottomBar_->setBackgroundColor(bar);
    root->addSubview(bottomBar_);
    saveButton_ = std::make_shared<Button>();
    saveButton_->setTitle(QStringLiteral("保存"));
    saveButton_->setTitleColor(Color::white());
    saveButton_->addTarget(this, &PhotoBrowser::savePhoto, ControlEventTouchUpInside);
    bottomBar_->addSubview(saveButton_);
}

// This is 0 until loadView has made the pager, and callers stop on a width of 0 or less.
double PhotoBrowser::pageWidth() const { return pager_ ? pager_->bounds().width : 0; }

Rect PhotoBrowser::frameForPage(int index) const {
    const double w = pageWidth();
    // The pager is the screen width plus one gap, so each page is one screen wide with half a gap
    // on either side. With a 375-point screen, page 2 sits at content x 800; at offset 790 it
    // shows at screen x 0.
    return {index * w + pageGap / 2, 0, w - pageGap, pager_->bounds().height};
}

void PhotoBrowser::viewDidLayoutSubviews() {
    const Rect b = view()->bounds();
    topBar_->setFrame({0, 0, b.width, 44});
    doneButton_->setFrame({0, 0, 64, 44});
    title_->setFrame({64, 0, b.width - 128, 44});
    bottomBar_->setFrame({0, b.height - 44, b.width, 44});
    saveButton_->setFrame({b.width - 64, 0, 64, 44});
    const Rect pagerFrame{-pageGap / 2, 0, b.width + pageGap, b.height};
    // When nothing changed, it returns early so ordinary layout passes do not reset the offset in
    // the middle of a swipe.
    if (pager_->frame() == pagerFrame && pager_->contentSize().width == pagerFrame.width * numberOfPhotos()) return;
    // A new size: the pages follow, and the photo on show stays.
    pager_->setFrame(pagerFrame);
    pager_->setContentSize({pagerFrame.width * numberOfPhotos(), pagerFrame.height});
    for (const auto& page : visible_) page->setFrame(frameForPage(page->index()));
    // The offset goes back to the current page at the new width, so the same photo stays on show.
    pager_->setContentOffset({current_ * pageWidth(), 0});
    tilePages();
    showIndex(current_);
}

void PhotoBrowser::setCurrentPhotoIndex(int index) {
    // With 5 photos, 9 becomes 4 and −2 becomes 0. With none it becomes 0.
    current_ = std::clamp(index, 0, std::max(0, numberOfPhotos() - 1));
    if (!pager_ || pageWidth() <= 0) return;  // placed when the view is laid out
    pager_->setContentOffset({current_ * pageWidth(), 0});
    tilePages();
    showIndex(current_);
}

void PhotoBrowser::scrollViewDidScroll(ScrollView&) {
    const double w = pageWidth();
    if (w <= 0 || numberOfPhotos() == 0) return;
    tilePages();
    // Rounding picks the page that fills most of the pager. With a width of 395, offset 600 gives
    // 1.52, so page 2.
    showIndex(std::clamp(static_cast<int>(std::lround(pager_->contentOffset().x / w)), 0, numberOfPhotos() - 1));
}

void PhotoBrowser::tilePages() {
    const double w = pageWidth();
    if (w <= 0 || numberOfPhotos() == 0) return;
    const Rect vb = pager_->bounds();
    const int first = std::max(0, static_cast<int>(std::floor(vb.x / w)));
    // The −1 leaves out a page that only touches the right edge. Resting at x 790 with width 395
    // gives pages 2 to 2; mid-swipe at x 600 gives 1 to 2.
    const int last = std::min(numberOfPhotos() - 1, static_cast<int>(std::floor((vb.x + vb.width - 1) / w)));
    for (auto it = visible_.begin(); it != visible_.end();) {
        const int i = (*it)->index();
        if (i < first || i > last) {
            (*it)->removeFromSuperview();
            recycled_.push_back(*it);
            it = visible_.erase(it);
        } else {
            ++it;
        }
    }
    for (int i = first; i <= last; ++i) {
        if (pageForIndex(i)) continue;
        std::shared_ptr<PhotoPage> page;
        if (!recycled_.empty()) {
            page = recycled_.back();
            recycled_.pop_back();
        } else {
            // The frame is set again below because a reused page still has its old one.
            page = std::make_shared<PhotoPage>(frameForPage(i));
        }
        page->setFrame(frameForPage(i));
        // Resets the page's state and its load number for the new index.
        page->showPhoto(i, urls_.at(i));
        pager_->addSubview(page);
        visible_.push_back(page);
    }
}

void PhotoBrowser::showIndex(int index) {
    if (numberOfPhotos() == 0) {
        title_->setText(QString());
        return;
    }
    // `announced_` starts at −1, so the first call always counts as a change. The title is set
    // every time, but prefetching and the delegate run once per index, though scrolling calls this
    // many times.
    const bool changed = index != current_ || announced_ != index;
    current_ = index;
    title_->setText(QStringLiteral("%1 / %2").arg(index + 1).arg(numberOfPhotos()));
    if (!changed) return;
    announced_ = index;
    // The neighbours load ahead, so a swipe shows them at once.
    for (int neighbour : {index - 1, index + 1}) {
        if (neighbour >= 0 && neighbour < numberOfPhotos()) RemoteImageLoader::shared().prefetch(urls_.at(neighbour));
    }
    if (PhotoBrowserDelegate* d = delegate_.get()) d->photoBrowserDidShowPhotoAtIndex(*this, index);
}

PhotoPage* PhotoBrowser::pageForIndex(int index) const {
    for (const auto& page : visible_) {
        if (page->index() == index) return page.get();
    }
    return nullptr;
}

void PhotoBrowser::savePhoto() {
    // Stops a second tap while the album has not yet answered the first.
    if (saving_) return;
    PhotoPage* page = pageForIndex(current_);
    // Only a page on screen can hold the photo; one still loading or failed gives an immediate
    // failure toast.
    auto image = page ? page->image() : nullptr;
    if (!image || image->isNull()) {
        toast(QString::fromUtf8(saveFailedText));
        return;
    }
    saving_ = true;
    Weak<PhotoBrowser> weak(this);
    PhotoAlbum::saveImage(*image, [weak](bool saved) {
        PhotoBrowser* b = weak.get();
        if (!b) return;
        // Cleared only when the album answers, and the callback does nothing if the browser has
        // gone.
        b->saving_ = false;
        b->toast(QString::fromUtf8(saved ? savedText : saveFailedText));
    });
}

void PhotoBrowser::toast(const QString& text) {
    // Without a loaded view there is nowhere to show the message, so it is dropped.
    if (!isViewLoaded()) return;
    auto hud = ProgressHUD::showHUDAddedTo(view(), true);
    hud->setMode(ProgressHUDMode::Text);
    hud->setLabelText(text);
    hud->setRemoveFromSuperViewOnHide(true);
    hud->hide(true, toastSeconds);
}

void PhotoBrowser::done() {
    // `keep` holds what shared() returns for the rest of the method, across the delegate call and
    // the dismissal.
    auto keep = shared();
    if (PhotoBrowserDelegate* d = delegate_.get()) d->photoBrowserDidFinish(*this);
    dismissViewController(true);
}

}  // namespace pf
