// The view tree: geometry, autoresizing, hierarchy, layout passes and animations.
#include "tests/platform/ui/UiTestSupport.h"

#include "platform/foundation/Clock.h"

#include <gtest/gtest.h>

#include <functional>
#include <utility>
#include <vector>

using namespace pf;

namespace {

// Checks the view tree's geometry, coordinate conversion, autoresizing, subview order and window
// moves, layout passes, animations and hit testing, mostly on views placed in the fixture window.
// Layout passes and zero-length animation completions run on the main queue, so tests call
// runloop::processEvents to let them happen, and timed animations complete only as the test clock
// advances. The autoresizing table builds fresh views for each case, while the layout-pass table
// reuses one tree and counts the passes each view gains.
class ViewTest : public uitest::UiFixture {};

TEST_F(ViewTest, FrameFollowsCentreTransformAndAnchor) {
    auto v = std::make_shared<View>(Rect{10, 20, 100, 50});
    // The centre is origin plus half the size: (10 + 50, 20 + 25); bounds keep the size at origin
    // zero.
    EXPECT_EQ(v->center(), (Point{60, 45}));
    EXPECT_EQ(v->bounds(), (Rect{0, 0, 100, 50}));

    // A translation moves the frame; setting the frame keeps the transform and the new frame.
    v->setTransform(AffineTransform::translation(0, -13));
    // The translation moves only the frame's y, 20 − 13 = 7; the centre does not change.
    EXPECT_EQ(v->frame(), (Rect{10, 7, 100, 50}));
    Rect f = v->frame();
    f.height -= 25;
    // The new frame is taken as seen under the transform, so it reads back unchanged and the
    // transform is kept.
    v->setFrame(f);
    EXPECT_EQ(v->frame(), (Rect{10, 7, 100, 25}));
    EXPECT_EQ(v->transform(), AffineTransform::translation(0, -13));

    // A scale about the centre.
    v->setTransform(AffineTransform::scale(2, 2));
    // Replacing the transform drops the −13 translation, so the 100 × 25 bounds double about the
    // centre: x 60 − 100 = −40, y 32.5 − 25 = 7.5.
    EXPECT_EQ(v->frame(), (Rect{-40, 7.5, 200, 50}));  // centre (60, 32.5)

    // Moving the anchor point moves the frame around the same centre.
    auto a = std::make_shared<View>(Rect{0, 0, 100, 100});
    a->layer().anchorPoint = {0, 0};
    // The centre stays at (50, 50) and the anchor now pins the top-left corner there, so the
    // frame's origin moves to (50, 50).
    EXPECT_EQ(a->frame(), (Rect{50, 50, 100, 100}));
}

TEST_F(ViewTest, ConvertsPointsThroughTheTree) {
    auto outer = place(std::make_shared<View>(Rect{10, 10, 200, 200}));
    auto inner = std::make_shared<View>(Rect{20, 30, 50, 50});
    outer->addSubview(inner);
    // Each level adds its frame origin: 1 + 20 + 10 = 31 and 2 + 30 + 10 = 42.
    EXPECT_EQ(inner->convertPoint({1, 2}, nullptr), (Point{31, 42}));
    EXPECT_EQ(inner->convertPoint({1, 2}, outer.get()), (Point{21, 32}));
    EXPECT_EQ(outer->convertPointFrom({31, 42}, nullptr), (Point{21, 32}));
    EXPECT_EQ(inner->convertPointFrom({31, 42}, nullptr), (Point{1, 2}));
    // A scrolled superview (bounds origin) shifts its subviews.
    Rect b = outer->bounds();
    b.y = 30;
    outer->setBounds(b);
    // Outer's bounds origin y of 30 shifts subviews up by 30: inner's window y is 10 + 30 − 30 =
    // 10, x 10 + 20 = 30.
    EXPECT_EQ(inner->convertPoint({0, 0}, nullptr), (Point{30, 10}));
    // In outer's own coordinates the rect sits at inner's frame origin, whatever outer's bounds
    // origin is.
    EXPECT_EQ(inner->convertRect({0, 0, 10, 10}, outer.get()), (Rect{20, 30, 10, 10}));
}

struct ResizeCase {
    unsigned mask;
    Rect expected;
};

TEST_F(ViewTest, AutoresizesSubviewsByTheirMasks) {
    // A 100 × 100 superview grows to 200 × 150; the child sits at (10, 10, 30, 40).
    const ResizeCase cases[] = {
        {AutoresizingNone, {10, 10, 30, 40}},
        {AutoresizingFlexibleWidth, {10, 10, 130, 40}},
        {AutoresizingFlexibleHeight, {10, 10, 30, 90}},
        {AutoresizingFlexibleLeftMargin, {110, 10, 30, 40}},
        {AutoresizingFlexibleTopMargin, {10, 60, 30, 40}},
        {AutoresizingFlexibleLeftMargin | AutoresizingFlexibleRightMargin, {10 + 100 * 10 / 70.0, 10, 30, 40}},
        {AutoresizingFlexibleWidth | AutoresizingFlexibleHeight, {10, 10, 130, 90}},
    };
    // The parent gains 100 wide and 50 tall: flexible width adds all 100 to 30, flexible height
    // all 50 to 40, and with both margins flexible the 100 splits by their share of the 70 free
    // points (left 10, right 60), so x becomes 10 + 100 × 10 / 70.
    for (const ResizeCase& c : cases) {
        auto parent = std::make_shared<View>(Rect{0, 0, 100, 100});
        auto child = std::make_shared<View>(Rect{10, 10, 30, 40});
        child->setAutoresizingMask(c.mask);
        parent->addSubview(child);
        parent->setFrame({0, 0, 200, 150});
        EXPECT_EQ(child->frame(), c.expected) << "mask " << c.mask;
    }
}

TEST_F(ViewTest, KeepsItsSubviewsInOrderAndTellsOfWindowMoves) {
    struct Probe : View {
        int moves = 0;
        Window* lastWindow = nullptr;
        void didMoveToWindow() override {
            ++moves;
            lastWindow = window();
        }
    };
    auto parent = std::make_shared<View>();
    auto a = std::make_shared<Probe>();
    auto b = std::make_shared<View>();
    auto c = std::make_shared<View>();
    parent->addSubview(a);
    parent->addSubview(b);
    // Index 0 puts c before a and b.
    parent->insertSubview(c, 0);
    ASSERT_EQ(parent->subviews().size(), 3u);
    EXPECT_EQ(parent->subviews()[0], c);
    parent->bringSubviewToFront(c.get());
    EXPECT_EQ(parent->subviews().back(), c);
    parent->sendSubviewToBack(b.get());
    EXPECT_EQ(parent->subviews().front(), b);
    // b is already a subview, so this moves it and keeps three subviews.
    parent->insertSubviewAbove(b, a.get());  // a move within the same superview
    EXPECT_EQ(parent->indexOfSubview(b.get()), parent->indexOfSubview(a.get()) + 1);

    EXPECT_EQ(a->moves, 0);
    // didMoveToWindow runs on each window change: once on placing, once more on removal with a
    // null window.
    place(parent);
    EXPECT_EQ(a->moves, 1);
    EXPECT_EQ(a->lastWindow, window.get());
    parent->removeFromSuperview();
    EXPECT_EQ(a->moves, 2);
    EXPECT_EQ(a->lastWindow, nullptr);

    b->setTag(7);
    EXPECT_EQ(parent->viewWithTag(7), b.get());
    EXPECT_EQ(parent->viewWithTag(8), nullptr);

    // A superview that goes away leaves no dangling back-pointer.
    parent.reset();
    // a is still held by the test, and parent's destruction clears its back-pointer.
    EXPECT_EQ(a->superview(), nullptr);
}

TEST_F(ViewTest, LaysOutOnTheMainQueueOnceAPassIsNeeded) {
    struct Counting : View {
        int passes = 0;
        void layoutSubviews() override { ++passes; }
    };
    auto v = place(std::make_shared<Counting>());
    const int before = v->passes;
    // Two requests before a turn of the main queue give only one pass.
    v->setNeedsLayout();
    v->setNeedsLayout();
    EXPECT_EQ(v->passes, before);
    runloop::processEvents();
    EXPECT_EQ(v->passes, before + 1);
    // A size change asks for a pass; a move does not.
    v->setCenter({100, 100});
    runloop::processEvents();
    EXPECT_EQ(v->passes, before + 1);
    v->setFrame({0, 0, 50, 50});
    runloop::processEvents();
    EXPECT_EQ(v->passes, before + 2);
}

// A pass leaves out the subtrees where nothing asked for layout, and still reaches every view that
// asked: deep in the tree, during the pass itself, or in a subtree that asked before it was added.
TEST_F(ViewTest, APassReachesEveryViewThatAskedAndNoOther) {
    struct Counting : View {
        int passes = 0;
        std::function<void()> during;
        void layoutSubviews() override {
            ++passes;
            // Clearing the hook before calling it means it runs once, even if the view is laid out
            // again.
            if (during) std::exchange(during, nullptr)();
        }
    };
    auto root = place(std::make_shared<Counting>());
    auto left = std::make_shared<Counting>(), right = std::make_shared<Counting>();
    auto deep = std::make_shared<Counting>(), aside = std::make_shared<Counting>();
    root->addSubview(left);
    root->addSubview(right);
    left->addSubview(deep);
    right->addSubview(aside);
    // An initial pass clears every pending request, so each case counts only what it gains.
    runloop::processEvents();
    const std::vector<Counting*> all{root.get(), left.get(), right.get(), deep.get(), aside.get()};
    auto passes = [&] {
        std::vector<int> out;
        for (Counting* v : all) out.push_back(v->passes);
        return out;
    };
    auto added = std::make_shared<Counting>();
    auto addedChild = std::make_shared<Counting>();
    const struct {
        const char* name;
        std::function<void()> ask;
        std::vector<int> laidOut;  // passes each of root, left, right, deep, aside gained
        std::function<void()> check;
    } cases[] = {
        {"a deep view asks", [&] { deep->setNeedsLayout(); }, {0, 0, 0, 1, 0}, nullptr},
        {"two views in different branches ask", [&] { deep->setNeedsLayout(); aside->setNeedsLayout(); }, {0, 0, 0, 1, 1}, nullptr},
        {"a view laid out earlier in the pass asks again",
         [&] {
             aside->setNeedsLayout();
             aside->during = [&] { deep->setNeedsLayout(); };
         },
         {0, 0, 0, 1, 1}, nullptr},
        {"a view asks for a view above it during the pass",
         [&] {
             deep->setNeedsLayout();
             // A request for the root made during the pass lays out the root once more, but not
             // left or right, which did not ask.
             deep->during = [&] { root->setNeedsLayout(); };
         },
         {1, 0, 0, 1, 0}, nullptr},
        {"a subtree that asked before it was added",
         [&] {
             // Neither new view has been laid out yet; once added under aside, each gets one pass
             // while the original five get none.
             added->addSubview(addedChild);
             aside->addSubview(added);
         },
         {0, 0, 0, 0, 0},
         [&] {
             EXPECT_EQ(added->passes, 1);
             EXPECT_EQ(addedChild->passes, 1);
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::vector<int> before = passes();
        c.ask();
        runloop::processEvents();
        runloop::processEvents();  // a pass that asked again is laid out by the next one
        std::vector<int> gained = passes();
        for (size_t i = 0; i < gained.size(); ++i) gained[i] -= before[i];
        EXPECT_EQ(gained, c.laidOut);
        if (c.check) c.check();
        // After each case no view is left waiting for a pass.
        for (Counting* v : all) EXPECT_FALSE(v->needsLayout());
    }
    // Nothing asked: a pass lays out nothing.
    const std::vector<int> before = passes();
    // Laying out directly with nothing pending leaves every count unchanged.
    root->window()->layoutIfNeeded();
    EXPECT_EQ(passes(), before);
}

TEST_F(ViewTest, AnimationsSetFinalValuesAtOnceAndCompleteOnTheClock) {
    auto v = std::make_shared<View>(Rect{0, 0, 10, 10});
    bool done = false;
    // The block's changes take effect at once, and the completion receives whether the animation
    // finished.
    View::animate(0.8, [&] { v->setCenter({5, 100}); }, [&](bool finished) { done = finished; });
    EXPECT_EQ(v->center(), (Point{5, 100}));
    EXPECT_EQ(View::lastAnimationDuration(), 0.8);
    EXPECT_EQ(View::animationsInFlight(), 1);
    // Just under the 0.8 s duration the completion has not run; 0.01 s past it, it has.
    advance(0.79);
    EXPECT_FALSE(done);
    advance(0.02);
    EXPECT_TRUE(done);
    EXPECT_EQ(View::animationsInFlight(), 0);

    // No duration: the completion runs on the next main-queue turn.
    bool quick = false;
    // Even with no duration the completion waits for the main queue rather than running inside the
    // call.
    View::animate(0, [] {}, [&](bool) { quick = true; });
    EXPECT_FALSE(quick);
    runloop::processEvents();
    EXPECT_TRUE(quick);
}

TEST_F(ViewTest, HitTestingSkipsHiddenTransparentAndInertViews) {
    auto root = place(std::make_shared<View>(Rect{0, 0, 320, 568}));
    auto child = std::make_shared<View>(Rect{10, 10, 100, 100});
    root->addSubview(child);
    EXPECT_EQ(window->viewAtPoint({50, 50}), child.get());
    child->setHidden(true);
    // Hidden, fully transparent and non-interactive each let the hit fall through to the root.
    EXPECT_EQ(window->viewAtPoint({50, 50}), root.get());
    child->setHidden(false);
    child->setAlpha(0);
    EXPECT_EQ(window->viewAtPoint({50, 50}), root.get());
    child->setAlpha(1);
    child->setUserInteractionEnabled(false);
    EXPECT_EQ(window->viewAtPoint({50, 50}), root.get());
    child->setUserInteractionEnabled(true);
    // A subview reaching outside its superview is not hit there.
    auto outside = std::make_shared<View>(Rect{90, 90, 50, 50});
    child->addSubview(outside);
    // outside spans 100 to 150 in the window while child spans 10 to 110: (105, 105) is in both,
    // (130, 130) only in outside, so the root is hit.
    EXPECT_EQ(window->viewAtPoint({105, 105}), outside.get());
    EXPECT_EQ(window->viewAtPoint({130, 130}), root.get());
}

}  // namespace
