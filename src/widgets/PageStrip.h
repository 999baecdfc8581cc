#pragma once
// What the paging picture strips share: page dots, and the looping pagers' set-up (InfiniteScrollView,
// ViewScrollView). A looping pager lays n pages in n + 2 slots `loopSlotWidth` points wide: a copy of
// the last page, the pages, a copy of the first.

#include "platform/ui/controls/PageControl.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/View.h"

#include <memory>

constexpr double loopSlotWidth = 320.0;

// Dots for `pages` pages in a 40 × 20 box centred 25 points above the foot of `frame`, the first lit.
std::shared_ptr<pf::PageControl> makePageDots(const pf::Rect& frame, int pages);

// The looping pager's scroll view over the whole of `owner` (bouncing, paging, no horizontal
// indicator, deceleration 0.7, touches not delayed), telling `delegate`; added to `owner`.
std::shared_ptr<pf::ScrollView> addLoopScrollView(pf::View& owner, pf::ScrollViewDelegate* delegate);
// The page that a slot shows, counted from 0 (the copies show the last page and the first).
int loopPageOfSlot(int slot, int pages);
// The content of `pages` pages in their slots (one slot for a single page), page 1 in view.
void showFirstLoopPage(pf::ScrollView& scrollView, int pages, double height);
// The looping pager's dots, white, on `owner` (not added for a single page).
std::shared_ptr<pf::PageControl> addLoopPageDots(pf::View& owner, int pages);
// At the end of a swipe: off a copy onto the page it copies, and the dot of the page shown lit.
// Answers the slot the swipe came to rest on (0 and pages + 1: the copies).
int settleLoop(pf::ScrollView& scrollView, pf::PageControl& dots, int pages, double height);
