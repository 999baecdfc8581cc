#pragma once
// The main run loop (Qt's event loop) and the background queue.
//
// Work handed back to main runs on the main thread or not at all:
// - `postMain` from any thread queues the function for the main run loop; once the application
//   has shut down (or before one exists, from another thread) the function is dropped, never run
//   where it was posted;
// - `background` runs its work on a pool of threads (at least four) and its `thenOnMain` on main;
//   the hand-back never leaves the main thread, so dropping it (see `drain`) destroys it there too;
// - when the application object is destroyed the background queue is drained: hand-backs of work
//   in flight are dropped, blocking transfers are aborted and the work is waited for before
//   anything else of the application goes away. Tests drain between tests the same way.

#include <functional>

namespace pf::runloop {

// Whether the calling thread is the main thread.
bool isMainThread();

// Queues `fn` to run on the main run loop after the current work.
void postMain(std::function<void()> fn);

// Runs `work` on the background queue (a thread pool); `thenOnMain` runs afterwards on main.
// Called on main (a call from another thread is passed to main first). `work` must touch only
// what it captured, never a shared object.
void background(std::function<void()> work, std::function<void()> thenOnMain = {});

// Runs `fn` on main and waits for it (called from the background queue). Returns without running
// it once the application has shut down.
void syncMain(std::function<void()> fn);

// Main thread only: drops the hand-backs of background work in flight and of work not yet
// started, runs the drain hooks (which abort blocking work such as transfers in flight) and waits
// until no background work runs. Called at shutdown and between tests.
void drain();
// Main thread only: `hook` runs at every drain, on main, while background work is being waited
// for (it may run several times in one drain). It must make blocked background work end soon.
void addDrainHook(std::function<void()> hook);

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
