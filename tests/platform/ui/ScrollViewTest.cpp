// Scroll views: dragging, paging, the delegate's calls, nesting, and the load-more footer and
// infinite-scrolling trigger that follow them.
#include "tests/platform/ui/UiTestSupport.h"

#include "platform/ui/lists/InfiniteScrollingTrigger.h"
#include "platform/ui/lists/LoadMoreFooter.h"
#include "platform/ui/ScrollView.h"

#include <gtest/gtest.h>

using namespace pf;

namespace {

// Drives scroll views with the fixture window's simulated drags, touches and pinches and its test
// clock, then checks offsets, zoom scales and delegate calls. Recorder keeps each delegate
// callback as a string in call order, so a test can compare the whole sequence at once. The
// fixture's pager builds a placed paging scroll view whose pages each match its 320-point width
// and wires it to that recorder. The footer and trigger tests attach a helper to a scroll view and
// count its callback, running the main queue where the footer queues its callback instead of
// calling it at once.
struct Recorder : ScrollViewDelegate {
    QStringList calls;
    void scrollViewWillBeginDragging(ScrollView&) override { calls << "willBeginDragging"; }
    void scrollViewDidEndDragging(ScrollView&, bool decelerate) override {
        // Tests match on these two strings: a release that keeps moving (a page snap or a bounce)
        // ends with decelerate set, and one that stops where it is does not.
        calls << (decelerate ? "didEndDragging(decelerate)" : "didEndDragging");
    }
    void scrollViewWillBeginDecelerating(ScrollView&) override { calls << "willBeginDecelerating"; }
    void scrollViewDidEndDecelerating(ScrollView&) override { calls << "didEndDecelerating"; }
    void scrollViewDidEndScrollingAnimation(ScrollView&) override { calls << "didEndScrollingAnimation"; }
};

class ScrollViewTest : public uitest::UiFixture {
protected:
    // Content is exactly pages widths of 320 wide, so page n sits at offset x = 320 × n; three
    // pages give 0, 320 and 640.
    std::shared_ptr<ScrollView> pager(int pages) {
        auto s = place(std::make_shared<ScrollView>(Rect{0, 0, 320, 200}));
        s->setPagingEnabled(true);
        s->setContentSize({320.0 * pages, 200});
        // The delegate is a raw pointer to the fixture's own recorder, which outlives every scroll
        // view a test builds.
        s->setDelegate(&recorder);
        return s;
    }
    Recorder recorder;
};

TEST_F(ScrollViewTest, PagingSwipeLandsOnTheNextPageAfterDecelerating) {
    auto s = pager(3);
    // 200 is more than half of the 320-point page (160), so the release moves one page on rather
    // than snapping back.
    window->drag({300, 100}, {100, 100});  // 200 points left: more than half a page
    // The offset already holds the target page while deceleration is still reported; only the end
    // of deceleration waits for the clock.
    EXPECT_EQ(s->contentOffset(), (Point{320, 0}));
    EXPECT_TRUE(s->isDecelerating());
    EXPECT_EQ(recorder.calls, (QStringList{"willBeginDragging", "didEndDragging(decelerate)", "willBeginDecelerating"}));
    // Advancing the test clock by settleDuration is what finishes the snap and sends the last
    // delegate call.
    advance(ScrollView::settleDuration);
    EXPECT_FALSE(s->isDecelerating());
    EXPECT_EQ(recorder.calls.back(), "didEndDecelerating");
}

TEST_F(ScrollViewTest, PagingSnapsBackAfterAShortDragAndStopsAtTheEnds) {
    auto s = pager(2);
    // 80 points is under the 160-point half page, so the view returns to page 0.
    window->drag({300, 100}, {220, 100});  // 80 points: less than half a page
    advance(1);
    EXPECT_EQ(s->contentOffset(), (Point{0, 0}));
    // A 290-point drag crosses the half page; with two pages 640 wide the furthest offset is 640 −
    // 320 = 320.
    window->drag({300, 100}, {10, 100});
    advance(1);
    EXPECT_EQ(s->contentOffset(), (Point{320, 0}));
    // Already on the last page, so the largest offset, content width minus bounds width, holds the
    // view at 320.
    window->drag({300, 100}, {10, 100});  // past the last page: stays
    advance(1);
    EXPECT_EQ(s->contentOffset(), (Point{320, 0}));
    window->drag({10, 100}, {300, 100});
    advance(1);
    EXPECT_EQ(s->contentOffset(), (Point{0, 0}));
}

TEST_F(ScrollViewTest, DraggingFollowsTheFingerAndBouncesBack) {
    // Not paged: 1000 tall content in 400 tall bounds gives a scroll range of y 0 to 600.
    auto s = place(std::make_shared<ScrollView>(Rect{0, 0, 320, 400}));
    s->setContentSize({320, 1000});
    s->setDelegate(&recorder);
    window->touchDown({100, 300});
    window->touchMove({100, 250});
    window->touchMove({100, 200});
    // Two 50-point moves upward move the content by the same 100 points, one to one, while inside
    // the range.
    EXPECT_EQ(s->contentOffset(), (Point{0, 100}));
    EXPECT_TRUE(s->isDragging());
    window->touchUp({100, 200});
    // The finger stops inside the content, so there is nothing to bounce back from and no
    // deceleration follows.
    EXPECT_EQ(recorder.calls.back(), "didEndDragging");  // at rest inside the content
    // Pulled past the top it rubber-bands, then settles at the edge.
    window->touchDown({100, 100});
    // A 300-point pull past the top moves the content less than the finger, which the two bounds
    // below check.
    window->touchMove({100, 400});
    EXPECT_LT(s->contentOffset().y, 0);
    EXPECT_GT(s->contentOffset().y, -300);
    window->touchUp({100, 400});
    // The offset is back at the edge as soon as the finger lifts, yet the deceleration only ends
    // once the clock moves on.
    EXPECT_EQ(s->contentOffset(), (Point{0, 0}));
    advance(1);
    EXPECT_EQ(recorder.calls.back(), "didEndDecelerating");
}

TEST_F(ScrollViewTest, ScrollsRectangleIntoViewAndAnimatesOnTheClock) {
    auto s = place(std::make_shared<ScrollView>(Rect{0, 0, 320, 200}));
    s->setContentSize({320 * 5, 200});
    s->setDelegate(&recorder);
    // Content is 1600 wide, so offsets run from 0 to 1280; this rect is a whole page and lands
    // exactly at 640.
    s->scrollRectToVisible({640, 0, 320, 200}, false);
    EXPECT_EQ(s->contentOffset(), (Point{640, 0}));
    // The rect lies left of the visible area, so the view scrolls just enough to put its left
    // edge, x 100, at the left.
    s->scrollRectToVisible({100, 0, 50, 50}, false);
    EXPECT_EQ(s->contentOffset(), (Point{100, 0}));
    // 5000 is past the largest offset, 1600 − 320 = 1280, so the target is clamped there.
    s->scrollRectToVisible({5000, 0, 320, 200}, true);  // clamped to the content's end
    EXPECT_EQ(s->contentOffset(), (Point{1280, 0}));
    // The animated call already holds its final offset, but neither kind of call has told the
    // delegate anything yet.
    EXPECT_TRUE(recorder.calls.isEmpty());
    advance(ScrollView::settleDuration);
    EXPECT_EQ(recorder.calls, (QStringList{"didEndScrollingAnimation"}));
}

TEST_F(ScrollViewTest, NestedScrollViewsShareDragsByDirection) {
    // The outer view can only scroll vertically (content 320 × 2000) and the inner one only
    // horizontally (960 × 200 in 320 × 200).
    auto outer = place(std::make_shared<ScrollView>(Rect{0, 0, 320, 500}));
    outer->setContentSize({320, 2000});
    auto inner = std::make_shared<ScrollView>(Rect{0, 0, 320, 200});
    inner->setContentSize({960, 200});
    outer->addSubview(inner);
    // A 150-point leftward drag inside the inner view moves only the inner view, which has
    // horizontal range.
    window->drag({200, 100}, {50, 100});
    EXPECT_EQ(inner->contentOffset().x, 150);
    EXPECT_EQ(outer->contentOffset().y, 0);
    // The drag starts inside the inner view, but its content is as tall as its bounds, so the 100
    // vertical points go to the outer view.
    window->drag({200, 150}, {200, 50});
    EXPECT_EQ(inner->contentOffset().x, 150);
    EXPECT_EQ(outer->contentOffset().y, 100);
}

TEST_F(ScrollViewTest, LoadMoreFooterStartsWhenAskedOrAtTheEndAndHidesAway) {
    auto s = place(std::make_shared<ScrollView>(Rect{0, 0, 320, 400}));
    s->setContentSize({320, 1000});
    int loads = 0;
    // Attaching puts the footer right below the 1000-point content and adds its height as a bottom
    // inset so it can be scrolled into view.
    auto footer = LoadMoreFooter::attach(s.get(), [&] { ++loads; });
    EXPECT_EQ(footer->frame(), (Rect{0, 1000, 320, LoadMoreFooter::height}));
    EXPECT_EQ(s->contentInset().bottom, LoadMoreFooter::height);

    footer->setRefreshingText(QStringLiteral("正在帮你加载中..."));
    // The text changes at once, while the load callback waits for the next main-queue turn.
    footer->beginRefreshing();
    EXPECT_EQ(footer->currentText(), QStringLiteral("正在帮你加载中..."));
    EXPECT_EQ(loads, 0);  // on the next main-queue turn
    runloop::processEvents();
    EXPECT_EQ(loads, 1);
    footer->endRefreshing();

    // Scrolling to the end starts it again; a drag in the middle does not.
    window->drag({100, 300}, {100, 200});
    runloop::processEvents();
    EXPECT_EQ(loads, 1);
    // Two 380-point drags pass the end of the range, which starts the footer's load on the next
    // main-queue turn.
    window->drag({100, 390}, {100, 10}, 4);
    window->drag({100, 390}, {100, 10}, 4);
    runloop::processEvents();
    EXPECT_EQ(loads, 2);
    EXPECT_TRUE(footer->isRefreshing());

    // The content grows: the footer follows. Hidden, it takes no room and never starts.
    footer->endRefreshing();
    // Changing the content size moves the footer to the new bottom edge.
    s->setContentSize({320, 1500});
    EXPECT_EQ(footer->frame().y, 1500);
    // Hiding the footer takes its inset away, and three drags to the end then start nothing.
    footer->setHidden(true);
    EXPECT_EQ(s->contentInset().bottom, 0);
    window->drag({100, 390}, {100, 10}, 4);
    window->drag({100, 390}, {100, 10}, 4);
    window->drag({100, 390}, {100, 10}, 4);
    runloop::processEvents();
    EXPECT_EQ(loads, 2);
}

TEST_F(ScrollViewTest, LoadMoreFooterBegunOffScreenStartsOnceShown) {
    // The scroll view is not placed in the window yet, so the load asked for here waits until it
    // is.
    auto s = std::make_shared<ScrollView>(Rect{0, 0, 320, 400});
    int loads = 0;
    auto footer = LoadMoreFooter::attach(s.get(), [&] { ++loads; });
    footer->beginRefreshing();
    runloop::processEvents();
    EXPECT_EQ(loads, 0);
    place(s);
    runloop::processEvents();
    EXPECT_EQ(loads, 1);
}

TEST_F(ScrollViewTest, InfiniteScrollingFiresAtTheEndUntilSwitchedOff) {
    auto s = place(std::make_shared<ScrollView>(Rect{0, 0, 320, 400}));
    // Content 800 tall in 400 tall bounds: two 380-point drags reach the end of the 400-point
    // range.
    s->setContentSize({320, 800});
    int fired = 0;
    auto trigger = InfiniteScrollingTrigger::attach(s.get(), [&] { ++fired; });
    window->drag({100, 390}, {100, 10}, 4);
    window->drag({100, 390}, {100, 10}, 4);
    EXPECT_EQ(fired, 1);
    // The trigger stays animating after firing, and while it does, reaching the end again does not
    // fire.
    EXPECT_TRUE(trigger->isAnimating());
    window->drag({100, 390}, {100, 300}, 4);
    EXPECT_EQ(fired, 1);  // still loading
    trigger->stopAnimating();
    trigger->setShowsInfiniteScrolling(false);
    // Once stopped and switched off, a drag that reaches the end fires nothing.
    window->drag({100, 390}, {100, 10}, 4);
    EXPECT_EQ(fired, 1);
}

struct Zoomer : ScrollViewDelegate {
    std::shared_ptr<View> content;
    // Returning a view here is what makes a pinch zoom this scroll view; the nested-pinch test
    // shows a scroll view without one stays at scale 1.
    View* viewForZoomingInScrollView(ScrollView&) override { return content.get(); }
};

TEST_F(ScrollViewTest, APinchZoomsAboutThePointBetweenTheFingersWithinTheZoomRange) {
    struct Case {
        const char* name;
        // Pinch centre in window points; scale is the fingers' spread ratio, zoom the expected
        // clamped scale and offset the expected content offset.
        Point centre;
        double scale;
        double zoom;
        Point offset;
    };
    const Case cases[] = {
        {"twice as large", {100, 100}, 2.0, 2.0, {100, 100}},
        {"past the largest zoom", {160, 240}, 4.0, 2.5, {240, 360}},
        {"smaller than the smallest zoom", {50, 50}, 0.5, 1.0, {0, 0}},
    };
    // The point under the fingers stays put: with zoom 2 about (100, 100) it moves to (200, 200),
    // so the offset is 100; 4.0 clamps to 2.5 and (160, 240) becomes (400, 600), offset (240,
    // 360); 0.5 clamps to 1, offset 0.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Zoomer zoomer;
        zoomer.content = std::make_shared<View>(Rect{0, 0, 320, 480});
        auto s = place(std::make_shared<ScrollView>(Rect{0, 0, 320, 480}));
        s->addSubview(zoomer.content);
        s->setContentSize({320, 480});
        s->setDelegate(&zoomer);
        // Only the maximum is set; the third case shows the minimum scale stays at 1.
        s->setMaximumZoomScale(2.5);
        window->pinch(c.centre, c.scale);
        EXPECT_DOUBLE_EQ(s->zoomScale(), c.zoom);
        EXPECT_EQ(s->contentSize(), (Size{320 * c.zoom, 480 * c.zoom}));
        EXPECT_EQ(s->contentOffset(), c.offset);
        EXPECT_FALSE(s->isZooming());
        // Removing this case's scroll view keeps the next pinch from landing on it.
        s->removeFromSuperview();
    }
}

