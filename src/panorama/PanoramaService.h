#pragma once
// The request of the panoramas ("fv720/list.jspx"): those of a channel (the panorama grid) and
// those of scenic areas (the list of a panorama screen). For screens that wait on it: exactly one
// of `success` (the decoded answer) and `failed` runs, later, on the main run loop. Class-level only.

#include "platform/foundation/Value.h"
#include "src/net/RequestFailure.h"

#include <functional>

class PanoramaService {
public:
    using Completion = std::function<void(const pf::Value& answer)>;

    static constexpr const char* path = "fv720/list.jspx";

    // The panoramas of the channel ("channelIds"); an answer that is not an array goes to `failed`.
    static void requestPanoramasOfChannel(const pf::Value& channelIds, Completion success, RequestFailed failed);
    // The panoramas of the scenic areas ("jingquIds", sent as given): any decoded answer.
    static void requestPanoramasOfAreas(const pf::Value& areaIds, Completion success, RequestFailed failed);
};
