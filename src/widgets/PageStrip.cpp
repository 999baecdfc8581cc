/*
 * Helpers that a looping pager calls in order: addLoopScrollView and addLoopPageDots on set-up,
 * showFirstLoopPage once the pages are known, and settleLoop after each swipe; loopPageOfSlot maps
 * a slot to its page.
 */
#include "src/widgets/PageStrip.h"

#include <cmath>

std::shared_ptr<pf::PageControl> makePageDots(const pf::Rect& frame, int pages) {
    auto dots = std::make_shared<pf::PageControl>(pf::Rect{frame.width / 2 - 20, frame.height - 25, 40, 20});
    dots->setNumberOfPages(pages);
    dots->setCurrentPage(0);
    return dots;
}

std::shared_ptr<pf::ScrollView> addLoopScrollView(pf::View& owner, pf::ScrollViewDelegate* delegate) {
    const pf::Rect b = owner.bounds();
    auto scrollView = std::make_shared<pf::ScrollView>(pf::Rect{0, 0, b.width, b.height});
    scrollView->setBounces(true);
    scrollView->setPagingEnabled(true);
    scrollView->setUserInteractionEnabled(true);
    scrollView->setShowsHorizontalScrollIndicator(false);
    scrollView->setDecelerationRate(0.7);
    scrollView->setDelaysContentTouches(false);
    scrollView->setDelegate(delegate);
    owner.addSubview(scrollView);
    return scrollView;
}

// With 3 pages, slots 0 to 4 show pages 2, 0, 1, 2, 0.
int loopPageOfSlot(int slot, int pages) { return slot == 0 ? pages - 1 : (slot == pages + 1 ? 0 : slot - 1); }

void showFirstLoopPage(pf::ScrollView& scrollView, int pages, double height) {
    // A single page gets one slot and no copies.
    scrollView.setContentSize({pages == 1 ? loopSlotWidth : loopSlotWidth * (pages + 2), height});
    scrollView.setContentOffset({0, 0});
    scrollView.scrollRectToVisible({loopSlotWidth, 0, loopSlotWidth, height}, false);
}

std::shared_ptr<pf::PageControl> addLoopPageDots(pf::View& owner, int pages) {
    auto dots = makePageDots(owner.frame(), pages);
    dots->setPageIndicatorTintColor(pf::Color::white());
    if (pages != 1) owner.addSubview(dots);
    return dots;
}

int settleLoop(pf::ScrollView& scrollView, pf::PageControl& dots, int pages, double height) {
    const int n = pages;
    const double w = scrollView.frame().width;
    // With a 320-point width and 3 pages, offset 0 gives floor(-0.2) + 1 = 0, the copy of the last
    // page, so the view jumps to slot 3; offset 1280 gives slot 4 and a jump to slot 1; offset 320
    // gives slot 1 and dot 0.
    const int slot = static_cast<int>(std::floor((scrollView.contentOffset().x - w / (n + 2)) / w)) + 1;
    if (slot == 0) {
        scrollView.scrollRectToVisible({loopSlotWidth * n, 0, loopSlotWidth, height}, false);
        dots.setCurrentPage(n - 1);
    } else if (slot == n + 1) {
        scrollView.scrollRectToVisible({loopSlotWidth, 0, loopSlotWidth, height}, false);
        dots.setCurrentPage(0);
    } else {
        dots.setCurrentPage(slot - 1);
    }
    return slot;
}
