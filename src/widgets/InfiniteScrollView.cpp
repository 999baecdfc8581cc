#include "src/widgets/InfiniteScrollView.h"

#include "src/widgets/UIImageView+AFNLocal.h"

#include <cmath>

namespace {

// The slot that a content offset shows, for n slides (0: the copy of the last, n + 1: the copy
// of the first).
int slotAt(const pf::ScrollView& scrollView, int n) {
    const double w = scrollView.frame().width;
    const double x = scrollView.contentOffset().x;
    return static_cast<int>(std::floor((x - w / (n + 2)) / w)) + 1;
}

}  // namespace

InfiniteScrollView::InfiniteScrollView(const pf::Rect& frame, const QStringList& imageData)
    : pf::View(frame), imageArrays_(imageData) {
    const int n = static_cast<int>(imageArrays_.size());
    const double height = bounds().height;

    scrollView_ = std::make_shared<pf::ScrollView>(pf::Rect{0, 0, bounds().width, height});
    scrollView_->setBounces(true);
    scrollView_->setPagingEnabled(true);
    scrollView_->setUserInteractionEnabled(true);
    scrollView_->setShowsHorizontalScrollIndicator(false);
    scrollView_->setDecelerationRate(0.7);
    scrollView_->setDelaysContentTouches(false);
    scrollView_->setDelegate(this);
    addSubview(scrollView_);

    for (int slot = 0; slot < n + 2; ++slot) {
        const int tag = slot == 0 ? n - 1 : (slot == n + 1 ? 0 : slot - 1);
        auto view = std::make_shared<pf::ImageView>(pf::Rect{slotWidth * slot, 0, slotWidth, height});
        view->setClipsToBounds(true);
        view->setTag(tag);
        if (n > 0) {
            setImageWithUrlStringUnAppendingUrl(*view, imageArrays_[tag], QStringLiteral("zanwu"));
            view->setUserInteractionEnabled(true);
            auto tap = std::make_shared<pf::TapGestureRecognizer>();
            tap->addTarget(this, &InfiniteScrollView::showPicInfo);
            view->addGestureRecognizer(tap);
        }
        scrollView_->addSubview(view);
        slots_.push_back(view);
    }
    scrollView_->setContentSize({n == 1 ? slotWidth : slotWidth * (n + 2), height});
    scrollView_->setContentOffset({0, 0});
    scrollView_->scrollRectToVisible({slotWidth, 0, slotWidth, height}, false);

    const pf::Rect f = this->frame();
    pageControl_ = std::make_shared<pf::PageControl>(pf::Rect{f.width / 2 - 20, f.height - 25, 40, 20});
    pageControl_->setNumberOfPages(n);
    pageControl_->setCurrentPage(0);
    pageControl_->setCurrentPageIndicatorTintColor(pf::Color::rgb(89, 167, 58));
    pageControl_->setPageIndicatorTintColor(pf::Color::white());
    if (n != 1) addSubview(pageControl_);
}

void InfiniteScrollView::showPicInfo(pf::GestureRecognizer*) {
    if (InfiniteScrollViewDelegate* d = delegate_.get()) {
        d->imageScrollViewDidImageClickedAtIndex(*this, static_cast<unsigned>(pageControl_->currentPage() + 1));
    }
}

void InfiniteScrollView::changePicture() {
    const int n = static_cast<int>(imageArrays_.size());
    const double x = scrollView_->contentOffset().x;
    const double height = bounds().height;
    if (x == slotWidth * n) {
        scrollView_->setContentOffset({0, 0});
        scrollView_->scrollRectToVisible({slotWidth, 0, slotWidth, height}, true);
    } else {
        scrollView_->scrollRectToVisible({x + slotWidth, 0, slotWidth, height}, true);
    }
    const int page = static_cast<int>(x / slotWidth);
    pageControl_->setCurrentPage(page == n ? 0 : page);
}

// A drag that comes to rest exactly on a page does not decelerate; it ends the swipe all the same.
void InfiniteScrollView::scrollViewDidEndDragging(pf::ScrollView&, bool willDecelerate) {
    if (!willDecelerate) settle();
}

void InfiniteScrollView::scrollViewDidEndDecelerating(pf::ScrollView&) { settle(); }

// At the end of a swipe: off a copy onto the slide it copies, and the dot of the slide shown.
void InfiniteScrollView::settle() {
    const int n = static_cast<int>(imageArrays_.size());
    const double height = bounds().height;
    const int slot = slotAt(*scrollView_, n);
    if (slot == 0) {
        scrollView_->scrollRectToVisible({slotWidth * n, 0, slotWidth, height}, false);
        pageControl_->setCurrentPage(n - 1);
    } else if (slot == n + 1) {
        scrollView_->scrollRectToVisible({slotWidth, 0, slotWidth, height}, false);
        pageControl_->setCurrentPage(0);
    } else {
        pageControl_->setCurrentPage(slot - 1);
    }
}
