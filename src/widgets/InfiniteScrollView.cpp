/*
 * Builds n + 2 image slots in a loop scroll view with the shared page-strip helpers, tagging each
 * slot with the index of the picture it shows, and adds green-tinted page dots. The end-of-swipe
 * callbacks hand off to settle. changePicture steps one slot forward and sets the dot itself, and
 * showPicInfo reports the dot's page plus one.
 */
#include "src/widgets/InfiniteScrollView.h"

#include "src/widgets/UIImageView+AFNLocal.h"

InfiniteScrollView::InfiniteScrollView(const pf::Rect& frame, const QStringList& imageData)
    : pf::View(frame), imageArrays_(imageData) {
    const int n = static_cast<int>(imageArrays_.size());
    const double height = bounds().height;

    scrollView_ = addLoopScrollView(*this, this);

    // With n = 3 there are five slots at x = 0, 320, 640, 960 and 1280. With no addresses, two
    // empty slots are still built, without images or taps.
    for (int slot = 0; slot < n + 2; ++slot) {
        const int tag = loopPageOfSlot(slot, n);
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
    showFirstLoopPage(*scrollView_, n, height);

    pageControl_ = addLoopPageDots(*this, n);
    pageControl_->setCurrentPageIndicatorTintColor(pf::Color::rgb(89, 167, 58));
}

void InfiniteScrollView::showPicInfo(pf::GestureRecognizer*) {
    if (InfiniteScrollViewDelegate* d = delegate_.get()) {
        // The index comes from the page dots, not from the tapped slot's tag.
        d->imageScrollViewDidImageClickedAtIndex(*this, static_cast<unsigned>(pageControl_->currentPage() + 1));
    }
}

void InfiniteScrollView::changePicture() {
    const int n = static_cast<int>(imageArrays_.size());
    const double x = scrollView_->contentOffset().x;
    const double height = bounds().height;
    // At x = 320 n the last real slide shows. Jumping to 0 shows its identical copy, and the
    // animation then runs on to slot 1, the first slide.
    if (x == slotWidth * n) {
        scrollView_->setContentOffset({0, 0});
        scrollView_->scrollRectToVisible({slotWidth, 0, slotWidth, height}, true);
    } else {
        scrollView_->scrollRectToVisible({x + slotWidth, 0, slotWidth, height}, true);
    }
    // Read from the offset before the move, this is the index of the slide being moved to. With n
    // = 3, x = 640 gives dot 2, and x = 960 gives page 3 = n, shown as dot 0.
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
    settleLoop(*scrollView_, *pageControl_, static_cast<int>(imageArrays_.size()), bounds().height);
}
