/*
 * Runs rounds of the main run loop, letting virtual-clock timers due at this moment fire, until a
 * round leaves no queued work and no due timer, or the real-time deadline passes.
 */
#include "tests/support/UntilIdle.h"

#include "platform/foundation/Clock.h"
#include "platform/foundation/RunLoop.h"
#include "platform/foundation/RunLoopQueue.h"

#include <QDeadlineTimer>

namespace lqtest {

namespace {
bool timerDueNow() {
    if (!pf::Clock::isVirtual()) return false;
    const double next = pf::Clock::nextDue();
    // True only for an answer of exactly zero; a negative answer counts as no timer due.
    return next >= 0 && next <= 0;
}
}  // namespace

bool untilIdle(int ms) {
    const QDeadlineTimer deadline(ms);
    while (true) {
        pf::runloop::processEvents();
        if (timerDueNow()) pf::Clock::advance(0);
        // This check comes before the deadline, so even `ms` of zero runs one round and can still
        // answer true.
        if (!pf::runloop::hasQueuedWork() && !timerDueNow()) return true;
        if (deadline.hasExpired()) return false;
    }
}

}  // namespace lqtest
