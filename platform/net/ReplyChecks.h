#pragma once
// The checks that tell a whole answer from a cut one, shared by the transfer kinds of this folder.

#include "platform/net/HttpResponse.h"

#include <QNetworkReply>
#include <QNetworkRequest>

#include <optional>

namespace pf::reply_checks {

// Errors of the transfer itself (connection, time-out, proxy, framing), as opposed to the errors
// that Qt derives from an HTTP status.
inline bool isTransportError(QNetworkReply::NetworkError e) {
    const int code = static_cast<int>(e);
    return (code >= 1 && code <= 199) || e == QNetworkReply::ProtocolFailure;
}

// The Content-Length that the body must match: none for answers without a body (HEAD, 1xx, 204,
// 304) and for compressed bodies, which Qt hands over decompressed.
inline std::optional<qint64> announcedLength(QNetworkReply* reply, const QByteArray& method, int status) {
    if (method.toUpper() == "HEAD" || status < 200 || status == 204 || status == 304) return std::nullopt;
    const QByteArray encoding = reply->rawHeader("Content-Encoding").trimmed().toLower();
    if (!encoding.isEmpty() && encoding != "identity") return std::nullopt;
    const QVariant length = reply->header(QNetworkRequest::ContentLengthHeader);
    if (!length.isValid()) return std::nullopt;
    return length.toLongLong();
}

// Incomplete when an error ended the transfer or the body is not as long as announced.
inline std::optional<HttpError> cutShort(QNetworkReply* reply, const QByteArray& method, int status, qint64 bodySize) {
    const std::optional<qint64> length = announcedLength(reply, method, status);
    if (!isTransportError(reply->error()) && (!length || *length == bodySize)) return std::nullopt;
    return HttpError{HttpError::Kind::Incomplete, QStringLiteral("The answer ended after %1 of %2 bytes: %3")
                                                      .arg(bodySize)
                                                      .arg(length.value_or(-1))
                                                      .arg(reply->errorString())};
}

inline HttpError tooLarge(qint64 limit) {
    return {HttpError::Kind::TooLarge, QStringLiteral("The answer is larger than %1 bytes.").arg(limit)};
}

inline HttpError notWeb() {
    return {HttpError::Kind::BadRequest, QStringLiteral("Only http and https addresses are fetched.")};
}

}  // namespace pf::reply_checks
