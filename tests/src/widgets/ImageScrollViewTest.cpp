// The picture strip: three rotating views, paging by swipe, taps counted from 0, the unused
// auto-advance, and the empty strip.
#include "CarouselFixture.h"

#include "src/widgets/ImageScrollView.h"

#include <gtest/gtest.h>

#include <map>

using namespace pf;

namespace {

// Records each index the strip reports on a tap, in arrival order, so a test can compare the whole
// sequence at once.
struct Taps : ImageScrollViewDelegate {
    std::vector<unsigned> indexes;
    void imageScrollViewDidImageClickedAtIndex(ImageScrollView&, unsigned index) override { indexes.push_back(index); }
};

class ImageScrollViewTest : public carouseltest::CarouselFixture {
protected:
    // Places a 320 × 200 strip of count pictures opening on page, with the fixture's taps member
    // as its delegate; every test in this file measures pages in these 320-point steps.
    std::shared_ptr<ImageScrollView> strip(int count, unsigned page = 0) {
        auto view = place(std::make_shared<ImageScrollView>(Rect{0, 0, 320, 200}, pictures(count), page));
        view->setDelegate(&taps);
        return view;
    }
    // A leftward swipe (-1) drags from x 260 to 60 and a rightward one from 60 to 260, so both
    // 200-point drags stay inside the strip. Waiting settleDuration lets paging and the view
    // reload finish before anything is checked.
    void swipe(int direction) {
        const double from = direction < 0 ? 260 : 60;
        window->drag({from, 100}, {from + direction * 200, 100});
        advance(ScrollView::settleDuration);
    }
    // Each view's tap recogniser, held weakly: a reload replaces it and lets the old one go.
    using Recognizers = std::map<const ImageView*, std::weak_ptr<GestureRecognizer>>;
    // Snapshots the first tap recogniser of each of the three views; a view that has none, as in
    // the empty strip, is left out of the map.
    static Recognizers recognizers(const ImageScrollView& s) {
        Recognizers out;
        for (const ImageView* v : {s.firstView(), s.secondView(), s.thirdView()}) {
            if (!v->gestureRecognizers().empty()) out[v] = v->gestureRecognizers().front();
        }
        return out;
    }
    // Counts snapshot entries whose recogniser has expired. The tests read this as the number of
    // views reloaded since the snapshot, because a reload gives its view a new recogniser.
    static int reloadsSince(const Recognizers& before) {
        int n = 0;
        for (const auto& [view, recognizer] : before) n += recognizer.expired();
        return n;
    }
    Taps taps;
};

// With three pictures on page 0, the last role shows page 2 at x 640, current shows page 0 at x 0
// and next shows page 1 at x 320. Each view thus sits at 320 × its picture's page inside content 3
// × 320 = 960 wide.
TEST_F(ImageScrollViewTest, ShowsThePageWithItsNeighboursAround) {
    auto s = strip(3);
    EXPECT_EQ(s->scrollview()->frame(), (Rect{0, 0, 320, 200}));
    EXPECT_EQ(s->scrollview()->contentSize(), (Size{960, 200}));
    EXPECT_TRUE(s->scrollview()->isPagingEnabled());
    EXPECT_FALSE(s->scrollview()->showsHorizontalScrollIndicator());
    EXPECT_FALSE(s->scrollview()->showsVerticalScrollIndicator());
    EXPECT_EQ(s->lastView(), s->firstView());
    EXPECT_EQ(s->currentView(), s->secondView());
    EXPECT_EQ(s->nextView(), s->thirdView());
    // The picture checks in the loop need every load to have finished first.
    ASSERT_TRUE(picturesArrived());
    struct Role {
        const ImageView* view;
        int page;
    };
    for (const Role& r : {Role{s->lastView(), 2}, Role{s->currentView(), 0}, Role{s->nextView(), 1}}) {
        SCOPED_TRACE(r.page);
        EXPECT_EQ(r.view->frame(), (Rect{320.0 * r.page, 0, 320, 200}));
        EXPECT_EQ(r.view->tag(), r.page);
        EXPECT_EQ(pictureShown(*r.view), r.page);
        EXPECT_EQ(r.view->contentMode(), ContentMode::ScaleAspectFill);
        EXPECT_TRUE(r.view->clipsToBounds());
        EXPECT_TRUE(r.view->isUserInteractionEnabled());
        EXPECT_EQ(r.view->gestureRecognizers().size(), 1u);
    }
    PageControl* dots = s->pageControl();
    EXPECT_EQ(dots->superview(), s.get());
    // 140 + 40 / 2 = 160 centres the dots across the 320-point width, and 175 + 20 = 195 leaves
    // them 5 points above the 200-point bottom.
    EXPECT_EQ(dots->frame(), (Rect{140, 175, 40, 20}));
    EXPECT_EQ(dots->numberOfPages(), 3);
    // Comparing with a fresh PageControl shows the strip keeps the default indicator colours.
    EXPECT_EQ(dots->currentPageIndicatorTintColor(), PageControl().currentPageIndicatorTintColor());
    EXPECT_EQ(dots->pageIndicatorTintColor(), PageControl().pageIndicatorTintColor());
}

// With two pictures the last and next roles both hold page 1 at x 320. Each swipe is expected to
// reload exactly one view, and after moving forward, picture 0 is placed at x 0 again as the next.
TEST_F(ImageScrollViewTest, TwoPicturesPageOneViewReloadEachWayAndStopAtTheEnd) {
    auto s = strip(2);
    EXPECT_EQ(s->lastView()->frame().x, 320);
    EXPECT_EQ(s->nextView()->frame().x, 320);
    EXPECT_EQ(s->lastView()->tag(), 1);
    EXPECT_EQ(s->nextView()->tag(), 1);

    auto before = recognizers(*s);
    swipe(-1);
    EXPECT_EQ(reloadsSince(before), 1);
    EXPECT_EQ(s->currentPage(), 1u);
    EXPECT_EQ(s->pageControl()->currentPage(), 1);
    EXPECT_EQ(s->currentView()->frame().x, 320);
    EXPECT_EQ(s->nextView()->frame().x, 0);  // picture 0 again, ready as the next

    // Content is 2 × 320 = 640 wide, so offset 320 is already the final page and a further left
    // drag stays there.
    swipe(-1);  // the strip ends here
    EXPECT_EQ(s->scrollview()->contentOffset(), (Point{320, 0}));
    EXPECT_EQ(s->currentPage(), 1u);

    before = recognizers(*s);
    swipe(+1);
    EXPECT_EQ(reloadsSince(before), 1);
    EXPECT_EQ(s->currentPage(), 0u);
    EXPECT_EQ(s->pageControl()->currentPage(), 0);
    EXPECT_EQ(s->currentView()->frame().x, 0);
    ASSERT_TRUE(picturesArrived());
    EXPECT_EQ(pictureShown(*s->currentView()), 0);
}

// Four pictures with wrap-around neighbours: the roles on page 3 are last 2, current 3, next 0,
// and the roles on page 0 are last 3, current 0, next 1. Each case swipes a fresh strip from page
// 0.
TEST_F(ImageScrollViewTest, RolesFollowThePageBothWays) {
    struct Case {
        const char* name;
        std::vector<int> swipes;  // -1 left (next picture), +1 right
        unsigned last, current, next;
    };
    const Case cases[] = {
        {"start", {}, 3, 0, 1},
        {"forward", {-1}, 0, 1, 2},
        {"forward twice", {-1, -1}, 1, 2, 3},
        {"to the end", {-1, -1, -1}, 2, 3, 0},
        {"forward twice and back", {-1, -1, +1}, 0, 1, 2},
        {"to the end and back", {-1, -1, -1, +1}, 1, 2, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto s = strip(4);
        for (int direction : c.swipes) swipe(direction);
        EXPECT_EQ(s->lastPage(), c.last);
        EXPECT_EQ(s->currentPage(), c.current);
        EXPECT_EQ(s->nextPage(), c.next);
        EXPECT_EQ(s->lastView()->tag(), static_cast<int>(c.last));
        EXPECT_EQ(s->currentView()->frame().x, 320.0 * c.current);
        EXPECT_EQ(s->nextView()->frame().x, 320.0 * c.next);
        // The content offset stays at 320 × current, so the current view is always the one in the
        // visible frame.
        EXPECT_EQ(s->scrollview()->contentOffset().x, 320.0 * c.current);
        // Removing the strip leaves the next case's strip as the only one under the window's taps
        // and drags.
        s->removeFromSuperview();
    }
}

// A tap in the middle hits the current view: page 0 reports 0, and after one forward swipe page 1
// reports 1.
TEST_F(ImageScrollViewTest, TapReportsThePictureCountedFromZero) {
    auto s = strip(3);
    window->tap({160, 100});
    swipe(-1);
    window->tap({160, 100});
    EXPECT_EQ(taps.indexes, (std::vector<unsigned>{0, 1}));
}

TEST_F(ImageScrollViewTest, StartsOnTheGivenPageInView) {
    struct Case {
        unsigned page;
        unsigned shown;
    };
    // A start page of 9 with four pictures is out of range and is shown as the last page, 3; the
    // in-range page 2 is kept as given.
    for (const Case c : {Case{2, 2}, Case{9, 3}}) {
        SCOPED_TRACE(c.page);
        auto s = strip(4, c.page);
        EXPECT_EQ(s->currentPage(), c.shown);
        EXPECT_EQ(s->pageControl()->currentPage(), static_cast<int>(c.shown));
        EXPECT_EQ(s->scrollview()->contentOffset(), (Point{320.0 * c.shown, 0}));
        EXPECT_EQ(s->currentView()->frame().x, 320.0 * c.shown);
        window->tap({160, 100});
        // taps accumulates across cases, so only the newest entry belongs to this case.
        EXPECT_EQ(taps.indexes.back(), c.shown);
        s->removeFromSuperview();
    }
}

// autoStart is called twice. If the second call had added a second timer, each interval would move
// two pages, and the first step would land on page 2 instead of 1.
TEST_F(ImageScrollViewTest, AutoAdvanceStepsEverySevenSecondsUntilStopped) {
    auto s = strip(3);
    s->autoStart();
    s->autoStart();  // once is enough
    const struct {
        unsigned page;
        double offset;
    } steps[] = {{1, 320}, {2, 640}, {0, 0}};
    // Each interval moves one page: 1 at offset 320, 2 at 640, then wraps to page 0 at offset 0.
    for (const auto& step : steps) {
        advance(ImageScrollView::autoChangeInterval);
        EXPECT_EQ(s->currentPage(), step.page);
        EXPECT_EQ(s->scrollview()->contentOffset().x, step.offset);
    }
    // Not while the user drags.
    window->touchDown({200, 100});
    // A 50-point drag is in progress while a whole interval passes, and the page stays at 0.
    window->touchMove({150, 100});
    EXPECT_TRUE(s->isDragging());
    advance(ImageScrollView::autoChangeInterval);
    EXPECT_EQ(s->currentPage(), 0u);
    // Moving back to the start point before lifting leaves no velocity, so dragging ends at once
    // with no deceleration to wait for.
    window->touchMove({200, 100});
    window->touchUp({200, 100});
    EXPECT_FALSE(s->isDragging());  // back where it started: over without decelerating

    s->autoStop();
    // Three full intervals after autoStop bring no further step.
    advance(ImageScrollView::autoChangeInterval * 3);
    EXPECT_EQ(s->currentPage(), 0u);
}

// Built without pictures, the strip has zero-width content, no current view, and three views with
// no image and no recogniser. Paging calls and autoStart on it must return quietly and leave no
// timer pending.
TEST_F(ImageScrollViewTest, EmptyStripShowsNothingAndNeverAdvances) {
    auto s = place(std::make_shared<ImageScrollView>(Rect{0, 0, 320, 200}));
    EXPECT_EQ(s->totalPage(), 0u);
    EXPECT_EQ(s->scrollview()->contentSize(), (Size{0, 200}));
    EXPECT_EQ(s->currentView(), nullptr);
    for (const ImageView* v : {s->firstView(), s->secondView(), s->thirdView()}) {
        EXPECT_EQ(v->image(), nullptr);
        EXPECT_TRUE(v->gestureRecognizers().empty());
    }
    EXPECT_EQ(s->pageControl()->superview(), s.get());
    EXPECT_EQ(s->pageControl()->numberOfPages(), 0);
    s->showImageAtPage(0);
    s->showNextPage();
    s->showLastPage();
    s->autoStart();
    EXPECT_EQ(Clock::pendingCount(), 0);

    // A single picture is also given no auto-advance timer.
    auto one = strip(1);
    one->autoStart();
    EXPECT_EQ(Clock::pendingCount(), 0);
}

}  // namespace
