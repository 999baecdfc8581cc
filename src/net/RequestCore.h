#pragma once
// The request pipeline that every form-POST request path shares: probe the network, log, show the
// overlay on the target, post the form (or the image upload for a parameter key beginning "Image:"
// or "image:") with an LCHTTPRequestSerializer, and hand the answer on by kind. The paths differ
// only in their rules: how they join the address (done by the caller), which answer types they
// accept, whether array answers reach the callback, whether a failed post first gives the callback
// the raw answer text, and what they log.
//
// With no network nothing is sent; a target gets the toast "请检查你的网络". A dictionary answer goes
// through WebHttpService::responseData. A body that is a bare JSON value (17, true, null, "busy") is
// not JSON to a post: it fails as any other undecodable body does. The overlay goes away when the
// transfer ends, whatever its answer.
//
// A caller that gives a failure callback is always told: no network (later on the main run loop,
// never inside the call), a failed transfer, an undecodable answer, and an answer that reaches no
// success callback (an empty body, an array where arrays are not handed on, a dictionary where a
// result class wants an array) all call it, once. A caller without one is told nothing of them.

#include "platform/net/Reachability.h"
#include "src/net/RequestFailure.h"
#include "src/net/WebHttpService.h"

#include <QByteArray>
#include <QSet>
#include <QString>

#include <functional>
#include <memory>
#include <optional>

class RequestCore {
public:
    using Success = WebHttpService::Success;
    using Failure = WebHttpService::Failure;
    using Target = WebHttpService::Target;

    struct Rules {
        QSet<QString> acceptableContentTypes;
        // An array answer reaches the success callback; else it calls nothing.
        bool handsOnArrays = true;
        // A failed post first gives the success callback the raw answer text (or nothing).
        bool handsOnRawText = true;
        // Called with the parameters and the whole address before the request goes out.
        std::function<void(const pf::Dictionary& parameters, const QString& address)> log;
    };

    // What an answer may hold at its top level: the posts take an object or an array only (a bare
    // number, text, true, false or null is not JSON to them); the GETs take any value.
    enum class TopLevel { ObjectOrArray, AnyValue };

    // A decoded answer body: no value with `failed` when the body is not JSON; no value without it
    // for an empty body (or one blank), which the decoder reads as nothing.
    struct Decoded {
        std::optional<pf::Value> value;
        bool failed = false;
        QString error;
    };

    static void post(const Rules& rules, const Target& target, const QString& address,
                     const pf::Dictionary& parameters, const DomainClass* resultClass, bool addOrUpdate,
                     Success success, Failure failure);

    // The probe of the host named by the configuration's "Reachability Host" (a name or an
    // address, with a port or else the port of the "WebAPI" address).
    static std::shared_ptr<pf::Reachability> reachability();
    // Whether that host can be reached.
    static bool networkReachable();
    // The front door of every request: whether it may go out. With no network nothing may be
    // sent, and `failed` (when given) hears so later on the main run loop, never inside the call.
    static bool admits(RequestFailed failed = {});

    // A plain GET of a whole address with the platform's URL loading (its default time-out and
    // cache policy) whose body is decoded as any JSON value. The overlay of the target, when given,
    // goes away when the transfer ends. The success callback gets a decoded answer; a failure
    // callback, when given, gets instead a failed transfer or an undecodable answer; without one
    // nothing is called for them. `logsUndecodable` writes "JSON parse error: ..." to the log for
    // an answer that does not decode.
    static void get(const QString& address, const Target& target, Success success, Failure failure,
                    bool logsUndecodable);

    static Decoded decodeBody(const QByteArray& body, TopLevel topLevel);
    // The error of an answer whose body is not JSON.
    static pf::HttpError undecodable(const QString& reason);

    // The core's failure callback that hands the error alone on (empty for an empty one).
    static Failure failureOf(RequestFailed failed);
    // The other way: a failure callback that takes the error alone, with no transfer.
    static RequestFailed failedOf(Failure failure);
    // The rules with no raw text for the success callback: the form of a caller that takes failures.
    static Rules awaited(Rules rules);
};
