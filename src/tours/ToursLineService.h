#pragma once
// The tour-line requests: the list and the detail on the content server, and the older signed list
// on the ".action" interface, which keeps its lines in the store.

#include "platform/foundation/Value.h"
#include "src/net/RequestFailure.h"

#include <functional>

class ToursLineService {
public:
    using Completion = std::function<void(const pf::Value& answer)>;

    // "content/list.jspx" with the caller's parameters, or {"channelIds": "169", "modelIds": "13"}
    // when there are none: calls back with the answer's "list" (nothing when it has none, or its
    // "list" is no list); nothing is stored.
    static void requestToursLineList(const pf::Dictionary& param, Completion success);
    // "tourist_line/detail.jspx" with the caller's parameters: calls back with the whole answer.
    static void requestToursLineDetail(const pf::Dictionary& param, Completion success);
    // The two for a screen that waits on them: an answer that is not an object goes to `failed`
    // (an object without its list is a list of no lines).
    static void requestToursLineList(const pf::Dictionary& param, Completion success, RequestFailed failed);
    static void requestToursLineDetail(const pf::Dictionary& param, Completion success, RequestFailed failed);

    // When the store holds no TravelLineList record: posts "travel_line!lineList.action" with
    // "areaId" "102" and the signature, stores each line of the answer's "data"."travelLineList",
    // saves, and calls back with the array of records. When lines are stored already it only logs.
    // The four arguments are not used.
    void requestWithToursLineList(const pf::Value&, const pf::Value&, const pf::Value&, const pf::Value&,
                                  Completion success);
};
