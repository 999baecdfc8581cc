#include "platform/net/SynchronousRequest.h"

#include "platform/foundation/Clock.h"
#include "platform/foundation/RunLoop.h"
#include "platform/net/HttpClient.h"
#include "platform/net/ReplyChecks.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QNetworkAccessManager>
#include <QNetworkReply>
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

HttpResponse sendSynchronousRequest(const URLRequest& request) {
    HttpResponse response;
    response.url = request.url;
    if (!request.url.isValid() || request.url.isEmpty()) {
        response.error = {HttpError::Kind::BadRequest, QStringLiteral("Invalid address")};
        return response;
    }
    if (!isWebAddress(request.url)) {
        response.error = reply_checks::notWeb();
        return response;
    }
    const qint64 limit = request.maximumBodyBytes.value_or(URLRequest::defaultMaximumBodyBytes);

    QNetworkAccessManager manager;
    QNetworkRequest qr(request.url);
    for (const auto& [field, value] : request.headers) qr.setRawHeader(field, value);
    if (request.cachePolicy == CachePolicy::ReloadIgnoringLocalCacheData) {
        qr.setAttribute(QNetworkRequest::CacheLoadControlAttribute, QNetworkRequest::AlwaysNetwork);
        qr.setRawHeader("Cache-Control", "no-cache");
    }
    qr.setTransferTimeout(0);  // the time-out runs on pf::Clock

    QEventLoop loop;
    QNetworkReply* reply = manager.sendCustomRequest(qr, request.httpMethod.toUtf8(), request.httpBody);
    QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
    // A body over the limit ends the transfer as soon as it is announced or has arrived.
    bool overLimit = false;
    const auto check = [&](qint64 bytes) {
        if (bytes <= limit || overLimit) return;
        overLimit = true;
        reply->abort();
    };
    QObject::connect(reply, &QNetworkReply::metaDataChanged, &loop, [&] {
        const QVariant length = reply->header(QNetworkRequest::ContentLengthHeader);
        if (length.isValid()) check(length.toLongLong());
    });
    QObject::connect(reply, &QNetworkReply::downloadProgress, &loop, [&](qint64 received, qint64) { check(received); });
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

    const QVariant status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
    if (timedOut) {
        response.error = {HttpError::Kind::TimedOut, QStringLiteral("The request timed out.")};
    } else if (aborted) {
        response.error = {HttpError::Kind::Network, QStringLiteral("The request was cancelled.")};
    } else if (overLimit) {
        response.statusCode = status.isValid() ? status.toInt() : 0;
        response.error = reply_checks::tooLarge(limit);
    } else if (!status.isValid()) {
        response.error = {HttpError::Kind::Network, reply->errorString()};
    } else {
        response.statusCode = status.toInt();
        response.headers = reply->rawHeaderPairs();
        const QByteArray type = reply->rawHeader("Content-Type");
        const int semicolon = type.indexOf(';');
        response.mimeType =
            QString::fromLatin1(semicolon < 0 ? type : type.left(semicolon)).trimmed().toLower();
        response.body = reply->readAll();
        // A body is whole only when the transfer ended cleanly and it has its announced length.
        if (const std::optional<HttpError> cut =
                reply_checks::cutShort(reply, request.httpMethod.toUtf8(), response.statusCode, response.body.size())) {
            response.error = *cut;
        }
    }
    delete reply;
    return response;
}

}  // namespace pf
