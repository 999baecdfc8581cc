/*
 * Builds the shape tests of Expect and sends a request by its Via. The waiting form wraps the
 * handler with checked, so a decoded answer of the wrong shape goes to failed with what it lacks.
 * listOf reduces an answer to its "list" array.
 */
#include "src/net/ServiceRequest.h"

#include "src/config/NSObject+NotNull.h"
#include "src/net/HttpTool.h"

ServiceRequest::Expect ServiceRequest::Expect::anything() { return {}; }

ServiceRequest::Expect ServiceRequest::Expect::object() {
    return {[](const pf::Value& answer) { return answer.isDictionary(); }, QStringLiteral("an object")};
}

ServiceRequest::Expect ServiceRequest::Expect::array() {
    return {[](const pf::Value& answer) { return answer.isArray(); }, QStringLiteral("an array")};
}

ServiceRequest::Expect ServiceRequest::Expect::list() {
    // Checks only that the answer is a dictionary, as object does. A "list" that is missing or not
    // an array is left to listOf, which makes it an empty value rather than a failure.
    return {[](const pf::Value& answer) { return answer.isDictionary(); }, QStringLiteral("an object")};
}

ServiceRequest::Expect ServiceRequest::Expect::filled(const QString& key) {
    // The failure text quotes the key: filled("id") fails with lacking("\"id\"") when isNotEmpty
    // rejects the answer's "id".
    return {[key](const pf::Value& answer) { return isNotEmpty(answer[key]); }, QLatin1Char('"') + key + QLatin1Char('"')};
}

void ServiceRequest::send(Handler handle) const {
    // The form that does not wait hands the handler straight on, with no shape check and no
    // failure callback.
    if (via == Via::PublicGet) return HttpTool::weatherPostWithUrl(path, parameters, std::move(handle));
    WebHttpService::postWithUrl(path, parameters, std::move(handle));
}

void ServiceRequest::send(Handler handle, RequestFailed failed) const {
    // failed is copied into the shape check and then moved to the request path, so wrong shapes
    // and failed transfers reach the same callback.
    Handler answered = checked(expect, std::move(handle), failed);
    if (via == Via::PublicGet) {
        return HttpTool::weatherPostWithUrl(path, parameters, std::move(answered), std::move(failed));
    }
    WebHttpService::post(path, parameters, std::move(answered), std::move(failed));
}

ServiceRequest::Handler ServiceRequest::checked(Expect expect, Handler handle, RequestFailed failed) {
    return [expect = std::move(expect), handle = std::move(handle), failed = std::move(failed)](const pf::Value& answer) {
        if (!expect.accepts(answer)) {
            if (failed) failed(requestfailure::lacking(expect.what));
            return;
        }
        if (handle) handle(answer);
    };
}

ServiceRequest::Handler ServiceRequest::listOf(Handler success) {
    return [success = std::move(success)](const pf::Value& answer) {
        const pf::Value& list = answer["list"];
        // Anything but an array under "list" gives success a default Value: {"result":"fail"}
        // brings no items.
        if (success) success(list.isArray() ? list : pf::Value());
    };
}
