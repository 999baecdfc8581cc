/*
 * Routes the form interface's posts through RequestCore with rules of its own, on an address built
 * by joining the "Web TempAPI" base and the path. The answer mapping, the body post and the log
 * hook are handed straight to WebHttpService or kept fixed.
 */
#include "src/net/HttpRequest.h"

#include "platform/foundation/Log.h"
#include "src/config/SysConfig.h"
#include "src/net/RequestCore.h"

namespace {

const RequestCore::Rules& rules() {
    // The fields in order: the accepted content types, whether array answers reach the success
    // callback (here yes), whether a failed post's raw text reaches it (here no), and the log
    // hook. The rules are built once, on the first call.
    static const RequestCore::Rules rules{{QStringLiteral("text/html"), QStringLiteral("application/json"),
                                           QStringLiteral("text/json"), QStringLiteral("text/plain"),
                                           QStringLiteral("text/javascript")},
                                          true, false, &HttpRequest::printfUrlInfo};
    return rules;
}

}  // namespace

void HttpRequest::postWithUrl(const QString& url, const pf::Dictionary& parameters, Success success) {
    postWithUrl(url, parameters, std::move(success), Failure());
}

void HttpRequest::postWithUrl(const QString& url, const pf::Dictionary& parameters, Success success, Failure) {
    postTarget(Target(), url, parameters, nullptr, false, std::move(success), Failure());
}

void HttpRequest::postTarget(const Target& target, const QString& url, const pf::Dictionary& parameters,
                             const DomainClass* resultClass, bool addOrUpdate, Success success, Failure failure) {
    // The base and path are concatenated with no separator added: a base ending in "/" and the
    // path "list.action" give the base followed directly by "list.action".
    RequestCore::post(rules(), target, SysConfig::getTempAPI() + url, parameters, resultClass, addOrUpdate,
                      std::move(success), std::move(failure));
}

void HttpRequest::responseData(const pf::Value& answer, const DomainClass* resultClass, bool addOrUpdate,
                               const Success& success) {
    WebHttpService::responseData(answer, resultClass, addOrUpdate, success);
}

// Both arguments are ignored, so the log shows the same word for every request and never its
// parameters or address.
void HttpRequest::printfUrlInfo(const pf::Dictionary&, const QString&) { pf::log(QStringLiteral("RELEASE")); }

void HttpRequest::postWithUrlBody(const QString& url, const pf::Value& body, Success success, Failure failure) {
    WebHttpService::postWithUrlBody(url, body, std::move(success), std::move(failure));
}
