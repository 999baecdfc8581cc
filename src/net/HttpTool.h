#pragma once
// Requests to public web services: GETs of whole addresses that the calling service gives (bus
// lines and stations, the weather forecast, push messages), and the text helper of the attraction
// and hotel details. It also carries a form-POST path on whole addresses and two plain GETs that
// no screen uses. All operations are class-level; the class has no state.
//
// Its form-POST core differs from the content-server client's: the address is the caller's whole
// address, only "text/html" and "application/json" answers are accepted, an array answer calls
// nothing, a failed post does not hand its raw text to the success callback, and each request logs
// "RELEASE".

#include "src/net/WebHttpService.h"

#include <QString>

class HttpTool {
public:
    using Success = WebHttpService::Success;
    using Failure = WebHttpService::Failure;
    using Target = WebHttpService::Target;

    // GET of the address with the parameters as query: each key and value is percent-encoded as
    // UTF-8 and the pairs are joined with "&" after a "?"; with no parameters no query is sent.
    // With no network nothing is sent. The decoded answer (any JSON value) reaches the success
    // callback once; an answer that does not decode calls nothing. A failure callback, when given,
    // gets instead, once: no network (later, on the main run loop), a failed transfer and an
    // answer that does not decode. A decoded answer goes to the success callback whatever its
    // status (an error code inside it is the caller's to read).
    static void requestAppleWithUrl(const QString& url, const Target& target, const pf::Dictionary& parameters,
                                    Success success, Failure failure);
    // The GET above with no target and no failure callback.
    static void weatherPostWithUrl(const QString& url, const pf::Dictionary& parameters, Success success);
    // The GET above with no target, for a caller that waits on it: exactly one of the callbacks runs.
    static void weatherPostWithUrl(const QString& url, const pf::Dictionary& parameters, Success success,
                                   RequestFailed failed);

    // The text with every "\n", then every "<br />", then every "占位" removed.
    static QString loadWebString(const QString& text);
    // A new string with the same characters.
    static QString JSONString(const QString& text);

    // The core with no target, result class or failure callback (the failure callback is not handed on).
    static void postWithUrl(const QString& url, const pf::Dictionary& parameters, Success success);
    static void postWithUrl(const QString& url, const pf::Dictionary& parameters, Success success, Failure failure);
    // The form-POST core on the whole address.
    static void postTarget(const Target& target, const QString& url, const pf::Dictionary& parameters,
                           const DomainClass* resultClass, bool addOrUpdate, Success success, Failure failure);
    // As WebHttpService::responseData.
    static void responseData(const pf::Value& answer, const DomainClass* resultClass, bool addOrUpdate,
                             const Success& success);
    // Writes "RELEASE" to the log.
    static void printfUrlInfo(const pf::Dictionary& parameters, const QString& url);
    // As WebHttpService::postWithUrlBody.
    static void postWithUrlBody(const QString& url, const pf::Value& body, Success success, Failure failure);

    // GET of the whole address with the client's default request settings, accepting "text/html"
    // only; the decoded answer reaches the success callback, a failure calls nothing.
    static void postWithUrl(const QString& url, Success success);
    // GET of the whole address with the parameters as query (20-second time-out, local cache
    // ignored), accepting "text/html" and "application/json"; the decoded answer reaches the success
    // callback, a failure calls nothing.
    static void postWithUrlWithParams(const QString& url, const pf::Dictionary& parameters, Success success);
};
