#pragma once
// One request of a service, described once (path, parameters, the shape of answer it reads) and sent in either of the two forms that every service offers:
//  - `send(handle)`, for a caller that does not wait: `handle` gets every answer as its request
//    path gives it (WebHttpService::postWithUrl: a decoded dictionary or array, after a failed post
//    the raw answer text or nothing; HttpTool::weatherPostWithUrl: any decoded value, nothing for
//    an undecodable one); with no network nothing is called;
//  - `send(handle, failed)`, for a caller that waits: `handle` gets only a decoded answer of the
//    expected shape; no network, a failed transfer and an answer of another shape go to `failed`.
//    Exactly one of the two runs, later, on the main run loop.
//
// A service builds the request in one place and both of its forms send it:
//
//     ServiceRequest channelList(const pf::Value& channelIds) {
//         return {QStringLiteral("content/list.jspx"), {{QStringLiteral("channelIds"), channelIds}},
//                 ServiceRequest::Expect::list()};
//     }
//     void Service::request(const pf::Value& ids, Completion success) {
//         channelList(ids).send(ServiceRequest::listOf(std::move(success)));
//     }
//     void Service::request(const pf::Value& ids, Completion success, RequestFailed failed) {
//         channelList(ids).send(ServiceRequest::listOf(std::move(success)), std::move(failed));
//     }

#include "platform/foundation/Value.h"
#include "src/net/RequestFailure.h"
#include "src/net/WebHttpService.h"

#include <QString>

#include <functional>

class ServiceRequest {
public:
    using Handler = WebHttpService::Success;

    // The shape of answer that a waiting caller's handler reads; `what` names it in the failure.
    struct Expect {
        std::function<bool(const pf::Value& answer)> fits;  // empty: any decoded answer
        QString what;

        static Expect anything();
        // A dictionary.
        static Expect object();
        // An array.
        static Expect array();
        // A dictionary whose "list" the handler reads: a "list" that is absent or not an array is
        // the empty list, not a failure (a server's refusal such as {"result":"fail"} included).
        static Expect list();
        // A dictionary whose `key` holds a value that is not empty.
        static Expect filled(const QString& key);

        bool accepts(const pf::Value& answer) const { return !fits || fits(answer); }
    };

    // The request path that carries it.
    enum class Via {
        ContentServer,  // a form POST to the content server (WebHttpService)
        PublicGet,      // a GET of a public service's whole address (HttpTool)
    };

    QString path;  // relative to the configuration's "WebAPI"; a whole address for PublicGet
    pf::Dictionary parameters;
    Expect expect = Expect::anything();
    Via via = Via::ContentServer;

    void send(Handler handle) const;
    void send(Handler handle, RequestFailed failed) const;

    // The handler of a caller that waits, for a request path of its own: `handle` for an answer
    // that `expect` accepts, else `failed` with what it lacks.
    static Handler checked(Expect expect, Handler handle, RequestFailed failed);

    // The handler that gives `success` the answer's "list" when it is an array, else nothing (an
    // answer without its list, or whose list is no list, brings no items).
    static Handler listOf(Handler success);
};
