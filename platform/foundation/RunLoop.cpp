#include "platform/foundation/RunLoop.h"

#include "platform/foundation/Clock.h"

#include <QAbstractEventDispatcher>
#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QEventLoop>
#include <QSemaphore>
#include <QThread>
#include <QThreadPool>
#include <QTimer>

#include <atomic>

namespace pf::runloop {

namespace {
std::atomic<int> g_busy{0};
}

void postMain(std::function<void()> fn) {
    QCoreApplication* app = QCoreApplication::instance();
    if (!app) {
        fn();
        return;
    }
    QMetaObject::invokeMethod(app, std::move(fn), Qt::QueuedConnection);
}

void background(std::function<void()> work, std::function<void()> thenOnMain) {
    g_busy++;
    QThreadPool::globalInstance()->start([work = std::move(work), then = std::move(thenOnMain)]() mutable {
        work();
        postMain([then = std::move(then)] {
            g_busy--;
            if (then) then();
        });
    });
}

void syncMain(std::function<void()> fn) {
    QCoreApplication* app = QCoreApplication::instance();
    if (!app || QThread::currentThread() == app->thread()) {
        fn();
        return;
    }
    QMetaObject::invokeMethod(app, std::move(fn), Qt::BlockingQueuedConnection);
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

BusyToken::BusyToken() { g_busy++; }
BusyToken::~BusyToken() { g_busy--; }

bool isSettled(double horizon) {
    if (busyCount() > 0) return false;
    const double next = Clock::nextDue();
    return next < 0 || next > horizon;
}

}  // namespace pf::runloop
