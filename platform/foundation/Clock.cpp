/*
 * All timers live in one static State: a map keyed by (due time, id) that fireDue drains from the
 * front, and a map from id to due time that lets cancel find an entry's key. In real time one
 * single-shot QTimer is re-armed after each scheduling to wake at the earliest entry; in virtual
 * time no QTimer runs and only advance fires entries. Ids come from a counter that reset never
 * rewinds, so equal due times fire in scheduling order.
 */
#include "platform/foundation/Clock.h"

#include "platform/foundation/RunLoop.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTimer>

#include <map>
#include <memory>

namespace pf {

namespace {

struct Entry {
    std::function<void()> fn;
    double repeat = 0.0;
};

struct State {
    bool virtualMode = false;
    double virtualNow = 0.0;
    QElapsedTimer elapsed;
    double realOffset = 0.0;
    uint64_t nextId = 1;
    // Ordered by due time, then by scheduling order.
    std::map<std::pair<double, uint64_t>, Entry> queue;
    std::map<uint64_t, double> dueOf;
    std::unique_ptr<QTimer> driver;  // real time: fires at the earliest due entry
};

State& state() {
    static State s;
    if (!s.elapsed.isValid()) s.elapsed.start();
    return s;
}

void arm();

// Runs every entry due at or before `t`, in order.
void fireDue(double t) {
    State& s = state();
    while (!s.queue.empty()) {
        auto it = s.queue.begin();
        if (it->first.first > t) break;
        const double due = it->first.first;
        const uint64_t id = it->first.second;
        // The entry leaves both maps before it runs, so fn may cancel or schedule timers; a new
        // entry due by t fires in this same loop.
        Entry e = std::move(it->second);
        s.queue.erase(it);
        s.dueOf.erase(id);
        // Virtual time steps to each due time, so fn reads it from now(): advancing 5 from 0 past
        // an entry due at 2, fn sees 2.
        if (s.virtualMode && due > s.virtualNow) s.virtualNow = due;
        if (e.repeat > 0.0) {
            const double next = due + e.repeat;
            // Requeued under the same id before fn runs, so cancel inside fn stops it; the next
            // time counts from the due time, so a 3 second repeat over advance(10) fires at 3, 6
            // and 9.
            s.queue.emplace(std::make_pair(next, id), Entry{e.fn, e.repeat});
            s.dueOf[id] = next;
        }
        e.fn();
        if (s.virtualMode) runloop::processEvents();
    }
}

void arm() {
    State& s = state();
    if (s.virtualMode || !QCoreApplication::instance()) return;
    if (!s.driver) {
        s.driver = std::make_unique<QTimer>();
        s.driver->setSingleShot(true);
        s.driver->setTimerType(Qt::PreciseTimer);
        QObject::connect(s.driver.get(), &QTimer::timeout, [] {
            fireDue(Clock::now());
            arm();
        });
    }
    if (s.queue.empty()) {
        s.driver->stop();
        return;
    }
    const double wait = s.queue.begin()->first.first - Clock::now();
    // Seconds become whole milliseconds rounded up, so the driver never wakes before the entry is
    // due.
    s.driver->start(wait <= 0 ? 0 : static_cast<int>(wait * 1000.0 + 0.999));
}

}  // namespace

double Clock::now() {
    State& s = state();
    if (s.virtualMode) return s.virtualNow;
    return s.realOffset + static_cast<double>(s.elapsed.nsecsElapsed()) / 1e9;
}

void Clock::useVirtual(bool on) {
    State& s = state();
    reset();
    s.virtualMode = on;
    s.virtualNow = 0.0;
}

bool Clock::isVirtual() { return state().virtualMode; }

void Clock::advance(double seconds) {
    State& s = state();
    if (!s.virtualMode) return;
    runloop::processEvents();
    const double target = s.virtualNow + (seconds > 0 ? seconds : 0);
    fireDue(target);
    s.virtualNow = target;
    runloop::processEvents();
}

Clock::TimerId Clock::schedule(double delay, std::function<void()> fn, double repeat) {
    State& s = state();
    const uint64_t id = s.nextId++;
    const double due = now() + (delay > 0 ? delay : 0);
    s.queue.emplace(std::make_pair(due, id), Entry{std::move(fn), repeat});
    s.dueOf[id] = due;
    arm();
    return id;
}

void Clock::cancel(TimerId id) {
    State& s = state();
    auto it = s.dueOf.find(id);
    if (it == s.dueOf.end()) return;
    s.queue.erase(std::make_pair(it->second, id));
    s.dueOf.erase(it);
}

bool Clock::isScheduled(TimerId id) { return state().dueOf.count(id) != 0; }

int Clock::pendingCount() { return static_cast<int>(state().queue.size()); }

double Clock::nextDue() {
    State& s = state();
    if (s.queue.empty()) return -1.0;
    const double d = s.queue.begin()->first.first - now();
    return d < 0 ? 0 : d;
}

void Clock::reset() {
    State& s = state();
    s.queue.clear();
    s.dueOf.clear();
    if (s.driver) s.driver->stop();
}

}  // namespace pf
