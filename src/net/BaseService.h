#pragma once
// The request path of the content server's signed ".action" interface, on the configuration's
// "Web API" base, and a form-POST path on whole addresses. All operations are class-level.
//
// Both cores accept "text/html" and "application/json" answers only; a dictionary answer goes
// through the answer mapping, an array answer reaches no success callback, and a failed post does
// not hand its raw text to the success callback (a target gets the toast "服务器繁忙" instead, unless
// a failure callback is given, which hears of every answer that reached no success callback, as in
// RequestCore). Each request logs "RELEASE".

#include "src/net/WebHttpService.h"

#include <QString>

class BaseService {
public:
    using Success = WebHttpService::Success;
    using Failure = WebHttpService::Failure;
    using Target = WebHttpService::Target;

    // The core with no target, result class or failure callback (the failure callback is not handed on).
    static void postWithUrl(const QString& url, const pf::Dictionary& parameters, Success success);
    static void postWithUrl(const QString& url, const pf::Dictionary& parameters, Success success, Failure failure);
    static void postTarget(const Target& target, const QString& url, const pf::Dictionary& parameters,
                           Success success);
    static void postWithUrl(const QString& url, const pf::Dictionary& parameters, const DomainClass* resultClass,
                            Success success);
    static void postTarget(const Target& target, const QString& url, const pf::Dictionary& parameters,
                           const DomainClass* resultClass, Success success);
    static void postWithUrl(const QString& url, const pf::Dictionary& parameters, const DomainClass* resultClass,
                            Success success, Failure failure);
    // The core with no target: the target is not handed on.
    static void postTarget(const Target& target, const QString& url, const pf::Dictionary& parameters,
                           const DomainClass* resultClass, bool addOrUpdate, Success success);

    // The core on "Web API" followed by the path (joined even when the path is empty).
    static void postTarget(const Target& target, const QString& url, const pf::Dictionary& parameters,
                           const DomainClass* resultClass, bool addOrUpdate, Success success, Failure failure);
    // The core on the whole address.
    static void postTargetWithWholeUrl(const Target& target, const QString& url, const pf::Dictionary& parameters,
                                       const DomainClass* resultClass, bool addOrUpdate, Success success,
                                       Failure failure);
    // The whole-address core with no target, result class or failure callback.
    static void postWithWholeUrl(const QString& url, const pf::Dictionary& parameters, Success success);

    // As WebHttpService::responseData.
    static void responseData(const pf::Value& answer, const DomainClass* resultClass, bool addOrUpdate,
                             const Success& success);
    // Writes "RELEASE" to the log.
    static void printfUrlInfo(const pf::Dictionary& parameters, const QString& url);

    // A plain form POST with no fields to the whole address (the body is not sent), accepting
    // "text/plain" answers only: a dictionary answer reaches the success callback; anything else,
    // and a failure, reaches the failure callback when one is given.
    static void postWithUrlBody(const QString& url, const pf::Value& body, Success success, Failure failure);
};
