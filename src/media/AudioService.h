#pragma once
// The request of the video list. The answer goes to the callback as it came (and to the log);
// nothing is stored. With no network nothing is sent and nothing is called back.

#include "platform/foundation/Value.h"
#include "src/net/RequestFailure.h"

#include <functional>

class AudioService {
public:
    using Completion = std::function<void(const pf::Value& answer)>;

    // "member/video.jspx" with the parameters as given.
    static void requestAudio(const pf::Dictionary& parameters, Completion success);
    // The same for a screen that waits on it: an answer that is not an object goes to `failed`;
    // an object without its list (or whose "list" is no list) is a list of no clips.
    static void requestAudio(const pf::Dictionary& parameters, Completion success, RequestFailed failed);
};
