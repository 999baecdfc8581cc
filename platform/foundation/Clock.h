#pragma once
// The one clock behind every delay, timer, animation completion and request time-out.
//
// In normal runs it follows real time and fires on the main run loop. Tests switch it to a
// virtual clock (`useVirtual`) and move time forward by hand (`advance`), so nothing sleeps:
// whatever falls due fires in time order, with the main queue drained between firings.

#include <cstdint>
#include <functional>

namespace pf {

class Clock {
public:
    using TimerId = uint64_t;

    // Seconds since the clock started (or since it was switched to virtual time).
    static double now();

    // Switches to virtual time starting at 0 (on) or back to real time (off); either way all
    // pending timers are dropped.
    static void useVirtual(bool on = true);
    static bool isVirtual();

    // Virtual time only: moves time forward by `seconds`, firing everything that falls due on
    // the way, in order; posted main-queue work runs before and after each firing.
    static void advance(double seconds);

    // Runs `fn` once after `delay` seconds (repeating every `repeat` seconds when > 0).
    static TimerId schedule(double delay, std::function<void()> fn, double repeat = 0.0);
    static void cancel(TimerId id);
    static bool isScheduled(TimerId id);

    // Timers waiting to fire; 0 means the clock is idle.
    static int pendingCount();
    // Seconds until the next timer falls due, or a negative number when none is pending.
    static double nextDue();

    // Drops every pending timer (a test starting clean).
    static void reset();
};

// A timer owned by its holder: cancelled when the holder lets it go.
class Timer {
public:
    Timer() = default;
    ~Timer() { cancel(); }
    Timer(const Timer&) = delete;
    Timer& operator=(const Timer&) = delete;
    Timer(Timer&& o) noexcept : id_(o.id_) { o.id_ = 0; }
    Timer& operator=(Timer&& o) noexcept {
        if (this != &o) {
            cancel();
            id_ = o.id_;
            o.id_ = 0;
        }
        return *this;
    }

    void start(double delay, std::function<void()> fn, double repeat = 0.0) {
        cancel();
        id_ = Clock::schedule(delay, std::move(fn), repeat);
    }
    void cancel() {
        if (id_) Clock::cancel(id_);
        id_ = 0;
    }
    bool isActive() const { return id_ != 0 && Clock::isScheduled(id_); }

private:
    Clock::TimerId id_ = 0;
};

// Fire-and-forget delay on the clock.
inline Clock::TimerId after(double delay, std::function<void()> fn) { return Clock::schedule(delay, std::move(fn)); }

}  // namespace pf
