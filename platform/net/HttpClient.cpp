#include "platform/net/HttpClient.h"

#include "platform/foundation/Clock.h"
#include "platform/foundation/RunLoop.h"

#include <QCoreApplication>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QPointer>

#include <vector>

namespace pf {

namespace {

QNetworkAccessManager& manager() {
    static QPointer<QNetworkAccessManager> m;
    if (!m) m = new QNetworkAccessManager(QCoreApplication::instance());
    return *m;
}

QString mimeTypeOf(const QByteArray& contentType) {
    const int semicolon = contentType.indexOf(';');
    return QString::fromLatin1(semicolon < 0 ? contentType : contentType.left(semicolon)).trimmed().toLower();
}

// One transfer in flight: finished by its reply or by its time-out, whichever comes first.
struct Transfer {
    HttpClient::Completion completion;
    std::optional<QSet<QString>> acceptable;
    bool checkStatus = true;
    QUrl url;
    QPointer<QNetworkReply> reply;
    Timer timeout;
    std::unique_ptr<runloop::BusyToken> busy = std::make_unique<runloop::BusyToken>();
    bool done = false;

    void finish(HttpResponse response) {
        if (done) return;
        done = true;
        timeout.cancel();
        if (reply) {
            // Deleting a reply that still runs aborts its transfer.
            reply->disconnect();
            reply->deleteLater();
        }
        HttpClient::Completion c = std::move(completion);
        if (c) c(response);
        busy.reset();
    }

    // Ends the transfer without an answer: nothing is called (a drain of the run loop).
    void drop() {
        if (done) return;
        done = true;
        timeout.cancel();
        completion = nullptr;
        busy.reset();
        if (reply) {
            // Deleting a reply that still runs aborts its transfer.
            reply->disconnect();
            reply->deleteLater();
        }
    }

    HttpResponse responseFromReply() const {
        HttpResponse r;
        r.url = url;
        const QVariant status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
        if (!status.isValid()) {
            r.error = {HttpError::Kind::Network, reply->errorString()};
            return r;
        }
        r.statusCode = status.toInt();
        r.headers = reply->rawHeaderPairs();
        r.mimeType = mimeTypeOf(reply->rawHeader("Content-Type"));
        r.body = reply->readAll();
        if (!checkStatus) return r;
        if (r.statusCode < 200 || r.statusCode > 299) {
            r.error = {HttpError::Kind::BadStatus,
                       QStringLiteral("Request failed: %1 (%2)")
                           .arg(reply->attribute(QNetworkRequest::HttpReasonPhraseAttribute).toString())
                           .arg(r.statusCode)};
        } else if (acceptable && !acceptable->contains(r.mimeType)) {
            r.error = {HttpError::Kind::UnacceptableContentType,
                       QStringLiteral("Request failed: unacceptable content-type: ") + r.mimeType};
        }
        return r;
    }
};

// Transfers in flight (main thread only), so that a drain drops them with their completions.
std::vector<std::weak_ptr<Transfer>>& inFlight() {
    static std::vector<std::weak_ptr<Transfer>> list;
    return list;
}

void dropAll() {
    auto list = std::move(inFlight());
    inFlight().clear();
    for (const auto& weak : list) {
        if (auto transfer = weak.lock()) transfer->drop();
    }
}

void track(const std::shared_ptr<Transfer>& transfer) {
    static const bool hooked = [] {
        runloop::addDrainHook(dropAll);
        return true;
    }();
    (void)hooked;
    auto& list = inFlight();
    std::erase_if(list, [](const auto& weak) { return weak.expired(); });
    list.push_back(transfer);
}

}  // namespace

HttpClient::HttpClient() : serializer_(std::make_shared<HTTPRequestSerializer>()) {}

void HttpClient::setRequestSerializer(std::shared_ptr<const HTTPRequestSerializer> serializer) {
    serializer_ = serializer ? std::move(serializer) : std::make_shared<HTTPRequestSerializer>();
}

void HttpClient::setAcceptableContentTypes(std::optional<QSet<QString>> types) {
    if (types) {
        QSet<QString> lowered;
        for (const QString& t : *types) lowered.insert(t.toLower());
        types = lowered;
    }
    acceptable_ = std::move(types);
}

void HttpClient::POST(const QString& URLString, const Dictionary& parameters, Completion completion) const {
    send(serializer_->requestWithMethod(QStringLiteral("POST"), URLString, parameters, nullptr), std::move(completion));
}

void HttpClient::POST(const QString& URLString, const Dictionary& parameters,
                      const std::function<void(MultipartFormData&)>& constructingBody, Completion completion) const {
    send(serializer_->multipartFormRequestWithMethod(QStringLiteral("POST"), URLString, parameters, constructingBody,
                                                     nullptr),
         std::move(completion));
}

void HttpClient::GET(const QString& URLString, const Dictionary& parameters, Completion completion) const {
    send(serializer_->requestWithMethod(QStringLiteral("GET"), URLString, parameters, nullptr), std::move(completion));
}

void HttpClient::send(const URLRequest& request, Completion completion) const {
    start(request, acceptable_, true, std::move(completion));
}

void HttpClient::sendAsynchronousRequest(const URLRequest& request, Completion completion) {
    start(request, std::nullopt, false, std::move(completion));
}

void HttpClient::start(const URLRequest& request, std::optional<QSet<QString>> acceptable, bool checkStatus,
                       Completion completion) {
    auto transfer = std::make_shared<Transfer>();
    transfer->completion = std::move(completion);
    transfer->acceptable = std::move(acceptable);
    transfer->checkStatus = checkStatus;
    transfer->url = request.url;
    track(transfer);

    if (!request.url.isValid() || request.url.isEmpty()) {
        runloop::postMain([transfer] {
            HttpResponse r;
            r.error = {HttpError::Kind::BadRequest, QStringLiteral("Invalid address")};
            transfer->finish(r);
        });
        return;
    }

    QNetworkRequest qr(request.url);
    for (const auto& [field, value] : request.headers) qr.setRawHeader(field, value);
    qr.setAttribute(QNetworkRequest::CacheLoadControlAttribute,
                    request.cachePolicy == CachePolicy::ReloadIgnoringLocalCacheData
                        ? QNetworkRequest::AlwaysNetwork
                        : QNetworkRequest::PreferNetwork);
    if (request.cachePolicy == CachePolicy::ReloadIgnoringLocalCacheData) {
        qr.setRawHeader("Cache-Control", "no-cache");
    }
    qr.setTransferTimeout(0);  // the time-out runs on pf::Clock

    QNetworkReply* reply = manager().sendCustomRequest(qr, request.httpMethod.toUtf8(), request.httpBody);
    transfer->reply = reply;
    QObject::connect(reply, &QNetworkReply::finished, reply, [transfer] {
        if (transfer->done || !transfer->reply) return;
        transfer->finish(transfer->responseFromReply());
    });
    if (request.timeoutInterval > 0) {
        transfer->timeout.start(request.timeoutInterval, [transfer] {
            HttpResponse r;
            r.url = transfer->url;
            r.error = {HttpError::Kind::TimedOut, QStringLiteral("The request timed out.")};
            transfer->finish(r);
        });
    }
}

}  // namespace pf
