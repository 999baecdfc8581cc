/*
 * Turns a URLRequest into Qt's request and send call, reads the reply's body piece by piece under
 * a byte cap, and judges the finished reply. `refused` runs before anything is sent, and
 * `networkRequest` and `send` make the reply. `BodyReader::start` must follow right away, so that
 * its read-buffer size and slots are on the reply before data comes in. The reader hands each
 * piece to `take` and calls `over` once when the cap is crossed; `letGo` tears a reply down. Once
 * the reply has finished, `responseOf` builds the HttpResponse, and `cutShort` marks a body that
 * ended early.
 */
#include "platform/net/ReplyChecks.h"

#include "platform/net/HttpClient.h"

#include <memory>

namespace pf::reply_checks {

std::optional<qint64> announcedLength(QNetworkReply* reply, const QByteArray& method, int status) {
    // `status < 200` also catches a status of 0 or below, so no length is demanded when no real
    // status arrived.
    if (method.toUpper() == "HEAD" || status < 200 || status == 204 || status == 304) return std::nullopt;
    const QByteArray encoding = reply->rawHeader("Content-Encoding").trimmed().toLower();
    // Any coding other than none or identity drops the check, because the byte count Qt hands over
    // would not be the count the header announced.
    if (!encoding.isEmpty() && encoding != "identity") return std::nullopt;
    const QVariant length = reply->header(QNetworkRequest::ContentLengthHeader);
    if (!length.isValid()) return std::nullopt;
    return length.toLongLong();
}

std::optional<HttpError> cutShort(QNetworkReply* reply, const QByteArray& method, int status, qint64 bodySize) {
    const std::optional<qint64> length = announcedLength(reply, method, status);
    // Whole only when there was no transport error and either no length was announced or the
    // length matches. Example: Content-Length 1000 with 800 bytes read gives "ended after 800 of
    // 1000 bytes". A transport error with no length reports -1.
    if (!isTransportError(reply->error()) && (!length || *length == bodySize)) return std::nullopt;
    return HttpError{HttpError::Kind::Incomplete, QStringLiteral("The answer ended after %1 of %2 bytes: %3")
                                                      .arg(bodySize)
                                                      .arg(length.value_or(-1))
                                                      .arg(reply->errorString())};
}

std::optional<HttpError> refusedAnswer(QNetworkReply* reply, int status, const QString& mimeType,
                                       const std::optional<QSet<QString>>& acceptable) {
    // The reason phrase comes from the reply's attribute, so it may be empty; the number is always
    // shown.
    if (status < 200 || status > 299) {
        return HttpError{HttpError::Kind::BadStatus,
                         QStringLiteral("Request failed: %1 (%2)")
                             .arg(reply->attribute(QNetworkRequest::HttpReasonPhraseAttribute).toString())
                             .arg(status)};
    }
    if (acceptable && !acceptable->contains(mimeType)) {
        return HttpError{HttpError::Kind::UnacceptableContentType,
                         QStringLiteral("Request failed: unacceptable content-type: ") + mimeType};
    }
    return std::nullopt;
}

HttpError tooLarge(qint64 limit) {
    return {HttpError::Kind::TooLarge, QStringLiteral("The answer is larger than %1 bytes.").arg(limit)};
}

HttpError notWeb() {
    return {HttpError::Kind::BadRequest, QStringLiteral("Only http and https addresses are fetched.")};
}

std::optional<HttpError> refused(const URLRequest& request) {
    // Validity and emptiness are checked before the scheme, so an empty address is "Invalid
    // address" rather than `notWeb`.
    if (!request.url.isValid() || request.url.isEmpty()) {
        return HttpError{HttpError::Kind::BadRequest, QStringLiteral("Invalid address")};
    }
    if (!isWebAddress(request.url)) return notWeb();
    return std::nullopt;
}

QString mimeTypeOf(const QByteArray& contentType) {
    const int semicolon = contentType.indexOf(';');
    // Only the part before the first semicolon is kept: "Image/PNG; charset=x" becomes
    // "image/png". A value with no semicolon is used whole.
    return QString::fromLatin1(semicolon < 0 ? contentType : contentType.left(semicolon)).trimmed().toLower();
}

QNetworkRequest networkRequest(const URLRequest& request) {
    QNetworkRequest qr(request.url);
    for (const auto& [field, value] : request.headers) qr.setRawHeader(field, value);
    if (request.cachePolicy == CachePolicy::ReloadIgnoringLocalCacheData) {
        qr.setAttribute(QNetworkRequest::CacheLoadControlAttribute, QNetworkRequest::AlwaysNetwork);
        // The attribute only steers Qt's own cache; the header also asks caches along the way to
        // revalidate.
        qr.setRawHeader("Cache-Control", "no-cache");
    }
    qr.setTransferTimeout(0);  // the time-out runs on pf::Clock
    return qr;
}

QNetworkReply* send(QNetworkAccessManager& manager, const QNetworkRequest& qr, const QByteArray& method,
                    const QByteArray& body) {
    // The method is compared in upper case, so "get" also takes Qt's GET path; a GET that has a
    // body goes through the custom request.
    if (method.toUpper() == "GET" && body.isEmpty()) return manager.get(qr);
    return manager.sendCustomRequest(qr, method, body);
}

std::shared_ptr<BodyReader> BodyReader::start(QNetworkReply* reply, std::optional<qint64> limit, Take take,
                                              std::function<void()> over) {
    std::shared_ptr<BodyReader> reader(new BodyReader);
    reader->reply_ = reply;
    reader->limit_ = limit;
    reader->take_ = std::move(take);
    reader->overFn_ = std::move(over);
    // Qt holds back what its reader has not taken. Its transfer thread learns of the read buffer
    // only once the transfer has started: a GET has started (see `send`), a request with a body to
    // send starts on the reply's next turn, where the buffer is set again. Until Qt has it, a
    // server could be read ahead; that takes a thread starved at this very instant, and the reader
    // still cuts the body at its cap.
    reply->setReadBufferSize(pieceBytes);
    QMetaObject::invokeMethod(reply, [reply] { reply->setReadBufferSize(pieceBytes); }, Qt::QueuedConnection);
    // Runs when the headers arrive, so a Content-Length over the limit cuts the transfer before
    // any body is read. Example: a 40 MiB length against a 32 MiB limit calls `cut` at once.
    QObject::connect(reply, &QNetworkReply::metaDataChanged, reply, [reader] {
        if (reader->stopped_ || !reader->limit_) return;
        const QVariant length = reader->reply_->header(QNetworkRequest::ContentLengthHeader);
        if (length.isValid() && length.toLongLong() > *reader->limit_) reader->cut();
    });
    QObject::connect(reply, &QNetworkReply::readyRead, reply, [reader] { reader->readAvailable(); });
    return reader;
}

bool BodyReader::readAvailable() {
    while (!stopped_ && reply_->bytesAvailable() > 0) {
        const QByteArray piece = reply_->read(pieceBytes);
        if (piece.isEmpty()) break;
        // The check comes before `read_` is raised, so `read_` never passes the limit; the piece
        // that would cross it is dropped, not taken.
        if (limit_ && read_ + piece.size() > *limit_) {
            cut();
            break;
        }
        read_ += piece.size();
        // A refusal from `take` stops reading without running `over`, which belongs to the limit
        // alone.
        if (take_ && !take_(piece)) stopped_ = true;
    }
    return !stopped_;
}

void BodyReader::cut() {
    if (stopped_) return;
    // `stopped_` is set before `over` runs, so a `readAvailable` or `cut` reached from inside
    // `over` takes nothing and does not run it again.
    stopped_ = true;
    // What `over` does (it may end the transfer and let the reply go) comes last.
    if (std::function<void()> fn = std::move(overFn_)) fn();
}

void letGo(QNetworkReply* reply) {
    // The connections go first, so the signals the abort raises reach none of the reader's or
    // transfer's slots.
    QObject::disconnect(reply, nullptr, reply, nullptr);
    reply->abort();
    reply->deleteLater();
}

HttpResponse responseOf(QNetworkReply* reply, const QByteArray& method, const QUrl& url, QByteArray body,
                        qint64 bodyBytes) {
    HttpResponse r;
    r.url = url;
    const QVariant status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
    // No HTTP status means no answer came at all, so headers and body are not looked at.
    if (!status.isValid()) {
        r.error = {HttpError::Kind::Network, reply->errorString()};
        return r;
    }
    r.statusCode = status.toInt();
    r.headers = reply->rawHeaderPairs();
    r.mimeType = mimeTypeOf(reply->rawHeader("Content-Type"));
    r.body = std::move(body);
    // A body is whole only when the transfer ended cleanly and it has its announced length.
    if (const std::optional<HttpError> cut = cutShort(reply, method, r.statusCode, bodyBytes)) r.error = *cut;
    return r;
}

}  // namespace pf::reply_checks
