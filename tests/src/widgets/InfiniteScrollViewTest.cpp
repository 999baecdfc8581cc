// The home slideshow: layout, wrap-around both ways, taps counted from 1, one slide and none.
#include "CarouselFixture.h"

#include "src/widgets/InfiniteScrollView.h"

#include <gtest/gtest.h>

using namespace pf;

namespace {

// Collects each index reported by the slideshow's tap callback, in order.
struct Taps : InfiniteScrollViewDelegate {
    std::vector<unsigned> indexes;
    void imageScrollViewDidImageClickedAtIndex(InfiniteScrollView&, unsigned index) override {
        indexes.push_back(index);
    }
};

class InfiniteScrollViewTest : public carouseltest::CarouselFixture {
protected:
    // Places a 320 × 201 slideshow with slides pictures and the fixture's taps as its delegate.
    std::shared_ptr<InfiniteScrollView> show(int slides) {
        auto view = place(std::make_shared<InfiniteScrollView>(Rect{0, 0, 320, 201}, pictures(slides)));
        view->setDelegate(&taps);
        return view;
    }
    // A swipe by a page's worth of finger movement: left (-1) shows the next slide.
    void swipe(int direction, double distance = 200) {
        // A leftward drag starts at 260 and a rightward one at 60. No settle wait happens here, so
        // a caller can read the resting offset before the wrap jump.
        const double from = direction < 0 ? 260 : 60;
        window->drag({from, 100}, {from + direction * distance, 100});
    }
    Taps taps;
};

// Three slides give five 320-point slots: a copy of the last slide, the three slides, then a copy
// of the first. That makes content 5 × 320 = 1600 wide, and it opens at offset 320 on slot 1,
// which is slide 0.
TEST_F(InfiniteScrollViewTest, BuildsCopiesAroundTheSlidesAndShowsTheFirst) {
    auto view = show(3);
    ScrollView* s = view->scrollView();
    EXPECT_EQ(s->frame(), (Rect{0, 0, 320, 201}));
    EXPECT_EQ(s->contentSize(), (Size{1600, 201}));
    EXPECT_EQ(s->contentOffset(), (Point{320, 0}));
    EXPECT_TRUE(s->isPagingEnabled());
    EXPECT_TRUE(s->bounces());
    EXPECT_FALSE(s->showsHorizontalScrollIndicator());
    EXPECT_EQ(s->decelerationRate(), 0.7);
    EXPECT_FALSE(s->delaysContentTouches());

    ASSERT_EQ(view->slotViews().size(), 5u);
    ASSERT_TRUE(picturesArrived());
    // Slot 0 copies slide 2 and slot 4 copies slide 0, so every swipe from a real slide has a slot
    // to land on.
    const int tags[] = {2, 0, 1, 2, 0};
    for (int slot = 0; slot < 5; ++slot) {
        const ImageView& v = *view->slotViews()[slot];
        SCOPED_TRACE(slot);
        EXPECT_EQ(v.frame(), (Rect{320.0 * slot, 0, 320, 201}));
        EXPECT_EQ(v.tag(), tags[slot]);
        EXPECT_EQ(pictureShown(v), tags[slot]);
        EXPECT_TRUE(v.clipsToBounds());
        EXPECT_TRUE(v.isUserInteractionEnabled());
        EXPECT_EQ(v.gestureRecognizers().size(), 1u);
    }

    PageControl* dots = view->pageControl();
    EXPECT_EQ(dots->superview(), view.get());
    // 176 + 20 = 196 puts the dots 5 points above the 201-point bottom, and 140 + 20 = 160 centres
    // them.
    EXPECT_EQ(dots->frame(), (Rect{140, 176, 40, 20}));
    EXPECT_EQ(dots->numberOfPages(), 3);
    EXPECT_EQ(dots->currentPage(), 0);
    EXPECT_EQ(dots->currentPageIndicatorTintColor(), Color::rgb(89, 167, 58));
    EXPECT_EQ(dots->pageIndicatorTintColor(), Color::white());
}

// landed is the resting offset after the last swipe, and offset is where it ends after settling.
// For example, three forward swipes from 320 rest at 1280, the copy of slide 0, then jump to 320.
// One back swipe rests at 0, the copy of slide 2, then jumps to 960.
TEST_F(InfiniteScrollViewTest, SwipesWrapAroundBothWays) {
    struct Case {
        const char* name;
        std::vector<int> swipes;  // -1 left (next slide), +1 right
        double landed;            // where the last swipe comes to rest, before the jump
        double offset;
        int dot;
    };
    const Case cases[] = {
        {"to slide 2", {-1}, 640, 640, 1},
        {"to slide 3", {-1, -1}, 960, 960, 2},
        {"past the last onto the first", {-1, -1, -1}, 1280, 320, 0},
        {"round and on", {-1, -1, -1, -1}, 640, 640, 1},
        {"before the first onto the last", {+1}, 0, 960, 2},
        {"back twice", {+1, +1}, 640, 640, 1},
        {"there and back", {-1, +1}, 320, 320, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto view = show(3);
        for (size_t i = 0; i < c.swipes.size(); ++i) {
            swipe(c.swipes[i]);
            // Only the final swipe's landing is checked, before advancing, because the jump off a
            // copy happens while settling.
            if (i + 1 == c.swipes.size()) {
                EXPECT_EQ(view->scrollView()->contentOffset().x, c.landed);
            }
            // Each swipe must settle, with any jump done, before the next drag starts from the
            // right place.
            advance(ScrollView::settleDuration);
        }
        EXPECT_EQ(view->scrollView()->contentOffset(), (Point{c.offset, 0}));
        EXPECT_EQ(view->pageControl()->currentPage(), c.dot);
        view->removeFromSuperview();
    }
}

// A 320-point drag right from 60 rests exactly on offset 0 with no deceleration. With no advance
// called, the offset must already be 960, so the jump also happens when a drag stops dead.
TEST_F(InfiniteScrollViewTest, ASwipeThatStopsExactlyOnACopyStillWraps) {
    auto view = show(3);
    swipe(+1, 320);  // lands on the copy of slide 3 with nothing left to decelerate
    EXPECT_EQ(view->scrollView()->contentOffset(), (Point{960, 0}));
    EXPECT_EQ(view->pageControl()->currentPage(), 2);
}

// Tap reports are one-based: slide 0 reports 1, one forward swipe gives 2, and two back swipes
// from there pass slide 0 onto the copy of slide 2. That wraps to the real slide 2, which reports
// 3.
TEST_F(InfiniteScrollViewTest, TapReportsTheLitSlideCountedFromOne) {
    auto view = show(3);
    window->tap({160, 100});
    swipe(-1);
    advance(ScrollView::settleDuration);
    window->tap({160, 100});
    swipe(+1);
    swipe(+1);
    advance(ScrollView::settleDuration);
    window->tap({160, 100});
    EXPECT_EQ(taps.indexes, (std::vector<unsigned>{1, 2, 3}));
}

// A single slide gives one 320-wide slot at offset 0 and no page control in the view. A swipe
// moves nothing, and a tap still reports 1.
TEST_F(InfiniteScrollViewTest, OneSlideHasNoDotsAndDoesNotScroll) {
    auto view = show(1);
    EXPECT_EQ(view->scrollView()->contentSize(), (Size{320, 201}));
    EXPECT_EQ(view->scrollView()->contentOffset(), (Point{0, 0}));
    EXPECT_EQ(view->pageControl()->superview(), nullptr);
    ASSERT_TRUE(picturesArrived());
    EXPECT_EQ(pictureShown(*view->slotViews()[0]), 0);
    swipe(-1);
    // One second is enough for any scroll the swipe could have started to finish.
    advance(1);
    EXPECT_EQ(view->scrollView()->contentOffset(), (Point{0, 0}));
    window->tap({160, 100});
    EXPECT_EQ(taps.indexes, (std::vector<unsigned>{1}));
}

// With no slides, two blank slots tagged -1 and 0 make content 640 wide. No slot has an image or a
// recogniser, so nothing loads. Unlike the one-slide case, the page control stays with zero pages,
// and taps and swipes report nothing.
TEST_F(InfiniteScrollViewTest, NoSlidesGiveTwoBlankSlotsWithoutTaps) {
    auto view = show(0);
    EXPECT_EQ(view->scrollView()->contentSize(), (Size{640, 201}));
    ASSERT_EQ(view->slotViews().size(), 2u);
    EXPECT_EQ(view->slotViews()[0]->tag(), -1);
    EXPECT_EQ(view->slotViews()[1]->tag(), 0);
    for (const auto& slot : view->slotViews()) {
        EXPECT_EQ(slot->image(), nullptr);
        EXPECT_TRUE(slot->gestureRecognizers().empty());
    }
    EXPECT_EQ(runloop::busyCount(), 0);  // nothing is loading
    EXPECT_EQ(view->pageControl()->superview(), view.get());
    EXPECT_EQ(view->pageControl()->numberOfPages(), 0);
    window->tap({160, 100});
    swipe(+1);
    advance(1);
    EXPECT_TRUE(taps.indexes.empty());
}

}  // namespace
