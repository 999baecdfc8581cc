#include "platform/foundation/RunLoop.h"
#include "platform/foundation/RunLoopQueue.h"
#include "platform/foundation/RepeatingWork.h"

#include "platform/foundation/Clock.h"

#include <QAbstractEventDispatcher>
#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QEvent>
#include <QEventLoop>
#include <QSemaphore>
#include <QThread>
#include <QRunnable>
#include <QThreadPool>
#include <QTimer>

#include <algorithm>
#include <atomic>
#include <deque>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>
#include <unordered_map>
#include <vector>

// ThreadSanitizer does not see Qt's own locking (Qt is not built with it), so it does not see that
// an event posted on one thread and handled on another, or a semaphore released on main and
// acquired on a worker, orders what came before against what comes after. These tell it.
#if defined(__SANITIZE_THREAD__)
#define LQ_TSAN 1
#elif defined(__has_feature)
#if __has_feature(thread_sanitizer)
#define LQ_TSAN 1
#endif
#endif
#ifdef LQ_TSAN
extern "C" void __tsan_acquire(void* addr);
extern "C" void __tsan_release(void* addr);
#endif

namespace pf::runloop {

namespace {

// Hand-over through Qt: `handOver` before the object goes to Qt, `takeOver` once it comes back.
inline void handOver([[maybe_unused]] const void* object) {
#ifdef LQ_TSAN
    __tsan_release(const_cast<void*>(object));
#endif
}
inline void takeOver([[maybe_unused]] const void* object) {
#ifdef LQ_TSAN
    __tsan_acquire(const_cast<void*>(object));
#endif
}

std::atomic<int> g_busy{0};

// Static initialisation runs on the process's main thread, the one that makes the application.
const std::thread::id g_mainThread = std::this_thread::get_id();

const QEvent::Type kWake = static_cast<QEvent::Type>(QEvent::registerEventType());

// The background queue's threads, at least.
constexpr int kLeastThreads = 4;

// Ended background work hands over here; main takes it over once the pool says it is done.
const char g_workEnded = 0;

// A background job as the pool runs it: handed over by main, taken over by the worker before
// anything of it is read.
class Work : public QRunnable {
public:
    explicit Work(std::function<void()> fn) : fn_(std::move(fn)) {}
    void run() override {
        takeOver(this);
        fn_();
        fn_ = nullptr;
        handOver(&g_workEnded);
    }

private:
    std::function<void()> fn_;
};

// One function posted to main; `done` is released once it has run or has been dropped.
struct Item {
    std::function<void()> fn;
    std::shared_ptr<QSemaphore> done;
};

// Receives one wake-up event per posted item, on main, and runs the oldest item.
class Dispatcher : public QObject {
public:
    bool event(QEvent* e) override;
};

// The queue that other threads post to. `dispatcher` is set while an application runs; it is
// only created and deleted on main, with the mutex held, so a poster never reaches a deleted one.
struct MainQueue {
    std::mutex mutex;
    Dispatcher* dispatcher = nullptr;
    bool shutDown = false;
    std::deque<Item> items;
};

MainQueue& queue() {
    static MainQueue* q = new MainQueue;  // never destroyed: threads may post during exit
    return *q;
}

// Work that a view repeats for as long as it shows, counted while in flight.
std::atomic<int> g_repeating{0};
struct RepeatingToken {
    RepeatingToken() { g_repeating++; }
    ~RepeatingToken() { g_repeating--; }
    RepeatingToken(const RepeatingToken&) = delete;
    RepeatingToken& operator=(const RepeatingToken&) = delete;
};

// Background work, main thread only: the hand-backs of jobs in flight by number.
struct Job {
    std::function<void()> thenOnMain;
    BusyToken busy;
    std::optional<RepeatingToken> repeating;
};
struct Jobs {
    QThreadPool* pool = nullptr;
    uint64_t next = 0;
    std::unordered_map<uint64_t, std::unique_ptr<Job>> inFlight;
    std::vector<std::function<void()>> drainHooks;
};

Jobs& jobs() {
    static Jobs j;
    return j;
}

void release(Item& item) {
    if (!item.done) return;
    handOver(item.done.get());
    item.done->release();
}

// Runs the oldest posted item (main only).
void runOne() {
    Item item;
    {
        MainQueue& q = queue();
        std::lock_guard lock(q.mutex);
        if (q.items.empty()) return;
        item = std::move(q.items.front());
        q.items.pop_front();
    }
    if (item.fn) item.fn();
    release(item);
}

// Asks main to run the oldest posted item; the event is handed over to Qt's queue.
void wake(Dispatcher* dispatcher) {
    QEvent* event = new QEvent(kWake);
    handOver(event);
    QCoreApplication::postEvent(dispatcher, event);
}

bool Dispatcher::event(QEvent* e) {
    takeOver(e);
    if (e->type() != kWake) return QObject::event(e);
    runOne();
    return true;
}

// Runs the items that a blocked caller waits for (main only), so draining never deadlocks.
void serveWaitingCallers() {
    std::vector<Item> waiting;
    {
        MainQueue& q = queue();
        std::lock_guard lock(q.mutex);
        for (auto it = q.items.begin(); it != q.items.end();) {
            if (it->done) {
                waiting.push_back(std::move(*it));
                it = q.items.erase(it);
            } else {
                ++it;
            }
        }
    }
    for (Item& item : waiting) {
        if (item.fn) item.fn();
        release(item);
    }
}

void shutdown();

// Main only: makes the dispatcher once an application exists.
void ensureDispatcher() {
    if (!QCoreApplication::instance()) return;
    MainQueue& q = queue();
    {
        std::lock_guard lock(q.mutex);
        if (q.dispatcher) return;
        q.dispatcher = new Dispatcher;
        q.shutDown = false;
    }
    qAddPostRoutine(shutdown);
}

// When the application object is destroyed (still on main, before anything else of it goes):
// background work ends, then whatever is still queued for main is dropped here, on main.
void shutdown() {
    drain();
    Jobs& j = jobs();
    delete j.pool;
    j.pool = nullptr;
    Clock::reset();

    MainQueue& q = queue();
    std::deque<Item> dropped;
    Dispatcher* dispatcher = nullptr;
    {
        std::lock_guard lock(q.mutex);
        dropped.swap(q.items);
        dispatcher = q.dispatcher;
        q.dispatcher = nullptr;
        q.shutDown = true;
    }
    delete dispatcher;  // its wake-up events go with it
    for (Item& item : dropped) release(item);
}

void startupHook() { ensureDispatcher(); }

void finishJob(uint64_t id) {
    Jobs& j = jobs();
    auto it = j.inFlight.find(id);
    if (it == j.inFlight.end()) return;  // dropped by a drain
    std::function<void()> then = std::move(it->second->thenOnMain);
    j.inFlight.erase(it);  // no longer busy
    if (then) then();
}

}  // namespace

}  // namespace pf::runloop

