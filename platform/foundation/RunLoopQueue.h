#pragma once
// What waits on the main run loop's queue, for a caller that runs the loop until nothing is due
// (the tests' "until idle"). Main thread or any thread; the answer may be out of date at once when
// other threads post.

namespace pf::runloop {

// Whether work posted to main (`postMain`, background hand-backs) waits to run.
bool hasQueuedWork();

}  // namespace pf::runloop
