/*
 * Sends POST requests to the web API through RequestCore with one shared set of rules. The
 * postWithUrl and postTarget overloads fill in defaults (empty target, no result class, no
 * add-or-update, empty failure) and end in the seven-argument postTarget, which puts the
 * configured web API base in front of the url. postTargetWithWholeUrl sends the url unchanged.
 * postWithUrlBody bypasses RequestCore with its own HTTP client and accepts only a JSON object as
 * the answer.
 */
#include "src/net/BaseService.h"

#include "platform/foundation/Log.h"
#include "platform/net/HttpClient.h"
#include "src/config/SysConfig.h"
#include "src/net/RequestCore.h"

namespace {

// Built once on first use and shared by every request; it admits text/html and application/json
// answers and hands printfUrlInfo to RequestCore.
const RequestCore::Rules& rules() {
    static const RequestCore::Rules rules{{QStringLiteral("text/html"), QStringLiteral("application/json")}, false,
                                          false, &BaseService::printfUrlInfo};
    return rules;
}

}  // namespace

void BaseService::postWithUrl(const QString& url, const pf::Dictionary& parameters, Success success) {
    postWithUrl(url, parameters, std::move(success), Failure());
}

void BaseService::postWithUrl(const QString& url, const pf::Dictionary& parameters, Success success, Failure) {
    postTarget(Target(), url, parameters, nullptr, false, std::move(success), Failure());
}

void BaseService::postTarget(const Target& target, const QString& url, const pf::Dictionary& parameters,
                             Success success) {
    postTarget(target, url, parameters, nullptr, false, std::move(success), Failure());
}

void BaseService::postWithUrl(const QString& url, const pf::Dictionary& parameters, const DomainClass* resultClass,
                              Success success) {
    postWithUrl(url, parameters, resultClass, std::move(success), Failure());
}

void BaseService::postTarget(const Target& target, const QString& url, const pf::Dictionary& parameters,
                             const DomainClass* resultClass, Success success) {
    postTarget(target, url, parameters, resultClass, false, std::move(success), Failure());
}

void BaseService::postWithUrl(const QString& url, const pf::Dictionary& parameters, const DomainClass* resultClass,
                              Success success, Failure failure) {
    postTarget(Target(), url, parameters, resultClass, false, std::move(success), std::move(failure));
}

void BaseService::postTarget(const Target&, const QString& url, const pf::Dictionary& parameters,
                             const DomainClass* resultClass, bool addOrUpdate, Success success) {
    postTarget(Target(), url, parameters, resultClass, addOrUpdate, std::move(success), Failure());
}

// The url is appended to SysConfig::getWebAPI() by plain concatenation, with no separator
// inserted: base "B/" with "x.action" gives "B/x.action".
void BaseService::postTarget(const Target& target, const QString& url, const pf::Dictionary& parameters,
                             const DomainClass* resultClass, bool addOrUpdate, Success success, Failure failure) {
    RequestCore::post(rules(), target, SysConfig::getWebAPI() + url, parameters, resultClass, addOrUpdate,
                      std::move(success), std::move(failure));
}

// Unlike postTarget, the url goes to RequestCore as given, without the web API base.
void BaseService::postTargetWithWholeUrl(const Target& target, const QString& url, const pf::Dictionary& parameters,
                                         const DomainClass* resultClass, bool addOrUpdate, Success success,
                                         Failure failure) {
    RequestCore::post(rules(), target, url, parameters, resultClass, addOrUpdate, std::move(success),
                      std::move(failure));
}

void BaseService::postWithWholeUrl(const QString& url, const pf::Dictionary& parameters, Success success) {
    postTargetWithWholeUrl(Target(), url, parameters, nullptr, false, std::move(success), Failure());
}

void BaseService::responseData(const pf::Value& answer, const DomainClass* resultClass, bool addOrUpdate,
                               const Success& success) {
    WebHttpService::responseData(answer, resultClass, addOrUpdate, success);
}

// Writes only the fixed word "RELEASE"; the parameters and url it receives are not logged.
void BaseService::printfUrlInfo(const pf::Dictionary&, const QString&) { pf::log(QStringLiteral("RELEASE")); }

void BaseService::postWithUrlBody(const QString& url, const pf::Value&, Success success, Failure failure) {
    pf::HttpClient client;
    // This client accepts only text/plain answers, unlike the shared rules above.
    client.setAcceptableContentTypes(QSet<QString>{QStringLiteral("text/plain")});
    client.POST(url, pf::Dictionary(), [success, failure](const pf::HttpResponse& response) {
        // A transport failure reaches failure, if one was given, and skips decoding.
        if (response.failed()) {
            if (failure) failure(response, response.error);
            return;
        }
        // Decoding admits an object or an array at the top level, but only an object counts as
        // success below.
        const RequestCore::Decoded decoded =
            RequestCore::decodeBody(response.body, RequestCore::TopLevel::ObjectOrArray);
        if (decoded.value && decoded.value->isDictionary()) {
            if (success) success(*decoded.value);
        } else if (failure) {
            // A body that would not decode reports its decoding error; a decoded array or other
            // non-object reports that an object was lacking.
            failure(response, decoded.failed ? RequestCore::undecodable(decoded.error)
                                             : requestfailure::lacking(QStringLiteral("an object")));
        }
    });
}
