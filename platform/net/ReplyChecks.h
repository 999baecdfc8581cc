#pragma once
// The checks of an answer, shared by the transfer kinds of this folder (the client's transfers and
// downloads, the blocking transfer): which addresses are sent, how a request becomes Qt's, how a
// body is read and cut at its cap as it arrives, what tells a whole answer from a cut one, and
// which answers are taken (a 2xx status, an accepted type).

#include "platform/net/HttpResponse.h"
#include "platform/net/URLRequest.h"

#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QSet>
#include <QString>

#include <functional>
#include <memory>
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

// Why an answer that came is not taken: a status outside 2xx (BadStatus), or a MIME type outside
// `acceptable` (UnacceptableContentType; no value takes every type).
std::optional<HttpError> refusedAnswer(QNetworkReply* reply, int status, const QString& mimeType,
                                       const std::optional<QSet<QString>>& acceptable);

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

// Sends the request with the manager: a GET without a body through Qt's own GET, which starts the
// transfer at once (a request with a body to send starts on the reply's next turn). Either way the
// reader started on the reply right after (BodyReader::start) reaches the transfer before its
// answer can in all but a starved thread.
QNetworkReply* send(QNetworkAccessManager& manager, const QNetworkRequest& qr, const QByteArray& method,
                    const QByteArray& body);

// How far Qt reads a body ahead of its reader: a transfer holds at most this much of its body
// that its reader has not taken yet.
inline constexpr qint64 pieceBytes = 256 * 1024;

// Reads a reply's body as it arrives, whatever the server says or does not say about its length:
// Qt reads no more than `pieceBytes` ahead (the reply's read buffer), and each piece goes to
// `take` as soon as it is there. The body is cut as soon as its announced length or the bytes
// arrived would pass `limit` (no value: no limit): `over` runs, once, and nothing more is taken, so
// a transfer holds no more than its limit and one piece (see `send` for when Qt learns of it). `take` answers false when it ended the
// transfer (nothing more is read then). Everything runs on the reply's thread: the reply is the
// context of the reader's connections, which go with it.
class BodyReader {
public:
    using Take = std::function<bool(const QByteArray& piece)>;

    [[nodiscard]] static std::shared_ptr<BodyReader> start(QNetworkReply* reply, std::optional<qint64> limit, Take take,
                                                           std::function<void()> over);

    // Takes what has arrived and is not taken yet (a transfer calls it once more as it finishes);
    // false once the body is over its limit or `take` has refused a piece.
    bool readAvailable();
    qint64 bytesRead() const { return read_; }

private:
    BodyReader() = default;
    void cut();

    QNetworkReply* reply_ = nullptr;  // lives as long as the reader's connections
    std::optional<qint64> limit_;
    Take take_;
    std::function<void()> overFn_;
    qint64 read_ = 0;
    bool stopped_ = false;
};

// Ends a reply for good, on its thread: the connections whose context is the reply (a reader's, a
// transfer's) go, a transfer still running is aborted (Qt's own links to the transfer stay, so the
// abort reaches the connection, which closes), and the reply is deleted on a later turn.
void letGo(QNetworkReply* reply);

// The answer that a finished reply holds: status, headers, MIME type and `body` (what its reader
// kept of the `bodyBytes` it took: all of them, or none when they went elsewhere). No status is a
// Network error; a body that is not whole (cutShort) is Incomplete.
HttpResponse responseOf(QNetworkReply* reply, const QByteArray& method, const QUrl& url, QByteArray body,
                        qint64 bodyBytes);

}  // namespace pf::reply_checks
