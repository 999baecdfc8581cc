#pragma once
// The client of the content server's form interface. Every request to the content server goes
// through it: a form-encoded POST to a path relative to the configuration's "WebAPI", answered in
// JSON; also the keyword search's GET at a whole address and two upload variants.
//
// A success callback receives one of these answers, and must take any of them:
//  - a dictionary (the normal answer), or an array;
//  - after a failed POST, the raw answer text, or nothing when no body (or no text) arrived.
// It runs at most once per call, always on the main run loop; with no network it never runs.
// A caller that waits on its answer (a screen's spinner) uses `post`, whose failure callback
// always tells it when no usable answer came (RequestFailure.h), and whose success callback gets
// only decoded answers. Nothing is retried, queued or cached. All operations are class-level; the
// class has no state.

#include "platform/foundation/Value.h"
#include "platform/net/HttpResponse.h"
#include "src/net/RequestFailure.h"

#include <QSet>
#include <QString>

#include <functional>
#include <memory>

namespace pf {
class ViewController;
}
class DomainClass;

class WebHttpService {
public:
    using Success = std::function<void(const pf::Value& answer)>;
    // The failed transfer (its status, headers and body) and the error.
    using Failure = std::function<void(const pf::HttpResponse& operation, const pf::HttpError& error)>;
    using Target = std::shared_ptr<pf::ViewController>;

    // The configuration key of the host that the network probe asks for.
    static const QString kReachabilityHostKey;

    // The call of every content service: the core with no target, result class or failure callback.
    static void postWithUrl(const QString& url, const pf::Dictionary& parameters, Success success);
    // As above; the failure callback is not handed on to the core.
    static void postWithUrl(const QString& url, const pf::Dictionary& parameters, Success success, Failure failure);
    // The post of a caller that waits on it: exactly one of `success` (a decoded dictionary or
    // array) and `failed` (no network, a failed transfer, an answer that does not decode or is
    // empty) runs, later, on the main run loop.
    static void post(const QString& url, const pf::Dictionary& parameters, Success success, RequestFailed failed);

    // The request core: probe the network, join "WebAPI" and the path, show the overlay on the
    // target, post the form (or the image upload for a parameter key beginning "Image:" or "image:")
    // and hand the answer on by kind.
    static void postTarget(const Target& target, const QString& url, const pf::Dictionary& parameters,
                           const DomainClass* resultClass, bool addOrUpdate, Success success, Failure failure);

    // The answer mapping: with no result class the answer goes to the callback unchanged; with one,
    // an array answer becomes a list of records of that class (stored when `addOrUpdate`), and any
    // other answer calls nothing.
    static void responseData(const pf::Value& answer, const DomainClass* resultClass, bool addOrUpdate,
                             const Success& success);

    // GET of a whole address with the parameters as query (the keyword search). No network probe;
    // the decoded answer (any JSON value) goes to the success callback, an undecodable one is
    // logged. A failure callback, when given, is told of a failed transfer and of an undecodable
    // answer (RequestCore::failureOf makes one from a RequestFailed).
    static void postAppleRequestWithUrl(const QString& url, const Target& target, const pf::Dictionary& parameters,
                                        Success success, Failure failure);

    // A new string with the same characters.
    static QString JSONString(const QString& text);

    // Logs the whole address of a request without parameters.
    static void printfUrlInfo(const pf::Dictionary& parameters, const QString& url);

    // Multipart POST of the body as pretty-printed JSON in one part without headers, to a whole
    // address; "text/plain" answers only. A dictionary answer goes to the success callback; a
    // failure, and any other answer, to the failure callback.
    static void postWithUrlBody(const QString& url, const pf::Value& body, Success success, Failure failure);

    // The answer content types that the form POST and the image upload accept.
    static const QSet<QString>& acceptableContentTypes();
};
