#pragma once
// The enterprise directory's list request on the content server (WebHttpService): with no network
// nothing is sent and nothing is called back; the callback runs on the main run loop.

#include "platform/foundation/Value.h"
#include "src/net/RequestFailure.h"

#include <functional>

class EnterpriseService {
public:
    using Completion = std::function<void(const pf::Value& list)>;

    // "content/list.jspx" with "channelIds" = the value given (the directory sends the category's
    // channel id as a number); calls back with the answer's "list".
    static void requestEnterpriseWithChannelIds(const pf::Value& channelIds, Completion success);
    // The same for a screen that waits on it: an answer that is not an object goes to `failed`;
    // an object without its list (or whose "list" is no list) hands on nothing.
    static void requestEnterpriseWithChannelIds(const pf::Value& channelIds, Completion success, RequestFailed failed);
};
