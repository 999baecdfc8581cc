#pragma once
// The site-wide keyword search: a GET of the search server's "/api/home/search.jspx" (the server's
// address is the configuration's "Search Server") with the parameters as query pairs, each key and
// value encoded as a query component. The target screen shows the overlay "正在加载..." while it
// runs. Each result item becomes a HotspotAll record (its "attr" with its top-level fields copied
// over, its "modelId" among them) that is not stored; its pictures are stored as HotspotPic records
// titled with the item's title. The callback gets {"pager": the answer's pager (absent when the
// answer has none), "list": the records} for every decoded answer, an empty list included, and
// the store is saved after it. A failed transfer or an undecodable answer calls nothing back; there
// is no network probe. Class-level only; the callback runs on the main run loop.

#include "platform/foundation/Value.h"
#include "src/net/WebHttpService.h"

#include <QString>

#include <functional>

class SearchService {
public:
    using Completion = std::function<void(const pf::Value& result)>;

    // The configuration key of the search server's address (scheme, host and port).
    static const QString kSearchServerKey;
    // The whole address the query is appended to: the server, then "/api/home/search.jspx?".
    static QString searchAddress();

    // The keys in use: "q" (text), "pageNo" (number), and at most one of "channelId" or "modelId".
    static void requestSearchResult(const pf::Dictionary& parameters, const WebHttpService::Target& target,
                                    Completion success);
    // The same for a screen that waits on it: a failed transfer and an answer that is not an
    // object go to `failed` (later, on the main run loop); exactly one of the two runs.
    static void requestSearchResult(const pf::Dictionary& parameters, const WebHttpService::Target& target,
                                    Completion success, RequestFailed failed);

    // The records and pictures of an answer, as above (the pictures are added, not saved).
    static pf::Value resultOf(const pf::Value& answer);
};
