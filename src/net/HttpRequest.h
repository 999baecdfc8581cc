#pragma once
// A request path of the content server's form interface on the configuration's "Web TempAPI" base.
// All operations are class-level.
//
// Its core differs from the content-server client's in two ways: the path is joined to
// "Web TempAPI" even when it is empty, and a failed post does not hand its raw text to the success
// callback. It accepts "text/html", "application/json", "text/json", "text/plain" and
// "text/javascript" answers; dictionaries and arrays are handed on as the content-server client
// does. Each request logs "RELEASE".

#include "src/net/WebHttpService.h"

#include <QString>

class HttpRequest {
public:
    using Success = WebHttpService::Success;
    using Failure = WebHttpService::Failure;
    using Target = WebHttpService::Target;

    // The core with no target, result class or failure callback (the failure callback is not handed on).
    static void postWithUrl(const QString& url, const pf::Dictionary& parameters, Success success);
    static void postWithUrl(const QString& url, const pf::Dictionary& parameters, Success success, Failure failure);
    // The core on "Web TempAPI" followed by the path.
    static void postTarget(const Target& target, const QString& url, const pf::Dictionary& parameters,
                           const DomainClass* resultClass, bool addOrUpdate, Success success, Failure failure);
    // As WebHttpService::responseData.
    static void responseData(const pf::Value& answer, const DomainClass* resultClass, bool addOrUpdate,
                             const Success& success);
    // Writes "RELEASE" to the log.
    static void printfUrlInfo(const pf::Dictionary& parameters, const QString& url);
    // As WebHttpService::postWithUrlBody.
    static void postWithUrlBody(const QString& url, const pf::Value& body, Success success, Failure failure);
};
