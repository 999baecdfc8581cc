/*
 * Checks the test clock: scheduled work runs only when advance() moves time, in due order with
 * ties kept in scheduling order, and a repeating timer stops once its holder is destroyed. Work
 * scheduled while firing, posted main work and background hand-backs are also delivered.
 */
#include "platform/foundation/Clock.h"
#include "platform/foundation/RunLoop.h"
#include "tests/support/Fixture.h"

#include <vector>

using pf::Clock;

class ClockTest : public lqtest::Fixture {};

TEST_F(ClockTest, FiresInTimeOrderOnlyWhenAdvanced) {
    std::vector<int> fired;
    pf::after(2.0, [&] { fired.push_back(2); });
    pf::after(1.0, [&] { fired.push_back(1); });
    pf::after(1.0, [&] { fired.push_back(11); });
    // 0.999 leaves both timers due at 1.0 pending; the next 0.001 reaches 1.0 exactly and fires
    // them in the order they were scheduled.
    advance(0.999);
    EXPECT_TRUE(fired.empty());
    advance(0.001);
    EXPECT_EQ(fired, (std::vector<int>{1, 11}));
    advance(5);
    EXPECT_EQ(fired, (std::vector<int>{1, 11, 2}));
    // The advances add up to 0.999 + 0.001 + 5 = 6.0.
    EXPECT_DOUBLE_EQ(Clock::now(), 6.0);
    EXPECT_EQ(Clock::pendingCount(), 0);
}

TEST_F(ClockTest, RepeatingTimerAndCancellation) {
    int ticks = 0;
    {
        pf::Timer t;
        t.start(0.1, [&] { ++ticks; }, 0.1);
        // 0.55 seconds covers firings at 0.1, 0.2, 0.3, 0.4 and 0.5: five ticks.
        advance(0.55);
        EXPECT_EQ(ticks, 5);
    }  // the holder lets it go
    advance(1);
    EXPECT_EQ(ticks, 5);
}

TEST_F(ClockTest, TimerScheduledWhileFiringRunsInTheSameAdvance) {
    std::vector<double> at;
    pf::after(1, [&] {
        at.push_back(Clock::now());
        // Due at 2.0, inside the advance of 3 that is already running.
        pf::after(1, [&] { at.push_back(Clock::now()); });
    });
    advance(3);
    EXPECT_EQ(at, (std::vector<double>{1.0, 2.0}));
}

TEST_F(ClockTest, PostedMainWorkRunsWhenTimeAdvances) {
    bool ran = false;
    pf::runloop::postMain([&] { ran = true; });
    // A zero advance still drains posted main work.
    advance(0);
    EXPECT_TRUE(ran);
}

TEST_F(ClockTest, BackgroundWorkHandsBackToMain) {
    int value = 0;
    bool onMain = false;
    pf::runloop::background([&] { value = 42; }, [&] { onMain = value == 42; });
    EXPECT_TRUE(waitFor([&] { return onMain; }));
    EXPECT_EQ(pf::runloop::busyCount(), 0);
}
