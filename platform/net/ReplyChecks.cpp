#include "platform/net/ReplyChecks.h"

#include "platform/net/HttpClient.h"

#include <memory>

namespace pf::reply_checks {

std::optional<qint64> announcedLength(QNetworkReply* reply, const QByteArray& method, int status) {
    if (method.toUpper() == "HEAD" || status < 200 || status == 204 || status == 304) return std::nullopt;
    const QByteArray encoding = reply->rawHeader("Content-Encoding").trimmed().toLower();
    if (!encoding.isEmpty() && encoding != "identity") return std::nullopt;
    const QVariant length = reply->header(QNetworkRequest::ContentLengthHeader);
    if (!length.isValid()) return std::nullopt;
    return length.toLongLong();
}

std::optional<HttpError> cutShort(QNetworkReply* reply, const QByteArray& method, int status, qint64 bodySize) {
    const std::optional<qint64> length = announcedLength(reply, method, status);
    if (!isTransportError(reply->error()) && (!length || *length == bodySize)) return std::nullopt;
    return HttpError{HttpError::Kind::Incomplete, QStringLiteral("The answer ended after %1 of %2 bytes: %3")
                                                      .arg(bodySize)
                                                      .arg(length.value_or(-1))
                                                      .arg(reply->errorString())};
}

HttpError tooLarge(qint64 limit) {
    return {HttpError::Kind::TooLarge, QStringLiteral("The answer is larger than %1 bytes.").arg(limit)};
}

HttpError notWeb() {
    return {HttpError::Kind::BadRequest, QStringLiteral("Only http and https addresses are fetched.")};
}

std::optional<HttpError> refused(const URLRequest& request) {
    if (!request.url.isValid() || request.url.isEmpty()) {
        return HttpError{HttpError::Kind::BadRequest, QStringLiteral("Invalid address")};
    }
    if (!isWebAddress(request.url)) return notWeb();
    return std::nullopt;
}

QString mimeTypeOf(const QByteArray& contentType) {
    const int semicolon = contentType.indexOf(';');
    return QString::fromLatin1(semicolon < 0 ? contentType : contentType.left(semicolon)).trimmed().toLower();
}

QNetworkRequest networkRequest(const URLRequest& request) {
    QNetworkRequest qr(request.url);
    for (const auto& [field, value] : request.headers) qr.setRawHeader(field, value);
    if (request.cachePolicy == CachePolicy::ReloadIgnoringLocalCacheData) {
        qr.setAttribute(QNetworkRequest::CacheLoadControlAttribute, QNetworkRequest::AlwaysNetwork);
        qr.setRawHeader("Cache-Control", "no-cache");
    }
    qr.setTransferTimeout(0);  // the time-out runs on pf::Clock
    return qr;
}

void watchBodySize(QNetworkReply* reply, const QObject* context, qint64 limit, std::function<void()> over) {
    auto said = std::make_shared<bool>(false);
    auto check = [said, limit, over = std::move(over)](qint64 bytes) {
        if (bytes <= limit || *said) return;
        *said = true;
        if (over) over();
    };
    QObject::connect(reply, &QNetworkReply::metaDataChanged, context, [reply, check] {
        const QVariant length = reply->header(QNetworkRequest::ContentLengthHeader);
        if (length.isValid()) check(length.toLongLong());
    });
    QObject::connect(reply, &QNetworkReply::downloadProgress, context, [check](qint64 received, qint64) {
        check(received);
    });
}

HttpResponse responseOf(QNetworkReply* reply, const QByteArray& method, const QUrl& url) {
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
    // A body is whole only when the transfer ended cleanly and it has its announced length.
    if (const std::optional<HttpError> cut = cutShort(reply, method, r.statusCode, r.body.size())) r.error = *cut;
    return r;
}

}  // namespace pf::reply_checks
