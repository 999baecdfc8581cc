#pragma once
// A request to send: method, address, headers, body, time-out, cache policy and the limits of its
// answer. Only http and https addresses are sent.

#include <QByteArray>
#include <QList>
#include <QPair>
#include <QString>
#include <QUrl>

#include <optional>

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
    // The largest body taken; a larger one (announced or arriving) fails the transfer. No value:
    // `defaultMaximumBodyBytes` for an answer kept in memory, no limit for a download into a file.
    std::optional<qint64> maximumBodyBytes;
    static constexpr qint64 defaultMaximumBodyBytes = 32LL * 1024 * 1024;
    // A download into a file fails as timed out when fewer bytes than this rate arrive within any
    // `rateWindowSeconds` (0: no floor); the time-out above counts from the last data.
    double minimumBytesPerSecond = 1024;
    static constexpr double rateWindowSeconds = 30;

    // Sets a header, replacing one of the same name (any case).
    void setValue(const QByteArray& value, const QByteArray& field);
    // The header's value, or empty.
    QByteArray value(const QByteArray& field) const;
};

}  // namespace pf