namespace {
void runLoopStartup() { pf::runloop::startupHook(); }
}  // namespace
Q_COREAPP_STARTUP_FUNCTION(runLoopStartup)

namespace pf::runloop {

bool isMainThread() { return std::this_thread::get_id() == g_mainThread; }

void postMain(std::function<void()> fn) {
    const bool onMain = isMainThread();
    if (onMain) ensureDispatcher();
    MainQueue& q = queue();
    std::unique_lock lock(q.mutex);
    if (!q.dispatcher) {
        const bool runNow = onMain && !q.shutDown && !QCoreApplication::instance();
        lock.unlock();
        // No run loop yet: main runs it at once. Otherwise it is dropped (the run loop has ended).
        if (runNow) fn();
        return;
    }
    q.items.push_back(Item{std::move(fn), nullptr});
    wake(q.dispatcher);
}

namespace {

void startJob(std::function<void()> work, std::function<void()> thenOnMain, bool repeating) {
    if (!isMainThread()) {
        postMain([work = std::move(work), then = std::move(thenOnMain), repeating]() mutable {
            startJob(std::move(work), std::move(then), repeating);
        });
        return;
    }
    ensureDispatcher();
    Jobs& j = jobs();
    {
        MainQueue& q = queue();
        std::lock_guard lock(q.mutex);
        if (!q.dispatcher) return;  // no application (or it has shut down): nothing to hand back to
    }
    if (!j.pool) {
        j.pool = new QThreadPool;
        // Never fewer than four threads, so that one long job (a picture's decode, a file's check)
        // cannot hold up every other on a machine of one or two cores.
        j.pool->setMaxThreadCount(std::max(kLeastThreads, QThread::idealThreadCount()));
    }
    const uint64_t id = ++j.next;
    auto job = std::make_unique<Job>();
    job->thenOnMain = std::move(thenOnMain);
    if (repeating) job->repeating.emplace();
    j.inFlight.emplace(id, std::move(job));
    auto* runnable = new Work([id, work = std::move(work)]() mutable {
        work();
        work = nullptr;  // what the work captured goes here, on its own thread
        postMain([id] { finishJob(id); });
    });
    handOver(runnable);
    j.pool->start(runnable);
}

}  // namespace

void background(std::function<void()> work, std::function<void()> thenOnMain) {
    startJob(std::move(work), std::move(thenOnMain), false);
}

void backgroundRepeating(std::function<void()> work, std::function<void()> thenOnMain) {
    startJob(std::move(work), std::move(thenOnMain), true);
}

void syncMain(std::function<void()> fn) {
    if (isMainThread()) {
        fn();
        return;
    }
    auto done = std::make_shared<QSemaphore>();
    {
        MainQueue& q = queue();
        std::lock_guard lock(q.mutex);
        if (!q.dispatcher) return;
        q.items.push_back(Item{std::move(fn), done});
        wake(q.dispatcher);
    }
    done->acquire();
    takeOver(done.get());
}

void drain() {
    if (!isMainThread()) return;
    Jobs& j = jobs();
    // Work not yet started never starts; hand-backs of work in flight are dropped (destroyed
    // here, on main).
    if (j.pool) j.pool->clear();
    {
        auto dropped = std::move(j.inFlight);
        j.inFlight.clear();
    }
    while (true) {
        // Hooks run again on each round: work may start a blocking transfer after a round.
        const auto hooks = j.drainHooks;
        for (const auto& hook : hooks) hook();
        serveWaitingCallers();
        if (!j.pool) break;
        if (j.pool->waitForDone(10)) {
            takeOver(&g_workEnded);  // what the work wrote is main's now
            break;
        }
    }
    // Work that a hook or a waiting caller started meanwhile.
    {
        auto dropped = std::move(j.inFlight);
        j.inFlight.clear();
    }
}

void addDrainHook(std::function<void()> hook) {
    if (hook) jobs().drainHooks.push_back(std::move(hook));
}

void processEvents() {
    if (!QCoreApplication::instance()) return;
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents(QEventLoop::AllEvents);
}

void waitForEvents(int maxMs) {
    QAbstractEventDispatcher* dispatcher = QThread::currentThread()->eventDispatcher();
    if (!QCoreApplication::instance() || !dispatcher) return;
    // The wake-up timer bounds the wait; the dispatcher sleeps until an event or the timer comes
    // (processEvents with a time limit would spin instead of waiting).
    QTimer wake;
    wake.setSingleShot(true);
    wake.start(maxMs);
    QCoreApplication::sendPostedEvents();
    dispatcher->processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
}

bool runUntil(const std::function<bool()>& done, int realTimeoutMs) {
    QDeadlineTimer deadline(realTimeoutMs);
    while (!done()) {
        if (deadline.hasExpired()) return false;
        waitForEvents(20);
    }
    return true;
}

int busyCount() { return g_busy.load(); }

bool hasQueuedWork() {
    MainQueue& q = queue();
    std::lock_guard lock(q.mutex);
    return !q.items.empty();
}
int awaitedCount() { return g_busy.load() - g_repeating.load(); }

BusyToken::BusyToken() { g_busy++; }
BusyToken::~BusyToken() { g_busy--; }

bool isSettled(double horizon) {
    if (busyCount() > 0) return false;
    const double next = Clock::nextDue();
    return next < 0 || next > horizon;
}

}  // namespace pf::runloop
