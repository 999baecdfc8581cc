#pragma once
// A request to send: method, address, headers, body, time-out and cache policy.

#include <QByteArray>
#include <QList>
#include <QPair>
#include <QString>
#include <QUrl>

namespace pf {

enum class CachePolicy {
    UseProtocolCachePolicy,        // the protocol's rules (the default)
    ReloadIgnoringLocalCacheData,  // always ask the server, never answer from a local cache
};

struct URLRequest {
    static constexpr double defaultTimeoutInterval = 60.0;

    QUrl url;
    QString httpMethod = QStringLiteral("GET");
    QList<QPair<QByteArray, QByteArray>> headers;
    QByteArray httpBody;
    double timeoutInterval = defaultTimeoutInterval;  // seconds on pf::Clock
    CachePolicy cachePolicy = CachePolicy::UseProtocolCachePolicy;

    // Sets a header, replacing one of the same name (any case).
    void setValue(const QByteArray& value, const QByteArray& field);
    // The header's value, or empty.
    QByteArray value(const QByteArray& field) const;
};

}  // namespace pf
