/*
 * Pages through a list of image addresses in a paging scroll view that is one frame width per
 * picture, reusing three image views. showImageAtPage assigns the three views to the last, current
 * and next pages. showNextPage and showLastPage rotate those roles through turn, which reloads
 * only the view moved into the new neighbour role, placing it at its page's x with a fresh tap
 * recognizer. scrollViewDidScroll drives these steps from the offset, and the timer's
 * autoChangePage skips its step while isDragging is set.
 */
#include "src/widgets/ImageScrollView.h"

#include "platform/foundation/Delivery.h"
#include "src/widgets/PageStrip.h"
#include "src/widgets/UIImageView+AFNLocal.h"

#include <algorithm>

// No addresses means no pages, so showImageAtPage returns before assigning the roles and the role
// pointers stay null.
ImageScrollView::ImageScrollView(const pf::Rect& frame) : ImageScrollView(frame, QStringList{}) {}

ImageScrollView::ImageScrollView(const pf::Rect& frame, const QStringList& imageURLs, unsigned defaultPage)
    : pf::View(frame), imgURLs_(imageURLs), totalPage_(static_cast<unsigned>(imageURLs.size())) {
    const pf::Rect b = bounds();
    scrollview_ = std::make_shared<pf::ScrollView>(pf::Rect{0, 0, b.width, b.height});
    scrollview_->setContentSize({b.width * totalPage_, b.height});
    scrollview_->setPagingEnabled(true);
    scrollview_->setShowsHorizontalScrollIndicator(false);
    scrollview_->setShowsVerticalScrollIndicator(false);
    scrollview_->setDelegate(this);
    addSubview(scrollview_);

    for (auto* view : {&firstView_, &secondView_, &thirdView_}) {
        *view = std::make_shared<pf::ImageView>();
        (*view)->setContentMode(pf::ContentMode::ScaleAspectFill);
        (*view)->setClipsToBounds(true);
        scrollview_->addSubview(*view);
    }

    pageControl_ = makePageDots(this->frame(), static_cast<int>(totalPage_));
    addSubview(pageControl_);

    showImageAtPage(defaultPage);
}

void ImageScrollView::showImageAtPage(unsigned page) {
    const unsigned n = totalPage_;
    if (n == 0) return;
    // Out-of-range pages are clamped: with n = 4, page 9 becomes 3, making the last page 2 and the
    // next page 0.
    page = std::min(page, n - 1);
    lastView_ = firstView_.get();
    currentView_ = secondView_.get();
    nextView_ = thirdView_.get();
    currentPage_ = page;
    // Adding n before subtracting keeps the unsigned value from wrapping below zero when page is
    // 0.
    lastPage_ = (page + n - 1) % n;
    nextPage_ = (page + 1) % n;
    pageControl_->setCurrentPage(static_cast<int>(page));
    reload(lastView_, lastPage_);
    reload(currentView_, currentPage_);
    reload(nextView_, nextPage_);
    // Bring the page into view (the scroll callback finds it already current).
    scrollview_->setContentOffset({frame().width * page, 0});
}

void ImageScrollView::showNextPage() {
    if (totalPage_ == 0) return;
    turn(lastView_, lastPage_, nextView_, nextPage_, 1);
}

void ImageScrollView::showLastPage() {
    if (totalPage_ == 0) return;
    turn(nextView_, nextPage_, lastView_, lastPage_, totalPage_ - 1);
}

// One page towards `ahead`: the current view and page fall behind, the ones ahead become current,
// and the view that was behind comes round ahead with the page `step` pages on (round the strip).
void ImageScrollView::turn(pf::ImageView*& behind, unsigned& behindPage, pf::ImageView*& ahead, unsigned& aheadPage,
                           unsigned step) {
    pf::ImageView* old = behind;
    behind = currentView_;
    currentView_ = ahead;
    ahead = old;
    behindPage = currentPage_;
    currentPage_ = aheadPage;
    // With n = 5 and current 2 (last 1, next 3), a forward step (step 1) gives current 3, last 2,
    // next 4. A backward step (step 4) gives current 1, next 2, last (1 + 4) % 5 = 0.
    aheadPage = (aheadPage + step) % totalPage_;
    pageControl_->setCurrentPage(static_cast<int>(currentPage_));
    reload(ahead, aheadPage);
}

void ImageScrollView::reload(pf::ImageView* view, unsigned page) {
    const pf::Rect s = scrollview_->frame();
    view->setFrame({frame().width * page, 0, s.width, s.height});
    setImageWithUrlStringUnAppendingUrl(*view, imgURLs_[static_cast<int>(page)], QStringLiteral("zanwu"));
    // The tag carries the page index that didImageTaped reports.
    view->setTag(static_cast<int>(page));
    // Removing the first recognizer before adding one keeps each view at a single tap recognizer
    // across reloads.
    if (!view->gestureRecognizers().empty()) view->removeGestureRecognizer(view->gestureRecognizers().front().get());
    auto tap = std::make_shared<pf::TapGestureRecognizer>();
    tap->addTarget(this, &ImageScrollView::didImageTaped);
    view->addGestureRecognizer(tap);
    view->setUserInteractionEnabled(true);
}

void ImageScrollView::didImageTaped(pf::GestureRecognizer* recognizer) {
    if (!recognizer || !recognizer->view()) return;
    if (ImageScrollViewDelegate* d = delegate_.get()) {
        d->imageScrollViewDidImageClickedAtIndex(*this, static_cast<unsigned>(recognizer->view()->tag()));
    }
}

void ImageScrollView::autoStart() {
    // A call while the timer runs does nothing.
    if (timer_.isActive() || totalPage_ < 2) return;
    timer_.start(
        autoChangeInterval,
        pf::deliveryTo(this, [](ImageScrollView& strip) {
            strip.autoChangePage();
        }),
        autoChangeInterval);
}

void ImageScrollView::autoStop() { timer_.cancel(); }

void ImageScrollView::autoChangePage() {
    if (isDragging_ || totalPage_ == 0) return;
    // Read before showNextPage advances currentPage_. The scroll target is the page after c, which
    // wraps to 0 after the last page.
    const unsigned c = currentPage_;
    showNextPage();
    const pf::Rect s = scrollview_->frame();
    scrollview_->scrollRectToVisible({frame().width * ((c + 1) % totalPage_), 0, s.width, s.height}, true);
}

void ImageScrollView::scrollViewDidScroll(pf::ScrollView& scrollView) {
    const double width = scrollView.frame().width;
    if (width <= 0) return;
    // Truncated: width 320 and offset 650 give page 2. Each callback moves at most one page.
    const long page = static_cast<long>(scrollView.contentOffset().x / width);
    if (page > static_cast<long>(currentPage_)) showNextPage();
    else if (page < static_cast<long>(currentPage_)) showLastPage();
}

void ImageScrollView::scrollViewWillBeginDragging(pf::ScrollView&) { isDragging_ = true; }

// A drag that comes to rest exactly on a page does not decelerate; the drag is over all the same.
void ImageScrollView::scrollViewDidEndDragging(pf::ScrollView&, bool willDecelerate) {
    if (!willDecelerate) isDragging_ = false;
}

void ImageScrollView::scrollViewDidEndDecelerating(pf::ScrollView&) { isDragging_ = false; }
