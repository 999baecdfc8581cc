#pragma once
// The requests of the special topics: the topic list, whose topics are stored as SpecialTopic
// records (one save per answer) and handed on as records, and one topic's sections. With no
// network nothing is sent and nothing is called back. Class-level only.

#include "platform/foundation/Value.h"
#include "src/net/RequestFailure.h"

#include <functional>

class SpecialTopicService {
public:
    using Completion = std::function<void(const pf::Value& answer)>;

    // The topics ("topic/list.jspx" with "page"): calls back with the array of SpecialTopic
    // records made from the answer's "list" (empty when it has none, or its "list" is no list).
    static void requestSpecialTopicWithPage(const pf::Value& page, Completion success);
    // The same for a screen that waits on it: an answer that is not an object goes to `failed`
    // (an object without its list is a list of no topics).
    static void requestSpecialTopicWithPage(const pf::Value& page, Completion success, RequestFailed failed);
    // One topic ("topic/detail.jspx" with "id"): the whole answer.
    static void requestSpecialTopicWithId(const pf::Value& ID, Completion success);
    // The same for a screen that waits on it: an answer that is not an object goes to `failed`.
    static void requestSpecialTopicWithId(const pf::Value& ID, Completion success, RequestFailed failed);
    // Sent by no screen: "topic/detail.jspx" with "id", its "list" stored and handed on as the
    // topic list's is.
    static void requestSpecialTopicListWithID(const pf::Value& ID, Completion success);
};
