#pragma once
// The main run loop (Qt's event loop) and the background queue.

#include <functional>

namespace pf::runloop {

// Queues `fn` to run on the main run loop after the current work.
void postMain(std::function<void()> fn);

// Runs `work` on the background queue (a thread pool); `thenOnMain` runs afterwards on main.
void background(std::function<void()> work, std::function<void()> thenOnMain = {});

// Runs `fn` on main and waits for it (called from the background queue).
void syncMain(std::function<void()> fn);

// Processes whatever is waiting on the main run loop, once.
void processEvents();

// Sleeps until an event arrives on this thread (or `maxMs` pass), then handles what came.
void waitForEvents(int maxMs);

// Processes the main run loop until `done` answers true or `realTimeoutMs` of real time has
// passed (waiting on sockets, not sleeping); answers whether `done` became true.
bool runUntil(const std::function<bool()>& done, int realTimeoutMs = 10000);

// Work in flight that "settled" waits for (requests, page loads): a count and its token.
int busyCount();
class BusyToken {
public:
    BusyToken();
    ~BusyToken();
    BusyToken(const BusyToken&) = delete;
    BusyToken& operator=(const BusyToken&) = delete;
};

// Settled: nothing busy and no timer due within the next `horizon` seconds.
bool isSettled(double horizon = 2.0);

}  // namespace pf::runloop
