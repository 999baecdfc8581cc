#pragma once
// The requests for attractions, hotels and places: the attraction and hotel lists, details,
// sub-attractions, the nearby "lbs" list and the place search. Answers are stored as HotspotAll and
// HotspotPic records (ContentItem) with one save per answer, then handed on on the main run loop.
// With no network nothing is sent; the forms that take a failure callback call it then (later, on
// the main run loop), and when the answer is not what they ask for; the others call nothing back.
// A screen that waits on a request uses the forms that take a RequestFailed, which always hear how
// the request ended, exactly once (RequestFailure.h).

#include "platform/foundation/Value.h"
#include "platform/foundation/Weak.h"
#include "src/net/RequestFailure.h"

#include <functional>
#include <optional>

class HotspotService {
public:
    using Completion = std::function<void(const pf::Value& answer)>;
    // Runs, once and on the main run loop, when a request ends without the answer it asked for.
    using Failure = std::function<void()>;

    // The content kinds (`hotspotType`) of attractions and hotels.
    static constexpr int kAttractionType = 2;
    static constexpr int kHotelType = 6;

    // A page of attractions (type 2, "hotspot/list.jspx") or hotels (type 6,
    // "tools/yp/hotel_list.jspx") with the caller's parameters. Calls back with {"pager": the
    // answer's pager, "list": the stored records} only when the answer has a pager; the records are
    // stored either way. Another type sends nothing.
    void requestHotspotByType(int type, const pf::Dictionary& param, Completion success);
    // The same for a list that waits on its page: an answer without a pager, or no usable answer at
    // all, goes to `failed` (after the records it brought are stored).
    void requestHotspotByType(int type, const pf::Dictionary& param, Completion success, RequestFailed failed);

    // The records near an item ("lbs/list.jspx" with "type" and "id"); calls back with the array of
    // stored records of that kind (empty when the answer has none).
    void requestHotspotDetailByType(int type, const pf::Value& ID, Completion success);

    // One item ("content/detail.jspx" with "id"), stored with its long texts as a record of the
    // caller's kind. Calls back with {"HotspotAll": the record}, and the answer's "strokeLines" and
    // "tags" when they are not empty. Only an answer that is an item (a dictionary with an "id") is
    // stored: a failed post or an object without an id stores nothing and calls back with no
    // "HotspotAll".
    static void requestHotspotDetailById(const pf::Value& ID, int hotspotType, Completion success);
    // The same; `failure` runs in place of `success` when nothing can be sent (no network) or the
    // answer is not a JSON object (a failed post): nothing is stored then.
    static void requestHotspotDetailById(const pf::Value& ID, int hotspotType, Completion success, Failure failure);
    // The same for a screen that waits on it: an answer that is no item goes to `failed` too.
    static void requestHotspotDetailById(const pf::Value& ID, int hotspotType, Completion success,
                                         RequestFailed failed);

    // The sub-attractions of an attraction ("content/detail.jspx" with "type" "jingqd" and "id"):
    // calls back with the answer's "list" (nothing when it has none, or its "list" is no list);
    // nothing is stored.
    static void requestChildAttractionById(const pf::Value& ID, Completion success);
    // The same for a screen that waits on it: an answer that is not an object goes to `failed`;
    // an object without its list is an attraction without sub-attractions.
    static void requestChildAttractionById(const pf::Value& ID, Completion success, RequestFailed failed);

    // The place search ("place/list.jspx" with the caller's parameters). The place server answers
    // with a JSON object wrapped in "(" and ")", which arrives as text: it is unwrapped and decoded
    // here. Each of its "results" is stored as a record (its "name" as title, "location" as "lat"
    // and "lng" text, "category" as the kind, "address" as "addr", "uid" as id) with its pictures.
    // Calls back with the array of records; an empty or absent text calls nothing.
    static void requestChildAttractionByprams(const pf::Dictionary& prams, Completion success);
    // The same; `failed` runs in place of `success` when nothing can be sent (no network), no text
    // came, or the text does not decode into an object (an object without a "results" list is an
    // answer of no places).
    static void requestChildAttractionByprams(const pf::Dictionary& prams, Completion success, RequestFailed failed);

    // The place answer as the place search reads it: decoded from its wrapped text (or taken as it
    // is when it arrived decoded); no value when there is no text.
    static std::optional<pf::Value> unwrapPlaceAnswer(const pf::Value& answer);

    // The screen that owns this service; not owned.
    pf::Trackable* delegate() const { return delegate_.get(); }
    void setDelegate(pf::Trackable* delegate) { delegate_ = pf::Weak<pf::Trackable>(delegate); }

private:
    pf::Weak<pf::Trackable> delegate_;
};
