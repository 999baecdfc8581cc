#pragma once
// The city-bus look-ups on the public bus data service, and the official account's record on the
// authority's web server. GETs of whole addresses (HttpTool) with no overlay: with no network
// nothing is sent and nothing is called back; an answer that does not decode calls nothing;
// callbacks run on the main run loop with the whole decoded answer. Addresses and the API key come
// from the configuration ("Bus Service", "Bus Key", "Authority Site").

#include "platform/foundation/Value.h"
#include "src/net/RequestFailure.h"

#include <QString>

#include <functional>

class BusService {
public:
    using Completion = std::function<void(const pf::Value& answer)>;

    // "/bus/line" with "key", "city" 岚渠 and "q" the line name.
    static void requestWithBusName(const QString& name, Completion success);
    // The same for a screen that waits on it: no network, a failed transfer or an answer that does
    // not decode go to `failed`.
    static void requestWithBusName(const QString& name, Completion success, RequestFailed failed);
    // "/bus/stat" with "key", "city" 岚渠 and "q" the station name.
    static void requestWithStationName(const QString& name, Completion success);
    static void requestWithStationName(const QString& name, Completion success, RequestFailed failed);
    // "/api/content/detail.jspx" with "id" 102095.
    static void requestWithWechatsuccess(Completion success);
};
