// The looping pager of blank pages: layout, and the slot that each swipe reports.
#include "CarouselFixture.h"

#include "src/widgets/ViewScrollView.h"

#include <gtest/gtest.h>

using namespace pf;

namespace {

// Records every slot the pager reports as a swipe settles, in order.
struct Pages : ViewScrollViewDelegate {
    std::vector<int> reported;
    void imageScrollViewDidEndScrollingAnimation(ViewScrollView&, int page) override { reported.push_back(page); }
};

class ViewScrollViewTest : public carouseltest::CarouselFixture {
protected:
    std::shared_ptr<ViewScrollView> pager(int pages) {
        auto view = place(std::make_shared<ViewScrollView>(Rect{0, 300, 320, 150}, pages));
        view->setDelegate(&delegate);
        return view;
    }
    // −1 drags from x 260 to 60 (to the next page) and +1 from 60 to 260, at y 380 inside the
    // pager's rows 300 to 450; advancing by the settle duration lets paging finish before
    // checking.
    void swipe(int direction) {
        const double from = direction < 0 ? 260 : 60;
        window->drag({from, 380}, {from + direction * 200, 380});
        advance(ScrollView::settleDuration);
    }
    Pages delegate;
};

// Two pages make four slots of 320 × 150 with a copy at each end, so content is 4 × 320 = 1280
// wide and page one starts at slot 1, offset 320. The dots sit centred near the bottom: x (320 −
// 40) / 2 = 140, y 150 − 20 − 5 = 125.
TEST_F(ViewScrollViewTest, BuildsWhitePagesWithCopiesAndShowsPageOne) {
    auto view = pager(2);
    ScrollView* s = view->scrollView();
    EXPECT_EQ(s->frame(), (Rect{0, 0, 320, 150}));
    EXPECT_EQ(s->contentSize(), (Size{1280, 150}));
    EXPECT_EQ(s->contentOffset(), (Point{320, 0}));
    EXPECT_EQ(s->backgroundColor(), Color::white());
    EXPECT_TRUE(s->isPagingEnabled());
    EXPECT_EQ(s->decelerationRate(), 0.7);
    ASSERT_EQ(view->slotViews().size(), 4u);
    for (int slot = 0; slot < 4; ++slot) {
        EXPECT_EQ(view->slotViews()[slot]->frame(), (Rect{320.0 * slot, 0, 320, 150}));
        EXPECT_EQ(view->slotViews()[slot]->backgroundColor(), Color::white());
    }
    PageControl* dots = view->pageControl();
    EXPECT_EQ(dots->superview(), view.get());
    EXPECT_EQ(dots->frame(), (Rect{140, 125, 40, 20}));
    EXPECT_EQ(dots->numberOfPages(), 2);
    EXPECT_EQ(dots->pageIndicatorTintColor(), Color::white());
    EXPECT_EQ(dots->currentPageIndicatorTintColor(), PageControl().currentPageIndicatorTintColor());
}

TEST_F(ViewScrollViewTest, EachSwipeReportsTheSlotItCameToRestOn) {
    struct Case {
        const char* name;
        std::vector<int> swipes;  // -1 left (next page), +1 right
        std::vector<int> reported;
        double offset;
        int dot;
    };
    // Reports are slots, not pages: left from slot 1 reports 2 at offset 640; left again reports
    // 3, the copy of page one, and the offset returns to 320. Right from slot 1 reports 0, the
    // copy of page two, and lands on 640.
    const Case cases[] = {
        {"onto page 2", {-1}, {2}, 640, 1},
        {"left from page 2: page 1 shows", {-1, -1}, {2, 3}, 320, 0},
        {"right from page 1: page 2 shows", {+1}, {0}, 640, 1},
        {"right twice", {+1, +1}, {0, 1}, 320, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        delegate.reported.clear();
        auto view = pager(2);
        for (int direction : c.swipes) swipe(direction);
        EXPECT_EQ(delegate.reported, c.reported);
        EXPECT_EQ(view->scrollView()->contentOffset(), (Point{c.offset, 0}));
        EXPECT_EQ(view->pageControl()->currentPage(), c.dot);
        // Each case's pager is removed so the next case's pager is the only one under the drags.
        view->removeFromSuperview();
    }
    EXPECT_EQ(logging::captured().mid(logging::captured().size() - 2),
              (QStringList{"imageArrays == 2", "page == 1"}));
}

// A single page gets content equal to its frame, no page control attached, and a swipe neither
// moves it nor reports to the delegate.
TEST_F(ViewScrollViewTest, OnePageHasNoDotsAndDoesNotScroll) {
    auto view = pager(1);
    EXPECT_EQ(view->scrollView()->contentSize(), (Size{320, 150}));
    EXPECT_EQ(view->scrollView()->contentOffset(), (Point{0, 0}));
    EXPECT_EQ(view->pageControl()->superview(), nullptr);
    swipe(-1);
    EXPECT_EQ(view->scrollView()->contentOffset(), (Point{0, 0}));
    EXPECT_TRUE(delegate.reported.empty());
}

}  // namespace
