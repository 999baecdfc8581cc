#pragma once
// The checks of an answer, shared by the transfer kinds of this folder (the client's transfers and
// downloads, the blocking transfer): which addresses are sent, how a request becomes Qt's, the
// watch on a body's size, and what tells a whole answer from a cut one.

#include "platform/net/HttpResponse.h"
#include "platform/net/URLRequest.h"

#include <QNetworkReply>
#include <QNetworkRequest>

#include <functional>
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
std::optional<qint64> announcedLength(QNetworkReply* reply, const QByteArray& method, int status);

// Incomplete when an error ended the transfer or the body is not as long as announced.
std::optional<HttpError> cutShort(QNetworkReply* reply, const QByteArray& method, int status, qint64 bodySize);

HttpError tooLarge(qint64 limit);
HttpError notWeb();

// Why the request is not sent: an invalid or empty address, or one that is not http(s) with a host.
std::optional<HttpError> refused(const URLRequest& request);

// The MIME type of a Content-Type value: no parameters, no surrounding blanks, lower case.
QString mimeTypeOf(const QByteArray& contentType);

// Qt's request for ours: its address and headers; with ReloadIgnoringLocalCacheData always from
// the network, with "Cache-Control: no-cache". Qt's own transfer time-out is off: the request's
// runs on pf::Clock.
QNetworkRequest networkRequest(const URLRequest& request);

// Watches the body's size while it arrives: `over` runs (at most once) as soon as the announced
// length or the bytes received pass `limit`. The watch lives as long as `context`.
void watchBodySize(QNetworkReply* reply, const QObject* context, qint64 limit, std::function<void()> over);

// The answer that a finished reply holds: status, headers, MIME type and body. No status is a
// Network error; a body that is not whole (cutShort) is Incomplete.
HttpResponse responseOf(QNetworkReply* reply, const QByteArray& method, const QUrl& url);

}  // namespace pf::reply_checks
