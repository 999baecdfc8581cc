// Touches: controls and their events, gesture recognisers and which of them wins.
#include "tests/platform/ui/UiTestSupport.h"

#include "platform/ui/controls/Button.h"
#include "platform/ui/GestureRecognizer.h"

#include <gtest/gtest.h>

#include <vector>

using namespace pf;

namespace {

// Exercises buttons and gesture recognisers through the fixture window's simulated taps, drags and
// touches and its test clock. root() lazily creates and places one 320 × 568 view per test, so
// subviews and recognisers share a single parent. Recognisers report through callbacks that tests
// count or collect by state, and timing tests advance the clock between touch events to cross
// press durations and the window used for lift-off speed. Target shows that a button drops an
// action once its target object is destroyed.
class TouchTest : public uitest::UiFixture {
protected:
    std::shared_ptr<View> root() {
        // Created and placed on first use, then reused for the rest of the test.
        if (!root_) root_ = place(std::make_shared<View>(Rect{0, 0, 320, 568}));
        return root_;
    }
    std::shared_ptr<View> root_;
};

// Deriving from Trackable is what lets the button notice the target's destruction; taps counts
// deliveries and sender records the button passed in.
struct Target : Trackable {
    int taps = 0;
    Control* sender = nullptr;
    void tapped(Button* b) {
        ++taps;
        sender = b;
    }
};

TEST_F(TouchTest, ButtonSendsTouchEventsForInsideAndOutside) {
    auto button = std::make_shared<Button>(Rect{10, 10, 100, 40});
    root()->addSubview(button);
    std::vector<unsigned> events;
    // Each closure captures its own event value, so the vector records the events in the order the
    // button sends them.
    for (unsigned e : {ControlEventTouchDown, ControlEventTouchUpInside, ControlEventTouchUpOutside,
                       ControlEventTouchDragExit, ControlEventTouchCancel}) {
        button->addAction(e, [&events, e](Control&) { events.push_back(e); });
    }
    // A tap inside gives down then up-inside, and the highlight is gone once the finger lifts.
    window->tap({50, 30});
    EXPECT_EQ(events, (std::vector<unsigned>{ControlEventTouchDown, ControlEventTouchUpInside}));
    EXPECT_FALSE(button->isHighlighted());

    // Dragged far away (past the tracking slop) and let go: up outside.
    events.clear();
    window->touchDown({50, 30});
    EXPECT_TRUE(button->isHighlighted());
    // (300, 500) is far outside the 100 × 40 frame at (10, 10), so the highlight goes off and a
    // drag-exit is sent.
    window->touchMove({300, 500});
    EXPECT_FALSE(button->isHighlighted());
    window->touchUp({300, 500});
    EXPECT_EQ(events, (std::vector<unsigned>{ControlEventTouchDown, ControlEventTouchDragExit,
                                             ControlEventTouchUpOutside}));

    // Disabled: nothing.
    events.clear();
    // A disabled button sends no events at all, not even the touch-down.
    button->setEnabled(false);
    window->tap({50, 30});
    EXPECT_TRUE(events.empty());
}

TEST_F(TouchTest, TargetsAreHeldWeakly) {
    auto button = std::make_shared<Button>(Rect{0, 0, 100, 40});
    root()->addSubview(button);
    auto target = std::make_unique<Target>();
    button->addTarget(target.get(), &Target::tapped, ControlEventTouchUpInside);
    window->tap({20, 20});
    EXPECT_EQ(target->taps, 1);
    EXPECT_EQ(target->sender, button.get());
    EXPECT_EQ(button->actionCount(ControlEventTouchUpInside), 1);
    // Destroying the target removes its action without any explicit removal call.
    target.reset();
    EXPECT_EQ(button->actionCount(ControlEventTouchUpInside), 0);
    window->tap({20, 20});  // no crash: the target is gone
}

TEST_F(TouchTest, TapRecognizerFiresOnViewsButNotOverButtons) {
    auto panel = std::make_shared<View>(Rect{0, 0, 320, 200});
    root()->addSubview(panel);
    auto button = std::make_shared<Button>(Rect{10, 10, 100, 40});
    panel->addSubview(button);
    int taps = 0, buttonTaps = 0;
    // The callback runs for several states; only the Ended one counts as a tap.
    panel->addGestureRecognizer(std::make_shared<TapGestureRecognizer>([&](GestureRecognizer& r) {
        if (r.state() == GestureState::Ended) ++taps;
    }));
    button->addAction(ControlEventTouchUpInside, [&](Control&) { ++buttonTaps; });

    window->tap({200, 150});
    EXPECT_EQ(taps, 1);
    // The tap lands on the button inside the panel: the button handles it and the panel's
    // recogniser does not fire.
    window->tap({50, 30});
    EXPECT_EQ(taps, 1);
    EXPECT_EQ(buttonTaps, 1);
    // A moving touch is no tap.
    window->drag({200, 150}, {200, 100});
    EXPECT_EQ(taps, 1);
}

TEST_F(TouchTest, RecognisedTapCancelsTheViewsTouchesUnlessTold) {
    // Records the touch phases this view itself receives.
    struct Probe : View {
        QStringList seen;
        void touchesBegan(const Touch&) override { seen << "began"; }
        void touchesEnded(const Touch&) override { seen << "ended"; }
        void touchesCancelled(const Touch&) override { seen << "cancelled"; }
    };
    auto probe = std::make_shared<Probe>();
    probe->setFrame({0, 0, 100, 100});
    root()->addSubview(probe);
    auto tap = std::make_shared<TapGestureRecognizer>();
    root()->addGestureRecognizer(tap);
    window->tap({50, 50});
    // By default a recognised tap on the root turns the probe's ending touch into a cancellation.
    EXPECT_EQ(probe->seen, (QStringList{"began", "cancelled"}));
    probe->seen.clear();
    tap->setCancelsTouchesInView(false);
    window->tap({50, 50});
    EXPECT_EQ(probe->seen, (QStringList{"began", "ended"}));
}

TEST_F(TouchTest, LongPressBeginsAfterItsDurationOnTheClock) {
    std::vector<GestureState> states;
    auto press = std::make_shared<LongPressGestureRecognizer>([&](GestureRecognizer& r) { states.push_back(r.state()); });
    root()->addGestureRecognizer(press);
    window->touchDown({100, 100});
    // Began comes from the clock alone with the finger still down: not by 0.4 s, but by 0.6 s.
    advance(0.4);
    EXPECT_TRUE(states.empty());
    advance(0.2);
    EXPECT_EQ(states, (std::vector<GestureState>{GestureState::Began}));
    window->touchUp({100, 100});
    EXPECT_EQ(states.back(), GestureState::Ended);

    // Let go too early: nothing.
    states.clear();
    window->touchDown({100, 100});
    advance(0.3);
    // Lifting at 0.3 s ends the press; even a further second on the clock brings no state.
    window->touchUp({100, 100});
    advance(1);
    EXPECT_TRUE(states.empty());
}

TEST_F(TouchTest, SwipeRecognisesOnlyItsDirections) {
    int swipes = 0;
    auto swipe = std::make_shared<SwipeGestureRecognizer>([&](GestureRecognizer&) { ++swipes; });
    // Directions are bit flags, so one recogniser accepts both left and up.
    swipe->setDirection(SwipeLeft | SwipeUp);
    root()->addGestureRecognizer(swipe);
    struct Case {
        Point from, to;
        int expected;
    };
    // Each 100-point move is long enough to count in an accepted direction, while the last row's
    // 15 points is too short even though it goes left.
    const Case cases[] = {
        {{200, 200}, {100, 200}, 1},  // left
        {{100, 200}, {200, 200}, 0},  // right
        {{200, 300}, {200, 200}, 1},  // up
        {{200, 200}, {200, 300}, 0},  // down
        {{200, 200}, {185, 200}, 0},  // too short
    };
    for (const Case& c : cases) {
        swipes = 0;
        window->drag(c.from, c.to);
        EXPECT_EQ(swipes, c.expected) << c.from.x << "," << c.from.y << " → " << c.to.x << "," << c.to.y;
    }
}

TEST_F(TouchTest, PanReportsTranslationAndSpeed) {
    std::vector<Point> translations;
    Point velocity;
    auto pan = std::make_shared<PanGestureRecognizer>([&](GestureRecognizer& r) {
        // The recogniser is built as a pan, so the cast inside its own callback holds.
        auto& p = static_cast<PanGestureRecognizer&>(r);
        translations.push_back(p.translationInView(root().get()));
        if (r.state() == GestureState::Ended) velocity = p.velocityInView(root().get());
    });
    root()->addGestureRecognizer(pan);
    // 80 points in four moves over 0.4 s: 20 points per 0.1 s at the last move.
    window->drag({100, 100}, {100, 180}, 4, 0.4);
    ASSERT_FALSE(translations.empty());
    EXPECT_EQ(translations.back(), (Point{0, 80}));
    EXPECT_NEAR(velocity.y, 200, 1e-6);  // 20 points per 0.1 s
}

// A finger (or the desktop's mouse) that stops and rests before it lifts has no speed left, however
// fast it moved before; one lifted at once keeps the speed of its last move.
TEST_F(TouchTest, APanLiftedAfterARestEndsWithNoSpeed) {
    struct Case {
        const char* name;
        double restSeconds;
        double expectedSpeed;
    };
    const Case cases[] = {
        {"lifted at once", 0, 200},
        {"lifted after a short rest", 0.1, 0},
        {"lifted after a long rest", 2, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // -1 stays if no Ended state ever arrives, which fails every case.
        Point velocity{-1, -1};
        auto pan = std::make_shared<PanGestureRecognizer>([&](GestureRecognizer& r) {
            if (r.state() == GestureState::Ended) velocity = static_cast<PanGestureRecognizer&>(r).velocityInView(root().get());
        });
        root()->addGestureRecognizer(pan);
        window->touchDown({100, 100});
        // Four 20-point moves 0.1 s apart end at 200 points per second.
        for (int i = 1; i <= 4; ++i) {
            advance(0.1);
            window->touchMove({100, 100 + 20.0 * i});
        }
        // A rest of 0 lifts at once; even 0.1 s of rest leaves no speed.
        advance(c.restSeconds);
        window->touchUp({100, 180});
        EXPECT_NEAR(velocity.y, c.expectedSpeed, 1e-6);
        // Removed so the next case's recogniser is the only one on the root.
        root()->removeGestureRecognizer(pan.get());
    }
}

TEST_F(TouchTest, DelegateCanStopARecognizerAndLetTwoRunTogether) {
    // allow answers whether the inner tap may begin; together answers whether two recognisers may
    // both recognise.
    struct Gate : GestureRecognizerDelegate {
        bool allow = true;
        bool together = false;
        bool gestureRecognizerShouldBegin(GestureRecognizer&) override { return allow; }
        bool gestureRecognizerShouldRecognizeSimultaneously(GestureRecognizer&, GestureRecognizer&) override {
            return together;
        }
    } gate;
    int inner = 0, outer = 0;
    auto child = std::make_shared<View>(Rect{0, 0, 200, 200});
    root()->addSubview(child);
    auto innerTap = std::make_shared<TapGestureRecognizer>([&](GestureRecognizer&) { ++inner; });
    innerTap->setDelegate(&gate);
    child->addGestureRecognizer(innerTap);
    root()->addGestureRecognizer(std::make_shared<TapGestureRecognizer>([&](GestureRecognizer&) { ++outer; }));

    // Both views' taps see the touch, and by default only the deeper child's recogniser fires.
    window->tap({50, 50});
    EXPECT_EQ(inner, 1);
    EXPECT_EQ(outer, 0);  // the deeper recogniser won
    // Allowing simultaneous recognition lets both fire on one tap.
    gate.together = true;
    window->tap({50, 50});
    EXPECT_EQ(inner, 2);
    EXPECT_EQ(outer, 1);
    // Blocking the inner recogniser leaves the outer one to fire alone.
    gate.allow = false;
    gate.together = false;
    window->tap({50, 50});
    EXPECT_EQ(inner, 2);
    EXPECT_EQ(outer, 2);
}

TEST_F(TouchTest, DoubleTapCountsQuickTapsAtOnePlace) {
    int doubles = 0;
    auto tap = std::make_shared<TapGestureRecognizer>([&](GestureRecognizer&) { ++doubles; });
    tap->setNumberOfTapsRequired(2);
    root()->addGestureRecognizer(tap);
    window->tap({100, 100});
    EXPECT_EQ(doubles, 0);
    advance(0.1);
    // Second tap 0.1 s later and 2–3 points away completes the double tap.
    window->tap({102, 101});
    EXPECT_EQ(doubles, 1);
    advance(1.0);
    // After a one-second gap this tap starts a new sequence instead of completing one.
    window->tap({100, 100});
    EXPECT_EQ(doubles, 1);
}

}  // namespace
