#include "src/widgets/ViewScrollView.h"

#include "platform/foundation/Log.h"

#include <algorithm>
#include <cmath>

ViewScrollView::ViewScrollView(const pf::Rect& frame, int pageNum) : pf::View(frame), pageNum_(std::max(0, pageNum)) {
    const int n = pageNum_;
    const double height = bounds().height;

    scrollView_ = std::make_shared<pf::ScrollView>(pf::Rect{0, 0, bounds().width, height});
    scrollView_->setBounces(true);
    scrollView_->setPagingEnabled(true);
    scrollView_->setUserInteractionEnabled(true);
    scrollView_->setShowsHorizontalScrollIndicator(false);
    scrollView_->setDecelerationRate(0.7);
    scrollView_->setDelaysContentTouches(false);
    scrollView_->setBackgroundColor(pf::Color::white());
    scrollView_->setDelegate(this);
    addSubview(scrollView_);

    for (int slot = 0; slot < n + 2; ++slot) {
        auto view = std::make_shared<pf::View>(pf::Rect{slotWidth * slot, 0, slotWidth, height});
        view->setBackgroundColor(pf::Color::white());
        view->setTag(slot == 0 ? n - 1 : (slot == n + 1 ? 0 : slot - 1));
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
    pageControl_->setPageIndicatorTintColor(pf::Color::white());
    if (n != 1) addSubview(pageControl_);
}

void ViewScrollView::showPicInfo(pf::GestureRecognizer*) {
    pf::log(QString::number(pageControl_->currentPage()));
    if (ViewScrollViewDelegate* d = delegate_.get()) {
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
    const double w = scrollView_->frame().width;
    const double height = bounds().height;
    const int slot = static_cast<int>(std::floor((scrollView_->contentOffset().x - w / (n + 2)) / w)) + 1;
    if (slot == 0) {
        scrollView_->scrollRectToVisible({slotWidth * n, 0, slotWidth, height}, false);
        pageControl_->setCurrentPage(n - 1);
    } else if (slot == n + 1) {
        scrollView_->scrollRectToVisible({slotWidth, 0, slotWidth, height}, false);
        pageControl_->setCurrentPage(0);
    } else {
        pageControl_->setCurrentPage(slot - 1);
    }
    pf::log(QStringLiteral("imageArrays == %1").arg(n));
    pf::log(QStringLiteral("page == %1").arg(slot));
    if (ViewScrollViewDelegate* d = delegate_.get()) d->imageScrollViewDidEndScrollingAnimation(*this, slot);
}
