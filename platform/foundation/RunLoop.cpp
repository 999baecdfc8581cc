#include "platform/foundation/RunLoop.h"

#include "platform/foundation/Clock.h"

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

bool runUntil(const std::function<bool()>& done, int realTimeoutMs) {
    QDeadlineTimer deadline(realTimeoutMs);
    while (!done()) {
        if (deadline.hasExpired()) return false;
        if (QCoreApplication::instance()) {
            QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents, 20);
        }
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
