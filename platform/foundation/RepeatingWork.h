#pragma once
// Background work that a view repeats for as long as it shows (a camera's frames, read one after
// another). It runs and hands back as `runloop::background` does and is in flight like any other
// work (`busyCount`, drains), but it never ends while the view is up, so it is no wait: a check that
// every wait of a screen has ended counts only `awaitedCount`. Main run loop, as the run loop's own.

#include <functional>

namespace pf::runloop {

// As `background`, counted as repeating work while in flight.
void backgroundRepeating(std::function<void()> work, std::function<void()> thenOnMain = {});

// The work in flight that ends by itself (requests, page loads, one-off jobs): `busyCount` less
// the repeating work.
int awaitedCount();

}  // namespace pf::runloop
