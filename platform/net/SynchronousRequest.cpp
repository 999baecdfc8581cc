#include "platform/net/SynchronousRequest.h"

#include "platform/foundation/Clock.h"
#include "platform/foundation/FileWriter.h"
#include "platform/foundation/RunLoop.h"
#include "platform/net/ReplyChecks.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QIODevice>
#include <QNetworkRequest>

#include <memory>
#include <mutex>
#include <set>

namespace pf {

namespace {

// What the calling thread and the time-out on the main run loop share.
struct Guard {
    std::mutex mutex;
    QNetworkReply* reply = nullptr;  // cleared before the reply is deleted
    Clock::TimerId timer = 0;
    bool finished = false;
    bool timedOut = false;
    bool aborted = false;  // by a drain
};

// Transfers in flight, so that a drain of the background queue can end them.
struct Active {
    std::mutex mutex;
    std::set<std::shared_ptr<Guard>> guards;
};

Active& active() {
    static Active* a = new Active;  // never destroyed: transfers may end during exit
    return *a;
}

// Aborts the reply on the thread it lives on (the caller's); the caller's wait then ends.
void abortOn(Guard& guard) {
    if (guard.finished || !guard.reply) return;
    // By the slot's name: Qt makes and runs the call itself, so nothing of ours crosses threads
    // through Qt's queue unseen by ThreadSanitizer.
    QMetaObject::invokeMethod(guard.reply, "abort", Qt::QueuedConnection);
}

void abortAll() {
    Active& a = active();
    std::lock_guard lock(a.mutex);
    for (const auto& guard : a.guards) {
        std::lock_guard inner(guard->mutex);
        guard->aborted = true;
        abortOn(*guard);
    }
}

void registerDrainHook() { runloop::addDrainHook(abortAll); }

void armTimeout(const std::shared_ptr<Guard>& guard, double seconds) {
    runloop::postMain([guard, seconds] {
        std::lock_guard lock(guard->mutex);
        if (guard->finished) return;
        guard->timer = Clock::schedule(seconds, [guard] {
            std::lock_guard inner(guard->mutex);
            guard->timer = 0;
            if (guard->finished || !guard->reply) return;
            guard->timedOut = true;
            abortOn(*guard);
        });
    });
}

}  // namespace

}  // namespace pf

namespace {
void synchronousRequestStartup() { pf::registerDrainHook(); }
}  // namespace
Q_COREAPP_STARTUP_FUNCTION(synchronousRequestStartup)

namespace pf {

HttpResponse sendSynchronousRequest(const URLRequest& request, FileWriter* into) {
    HttpResponse response;
    response.url = request.url;
    if (const std::optional<HttpError> refusal = reply_checks::refused(request)) {
        response.error = *refusal;
        return response;
    }
    const qint64 limit = request.maximumBodyBytes.value_or(URLRequest::defaultMaximumBodyBytes);

    // The manager, the reply, its reader and the loop are made here and used only here, on the
    // calling thread: every connection below has the reply or the loop as its context, and all of
    // them go with the reply before this returns. Other threads reach the transfer only through
    // the guard (the time-out and a drain, which ask the reply's own thread to abort it).
    QNetworkAccessManager manager;
    QEventLoop loop;
    QNetworkReply* reply =
        reply_checks::send(manager, reply_checks::networkRequest(request), request.httpMethod.toUtf8(), request.httpBody);
    QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
    // The body is taken piece by piece as it arrives; past the limit the transfer ends at once.
    QByteArray body;
    bool overLimit = false;
    bool writeFailed = false;
    QString writeError;
    const std::shared_ptr<reply_checks::BodyReader> reader = reply_checks::BodyReader::start(
        reply, limit,
        [&body, &writeFailed, &writeError, into, reply](const QByteArray& piece) {
            if (!into) {
                body.append(piece);
                return true;
            }
            if (into->write(piece)) return true;
            writeFailed = true;
            writeError = into->errorString();
            reply->abort();
            return false;
        },
        [&overLimit, reply] {
            overLimit = true;
            reply->abort();
        });
    auto guard = std::make_shared<Guard>();
    guard->reply = reply;
    {
        std::lock_guard lock(active().mutex);
        active().guards.insert(guard);
    }
    if (request.timeoutInterval > 0) armTimeout(guard, request.timeoutInterval);
    if (!reply->isFinished()) loop.exec();
    {
        std::lock_guard lock(active().mutex);
        active().guards.erase(guard);
    }

    Clock::TimerId timer = 0;
    bool timedOut = false;
    bool aborted = false;
    {
        std::lock_guard lock(guard->mutex);
        guard->finished = true;
        guard->reply = nullptr;
        timer = guard->timer;
        timedOut = guard->timedOut;
        aborted = guard->aborted;
    }
    if (timer) runloop::postMain([timer] { Clock::cancel(timer); });

    // What arrived with the end of the transfer.
    if (!timedOut && !aborted) reader->readAvailable();
    const QVariant status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
    if (timedOut) {
        response.error = {HttpError::Kind::TimedOut, QStringLiteral("The request timed out.")};
    } else if (aborted) {
        response.error = {HttpError::Kind::Network, QStringLiteral("The request was cancelled.")};
    } else if (overLimit) {
        response.statusCode = status.isValid() ? status.toInt() : 0;
        response.error = reply_checks::tooLarge(limit);
    } else if (writeFailed) {
        response.statusCode = status.isValid() ? status.toInt() : 0;
        response.error = {HttpError::Kind::File, QStringLiteral("Cannot write the answer: ") + writeError};
    } else {
        response = reply_checks::responseOf(reply, request.httpMethod.toUtf8(), request.url, std::move(body),
                                            reader->bytesRead());
    }
    delete reply;  // with it every connection above
    return response;
}

}  // namespace pf