TEST_F(ScrollViewTest, WithoutAZoomRangeAPinchGoesToTheScrollViewAroundIt) {
    Zoomer zoomer;
    zoomer.content = std::make_shared<View>(Rect{0, 0, 320, 480});
    auto outer = place(std::make_shared<ScrollView>(Rect{0, 0, 320, 480}));
    outer->addSubview(zoomer.content);
    outer->setContentSize({320, 480});
    outer->setDelegate(&zoomer);
    outer->setMaximumZoomScale(3);
    // The inner scroll view has no delegate giving a zooming view, so the pinch passes to the
    // outer one.
    auto inner = std::make_shared<ScrollView>(Rect{0, 0, 320, 200});  // no zooming view
    zoomer.content->addSubview(inner);
    window->pinch({160, 100}, 2.0);
    EXPECT_DOUBLE_EQ(inner->zoomScale(), 1.0);
    EXPECT_DOUBLE_EQ(outer->zoomScale(), 2.0);
}

TEST_F(ScrollViewTest, ZoomingToARectangleFillsTheBoundsWithItCentred) {
    Zoomer zoomer;
    zoomer.content = std::make_shared<View>(Rect{0, 0, 320, 480});
    auto s = place(std::make_shared<ScrollView>(Rect{0, 0, 320, 480}));
    s->addSubview(zoomer.content);
    s->setContentSize({320, 480});
    s->setDelegate(&zoomer);
    s->setMaximumZoomScale(2.5);
    // The rect is 128 × 192, and 320 / 128 = 480 / 192 = 2.5; scaled, its origin (100, 100)
    // becomes (250, 250), the offset that fills the bounds with it.
    s->zoomToRect({100, 100, 128, 192}, true);
    EXPECT_DOUBLE_EQ(s->zoomScale(), 2.5);
    EXPECT_EQ(s->contentOffset(), (Point{250, 250}));
    // The final scale and offset are checked right after an animated call, so both are set at
    // once.
    s->zoomToRect({0, 0, 320, 480}, true);  // back to the whole picture
    EXPECT_DOUBLE_EQ(s->zoomScale(), 1.0);
    EXPECT_EQ(s->contentOffset(), (Point{0, 0}));
}

}  // namespace
