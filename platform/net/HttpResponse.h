#pragma once
// The outcome of one transfer: what the server answered (if anything) and why it failed (if it did).

#include <QByteArray>
#include <QList>
#include <QPair>
#include <QString>
#include <QUrl>

#include <optional>

namespace pf {

struct HttpError {
    enum class Kind {
        None,
        Network,                  // no answer: connection refused, reset, host not found, ...
        TimedOut,                 // no answer within the request's time-out
        BadStatus,                // an answer with a status outside 200-299
        UnacceptableContentType,  // an answer of a content type that the client does not accept
        BadRequest,               // the request could not be built (an invalid address)
        Undecodable,              // set by a reader of the answer whose body it cannot decode
        Incomplete,               // the answer ended before the whole body arrived
        Cancelled,                // the caller cancelled the transfer
        File,                     // a download's file could not be written or put in place
        TooLarge,                 // the body is larger than the request allows
    };
    Kind kind = Kind::None;
    QString text;
};

struct HttpResponse {
    QUrl url;
    int statusCode = 0;  // 0: no HTTP answer arrived
    QList<QPair<QByteArray, QByteArray>> headers;
    QString mimeType;    // the Content-Type without parameters, lower case
    QByteArray body;
    HttpError error;

    bool failed() const { return error.kind != HttpError::Kind::None; }
    // The header's value, or empty.
    QByteArray header(const QByteArray& field) const;
    // The body as text, or no value when there is no body or it is not UTF-8.
    [[nodiscard]] std::optional<QString> bodyText() const;
};

}  // namespace pf
