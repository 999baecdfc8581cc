#pragma once
// The member's favourites on the content server: the toggle that the attraction and hotel
// details call, and the favourites list of a channel. A favourite is the member id, the content
// id and the channel of the content; the device keeps no favourite state of its own.
//
// Callbacks run on the main run loop. The list's callback, like every content request, does not
// run with no network; the toggle's always runs once (see below), so a screen can end its wait.

#include "platform/foundation/Value.h"
#include "src/net/RequestFailure.h"

#include <functional>

class UserCollectionService {
public:
    // The channels of the favourites list: attractions (our own value; the server agrees) and
    // hotels.
    static constexpr int kAttractionChannelId = 233;
    static constexpr int kHotelChannelId = 234;

    using Completion = std::function<void(const pf::Value& value)>;

    // Adds (isAdd 1) or removes (0) a favourite: "member/favDone.jspx" with {"cId", "operate",
    // "memberId"}, each as the caller passes it. Calls back once with the answer's "result": the
    // success marker, which is nothing when the server refused (an answer without "result"), when
    // the post failed or its body was empty or not JSON, and, without sending anything, when the
    // network cannot be reached.
    static void requestAddCollectionWithTargetId(const pf::Value& targetId, const pf::Value& isAdd,
                                                 const pf::Value& memberID, Completion success);
    // Whether the toggle's result says that the server did it: the marker holds a value.
    [[nodiscard]] static bool succeeded(const pf::Value& result);

    // Page 1 of the member's favourites of the channel: "member/favList.jspx" with {"channelId"
    // (a number), "pageNo": 1, "memberId" as passed}. The items are stored as HotspotAll records
    // of the kind of the channel (6 for hotels, else 2) with their pictures, and the callback gets
    // the array of records (empty when the answer has no "list"); then the store is saved once.
    static void requestListCollectionWithChannelId(int channelId, const pf::Value& memberId, Completion success);
    // The same for a screen that waits on it: no network, a failed post and an answer that is not
    // an object go to `failed`; an object without its list (a refusal included) is no favourites.
    static void requestListCollectionWithChannelId(int channelId, const pf::Value& memberId, Completion success,
                                                   RequestFailed failed);

    // The content kind of a channel's items: 6 for the hotel channel, else 2.
    static int hotspotTypeOfChannel(int channelId);

    // The older signed favourite requests on the ".action" interface. No screen sends them. The
    // app id, timestamp and signature arguments are not used: the configured values are sent.
    //
    // "member!newSaveFav.action" with {"memberId", "targetId", "type" as passed, "appId" as text,
    // "timestamp", "signature"} signed with the favourite signature ("Favourite Signature
    // Timestamp", "Favourite Signature"); the callback gets the whole answer.
    static void requestCollectionWithMemberId(const pf::Value& memberId, const pf::Value& targetId,
                                              const pf::Value& type, const pf::Value& appId,
                                              const pf::Value& timestamp, const pf::Value& signature,
                                              Completion success);
    // "member!newFav.action" with {"memberId", "type" as passed, "appId" as a number, "timestamp",
    // "signature"} signed as every ".action" request; the callback gets the answer's "data".
    static void requestAddCollectionWithMemberId(const pf::Value& memberId, const pf::Value& typeId,
                                                 const pf::Value& appId, const pf::Value& timestamp,
                                                 const pf::Value& signature, Completion success);
};
