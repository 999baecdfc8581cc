#pragma once
// The backend-as-a-service client: records of named classes kept by a hosted service that speaks
// the Parse REST API ("classes/{Class}" under the service address). The app gives it its
// application id and client key at launch; they stay in memory, go out only as the request
// headers the protocol names, and are never logged.
//
// Records are queried and saved in the background: the request runs on the asynchronous HTTP
// client and the completion runs once, on the main run loop. With no service address or no
// application id nothing is sent and the completion reports the error on the next turn of the
// main run loop.

#include "platform/foundation/Value.h"

#include <QString>

#include <functional>
#include <memory>
#include <vector>

namespace pf {

class Backend {
public:
    static void setApplicationId(const QString& appId, const QString& clientKey);
    static bool isConfigured();
    static QString applicationId();
    // The service address, ending in "/" ("http://host/parse/"); "classes/..." is joined to it.
    static void setServerAddress(const QString& address);
    static QString serverAddress();
    // Seconds on pf::Clock before a request fails with no answer.
    static constexpr double timeoutSec = 30.0;
    static void reset();
};

// One record of a class: its keys, and the service's object id once saved or found.
class BackendRecord {
public:
    explicit BackendRecord(QString className);

    QString className() const { return className_; }
    QString objectId() const { return objectId_; }
    const Dictionary& fields() const { return fields_; }
    const Value& value(const QString& key) const { return fields_[key]; }
    void set(const QString& key, Value value) { fields_.set(key, std::move(value)); }

    // Creates the record on the service with its keys. The completion gets whether it worked and,
    // when it did not, why; on success the record has its object id. The record is kept alive
    // until the completion has run.
    using SaveCompletion = std::function<void(bool succeeded, const QString& error)>;
    static void save(const std::shared_ptr<BackendRecord>& record, SaveCompletion completion);

    // A record made from the service's answer ("objectId" and the keys).
    static std::shared_ptr<BackendRecord> fromAnswer(const QString& className, const Value& answer);

private:
    QString className_;
    QString objectId_;
    Dictionary fields_;
};

// A query of the records of one class whose keys equal the values given.
class BackendQuery {
public:
    explicit BackendQuery(QString className);

    void whereEqual(const QString& key, Value value);
    // The constraints as the protocol's "where" text: a JSON object of key and value.
    QByteArray whereText() const;

    // Finds the matching records. The completion gets them (none on failure) and, on failure,
    // why (empty on success).
    using Records = std::vector<std::shared_ptr<BackendRecord>>;
    using FindCompletion = std::function<void(const Records& records, const QString& error)>;
    void find(FindCompletion completion) const;

private:
    QString className_;
    Dictionary where_;
};

}  // namespace pf
