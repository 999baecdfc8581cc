#include "platform/net/SynchronousRequest.h"

#include "platform/foundation/Clock.h"
#include "platform/foundation/RunLoop.h"

#include <QEventLoop>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>

#include <memory>
#include <mutex>

namespace pf {

namespace {

// What the calling thread and the time-out on the main run loop share.
struct Guard {
    std::mutex mutex;
    QNetworkReply* reply = nullptr;  // cleared before the reply is deleted
    Clock::TimerId timer = 0;
    bool finished = false;
    bool timedOut = false;
};

void armTimeout(const std::shared_ptr<Guard>& guard, double seconds) {
    runloop::postMain([guard, seconds] {
        std::lock_guard lock(guard->mutex);
        if (guard->finished) return;
        guard->timer = Clock::schedule(seconds, [guard] {
            std::lock_guard inner(guard->mutex);
            guard->timer = 0;
            if (guard->finished || !guard->reply) return;
            guard->timedOut = true;
            // The reply lives on the calling thread: abort it there.
            QNetworkReply* reply = guard->reply;
            QMetaObject::invokeMethod(reply, [reply] { reply->abort(); }, Qt::QueuedConnection);
        });
    });
}

}  // namespace

HttpResponse sendSynchronousRequest(const URLRequest& request) {
    HttpResponse response;
    response.url = request.url;
    if (!request.url.isValid() || request.url.isEmpty()) {
        response.error = {HttpError::Kind::BadRequest, QStringLiteral("Invalid address")};
        return response;
    }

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
    auto guard = std::make_shared<Guard>();
    guard->reply = reply;
    if (request.timeoutInterval > 0) armTimeout(guard, request.timeoutInterval);
    if (!reply->isFinished()) loop.exec();

    Clock::TimerId timer = 0;
    bool timedOut = false;
    {
        std::lock_guard lock(guard->mutex);
        guard->finished = true;
        guard->reply = nullptr;
        timer = guard->timer;
        timedOut = guard->timedOut;
    }
    if (timer) runloop::postMain([timer] { Clock::cancel(timer); });

    const QVariant status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
    if (timedOut) {
        response.error = {HttpError::Kind::TimedOut, QStringLiteral("The request timed out.")};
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
    }
    delete reply;
    return response;
}

}  // namespace pf
