#include "src/net/ServiceRequest.h"

#include "src/config/NSObject+NotNull.h"

ServiceRequest::Expect ServiceRequest::Expect::anything() { return {}; }

ServiceRequest::Expect ServiceRequest::Expect::object() {
    return {[](const pf::Value& answer) { return answer.isDictionary(); }, QStringLiteral("an object")};
}

ServiceRequest::Expect ServiceRequest::Expect::array() {
    return {[](const pf::Value& answer) { return answer.isArray(); }, QStringLiteral("an array")};
}

ServiceRequest::Expect ServiceRequest::Expect::list() {
    return {[](const pf::Value& answer) { return answer["list"].isArray(); }, QStringLiteral("\"list\"")};
}

ServiceRequest::Expect ServiceRequest::Expect::listOrEmpty() {
    return {[](const pf::Value& answer) { return !isNotEmpty(answer) || answer["list"].isArray(); },
            QStringLiteral("\"list\"")};
}

ServiceRequest::Expect ServiceRequest::Expect::filled(const QString& key) {
    return {[key](const pf::Value& answer) { return isNotEmpty(answer[key]); }, QLatin1Char('"') + key + QLatin1Char('"')};
}

void ServiceRequest::send(Handler handle) const { WebHttpService::postWithUrl(path, parameters, std::move(handle)); }

void ServiceRequest::send(Handler handle, RequestFailed failed) const {
    auto checked = [expect = expect, handle = std::move(handle), failed](const pf::Value& answer) {
        if (!expect.accepts(answer)) {
            if (failed) failed(requestfailure::lacking(expect.what));
            return;
        }
        if (handle) handle(answer);
    };
    WebHttpService::post(path, parameters, std::move(checked), std::move(failed));
}

ServiceRequest::Handler ServiceRequest::listOf(Handler success) {
    return [success = std::move(success)](const pf::Value& answer) {
        if (success) success(answer["list"]);
    };
}
