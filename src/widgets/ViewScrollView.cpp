/*
 * Builds a looping, paged strip of blank white slot views with a page indicator, and reports taps
 * and finished swipes to its delegate. The constructor lays out pageNum + 2 slots side by side,
 * each tagged with the page it stands for, before the first page is shown and the dots are added.
 * settle runs once at the end of each swipe: at drag end when no deceleration follows, otherwise
 * at deceleration end. It then reports the slot that settleLoop answers.
 */
#include "src/widgets/ViewScrollView.h"

#include "platform/foundation/Log.h"

#include <algorithm>

// A negative page count is taken as zero, which still lays out two slots.
ViewScrollView::ViewScrollView(const pf::Rect& frame, int pageNum) : pf::View(frame), pageNum_(std::max(0, pageNum)) {
    const int n = pageNum_;
    const double height = bounds().height;

    scrollView_ = addLoopScrollView(*this, this);
    scrollView_->setBackgroundColor(pf::Color::white());

    for (int slot = 0; slot < n + 2; ++slot) {
        auto view = std::make_shared<pf::View>(pf::Rect{slotWidth * slot, 0, slotWidth, height});
        view->setBackgroundColor(pf::Color::white());
        view->setTag(loopPageOfSlot(slot, n));
        scrollView_->addSubview(view);
        slots_.push_back(view);
    }
    showFirstLoopPage(*scrollView_, n, height);

    pageControl_ = addLoopPageDots(*this, n);
}

void ViewScrollView::showPicInfo(pf::GestureRecognizer*) {
    pf::log(QString::number(pageControl_->currentPage()));
    if (ViewScrollViewDelegate* d = delegate_.get()) {
        // The delegate gets the indicator's current page plus one, so a tap on the first page
        // reports 1.
        d->imageScrollViewDidImageClickedAtIndex(*this, static_cast<unsigned>(pageControl_->currentPage() + 1));
        pf::log(QString::number(pageControl_->currentPage()));
    }
}

// A drag that comes to rest exactly on a page does not decelerate; it ends the swipe all the same.
void ViewScrollView::scrollViewDidEndDragging(pf::ScrollView&, bool willDecelerate) {
    if (!willDecelerate) settle();
}

void ViewScrollView::scrollViewDidEndDecelerating(pf::ScrollView&) { settle(); }

void ViewScrollView::settle() {
    const int n = pageNum_;
    // The slot is computed after the scroll has come to rest, so it reflects the final position of
    // the swipe.
    const int slot = settleLoop(*scrollView_, *pageControl_, n, bounds().height);
    pf::log(QStringLiteral("imageArrays == %1").arg(n));
    pf::log(QStringLiteral("page == %1").arg(slot));
    if (ViewScrollViewDelegate* d = delegate_.get()) d->imageScrollViewDidEndScrollingAnimation(*this, slot);
}
