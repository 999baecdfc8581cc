#pragma once
// The base of every test: a fresh temporary app home, the virtual clock at 0, empty user
// defaults and notification observers, recorded URL opening, captured logs and a disk with room
// (`pf::disk`, which a test may fill).

#include <gtest/gtest.h>

#include "platform/foundation/AppHome.h"
#include "platform/foundation/Clock.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/RunLoop.h"
#include "platform/foundation/UrlOpener.h"
#include "platform/foundation/UserDefaults.h"
#include "tests/support/Printers.h"

namespace lqtest {

class Fixture : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // Waits (on sockets, not sleeping) until `done`; fails the test after `ms` of real time.
    static bool waitFor(const std::function<bool()>& done, int ms = 10000) { return pf::runloop::runUntil(done, ms); }
    // Moves the virtual clock forward.
    static void advance(double seconds) { pf::Clock::advance(seconds); }
};

// The source tree (for resources in tests).
QString sourcePath(const QString& relative);

// A bound of real time on a run of the app's own process (a walk, a window's step): `ms` times the
// factor in LQ_TIME_FACTOR, which the sanitizer scripts set to how much slower their builds run
// (1 when it is unset or not a number above 1). Only a run that never ends reaches such a bound.
int realTimeBoundMs(int ms);

}  // namespace lqtest
