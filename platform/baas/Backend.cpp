/*
 * Talks to a Parse-style REST service from one process-wide state that holds the application id,
 * client key and server address set through Backend. Every request built by request() goes to
 * "classes/{class}" under that address and carries the id and key as headers. save posts a
 * record's fields as JSON and stores the objectId the service answers; find sends the constraints
 * as a "where" parameter and turns each dictionary in "results" into a record through fromAnswer.
 * Both first ask notReady and, when something is missing, post the reason to the main run loop
 * instead of sending anything.
 */
#include "platform/baas/Backend.h"

#include "platform/foundation/Json.h"
#include "platform/foundation/RunLoop.h"
#include "platform/net/HTTPRequestSerializer.h"
#include "platform/net/HttpClient.h"

namespace pf {

namespace {

struct State {
    QString appId;
    QString clientKey;
    QString server;
};

// A function-local static, made on first use; reset() overwrites it with a default State, clearing
// the id, key and address together.
State& state() {
    static State s;
    return s;
}

const QString kObjectId = QStringLiteral("objectId");

// Why nothing can be sent, or "" when the client is ready.
QString notReady() {
    // The address is checked first, so with neither address nor id set the reason given is "no
    // backend address".
    if (state().server.isEmpty()) return QStringLiteral("no backend address");
    if (!Backend::isConfigured()) return QStringLiteral("no backend application id");
    return {};
}

URLRequest request(const QString& method, const QString& className, const QByteArray& query) {
    URLRequest r;
    QString address = state().server + QStringLiteral("classes/") + QString::fromUtf8(QUrl::toPercentEncoding(className));
    // The query comes already serialized from the caller and is appended unchanged.
    if (!query.isEmpty()) address += QLatin1Char('?') + QString::fromLatin1(query);
    r.url = QUrl(address);
    r.httpMethod = method;
    r.timeoutInterval = Backend::timeoutSec;
    // Local cache is ignored so each find sees the service's current records rather than an
    // earlier answer.
    r.cachePolicy = CachePolicy::ReloadIgnoringLocalCacheData;
    r.setValue(state().appId.toUtf8(), "X-Parse-Application-Id");
    r.setValue(state().clientKey.toUtf8(), "X-Parse-Client-Key");
    return r;
}

HttpClient jsonClient() {
    HttpClient client;
    // Restricts the client to JSON answers, the only kind the completions decode.
    client.setAcceptableContentTypes(QSet<QString>{QStringLiteral("application/json")});
    return client;
}

// The service's reason for a refusal ({"code", "error"}), else the transfer's.
QString errorOf(const HttpResponse& response) {
    // The service's own "error" text wins even when the transfer is marked failed; otherwise the
    // transfer's error text, and "no answer" when that is empty too.
    if (auto answer = json::decode(response.body); answer && (*answer)["error"].isString()) {
        return (*answer)["error"].toString();
    }
    return response.error.text.isEmpty() ? QStringLiteral("no answer") : response.error.text;
}

}  // namespace

void Backend::setApplicationId(const QString& appId, const QString& clientKey) {
    state().appId = appId;
    state().clientKey = clientKey;
}
bool Backend::isConfigured() { return !state().appId.isEmpty() && !state().clientKey.isEmpty(); }
QString Backend::applicationId() { return state().appId; }
void Backend::setServerAddress(const QString& address) {
    state().server = address;
    if (!address.isEmpty() && !address.endsWith(QLatin1Char('/'))) state().server += QLatin1Char('/');
}
QString Backend::serverAddress() { return state().server; }
void Backend::reset() { state() = State(); }

// ---- records --------------------------------------------------------------------------------

BackendRecord::BackendRecord(QString className) : className_(std::move(className)) {}

// objectId goes to its own member and never into fields_, so the fields sent by save never include
// it.
std::shared_ptr<BackendRecord> BackendRecord::fromAnswer(const QString& className, const Value& answer) {
    auto record = std::make_shared<BackendRecord>(className);
    for (const auto& [key, value] : answer.toDictionary()) {
        if (key == kObjectId) record->objectId_ = value.toString();
        else record->fields_.set(key, value);
    }
    return record;
}

void BackendRecord::save(const std::shared_ptr<BackendRecord>& record, SaveCompletion completion) {
    if (!record) return;
    if (const QString why = notReady(); !why.isEmpty()) {
        // Posted rather than called at once, so the completion never runs inside the caller's save
        // or find call.
        runloop::postMain([completion, why] {
            if (completion) completion(false, why);
        });
        return;
    }
    URLRequest r = request(QStringLiteral("POST"), record->className_, {});
    r.setValue("application/json", "Content-Type");
    r.httpBody = json::encode(Value(record->fields_));
    // The lambda holds the shared_ptr, which keeps the record alive until the answer arrives and
    // its id is stored.
    jsonClient().send(r, [record, completion](const HttpResponse& response) {
        std::optional<Value> answer = response.failed() ? std::nullopt : json::decode(response.body);
        // Success needs a non-empty objectId; a decoded answer without one is reported as "no
        // object id".
        const QString id = answer ? (*answer)[kObjectId].toString() : QString();
        if (id.isEmpty()) {
            if (completion) completion(false, response.failed() ? errorOf(response) : QStringLiteral("no object id"));
            return;
        }
        record->objectId_ = id;
        if (completion) completion(true, QString());
    });
}

// ---- queries --------------------------------------------------------------------------------

BackendQuery::BackendQuery(QString className) : className_(std::move(className)) {}

void BackendQuery::whereEqual(const QString& key, Value value) { where_.set(key, std::move(value)); }

QByteArray BackendQuery::whereText() const { return json::encode(Value(where_)); }

void BackendQuery::find(FindCompletion completion) const {
    if (const QString why = notReady(); !why.isEmpty()) {
        runloop::postMain([completion, why] {
            if (completion) completion({}, why);
        });
        return;
    }
    // The constraints travel as JSON text inside one "where" parameter, e.g. whereEqual("city",
    // "A") gives where={"city":"A"}, serialized by HTTPRequestSerializer::queryString.
    const Dictionary query{{QStringLiteral("where"), QString::fromUtf8(whereText())}};
    const URLRequest r = request(QStringLiteral("GET"), className_, HTTPRequestSerializer::queryString(query));
    // The class name is copied into the completion so it does not depend on this query object once
    // find returns.
    jsonClient().send(r, [className = className_, completion](const HttpResponse& response) {
        std::optional<Value> answer = response.failed() ? std::nullopt : json::decode(response.body);
        if (!answer || !(*answer)["results"].isArray()) {
            if (completion) completion({}, response.failed() ? errorOf(response) : QStringLiteral("no results"));
            return;
        }
        Records records;
        for (const Value& item : (*answer)["results"].toArray()) {
            // Items of "results" that are not dictionaries are skipped without an error.
            if (item.isDictionary()) records.push_back(BackendRecord::fromAnswer(className, item));
        }
        if (completion) completion(records, QString());
    });
}

}  // namespace pf
