#pragma once
// Runs the main run loop until nothing is due: no work posted to main waits and no timer of the
// virtual clock is due at this moment (later timers wait for `advance`, transfers in flight for a
// wait on them). However many hops a piece of work takes, it has taken them all, so a check that
// nothing happened cannot pass only because one more hop was not run. False after `ms` of real
// time (work that keeps posting itself).

namespace lqtest {

bool untilIdle(int ms = 10000);

}  // namespace lqtest
