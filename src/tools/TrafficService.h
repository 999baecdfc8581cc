#pragma once
// The coach stations' list request on the content server (WebHttpService): with no network
// nothing is sent and nothing is called back; the callback runs on the main run loop.

#include "platform/foundation/Value.h"
#include "src/net/RequestFailure.h"

#include <functional>

class TrafficService {
public:
    using Completion = std::function<void(const pf::Value& list)>;

    // "content/list.jspx" with the parameters given when there are any, else {"channelIds": "363"}
    // (text); calls back with the answer's "list".
    static void requestLongDistanceList(const pf::Dictionary& parameters, Completion success);
    // The same for a screen that waits on it: an answer that is not an object goes to `failed`;
    // an object without its list (or whose "list" is no list) hands on nothing.
    static void requestLongDistanceList(const pf::Dictionary& parameters, Completion success, RequestFailed failed);
};
