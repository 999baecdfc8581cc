#pragma once
// The user's opinion on the app, sent to the content server.

#include "src/net/WebHttpService.h"

class FeedbackService {
public:
    using Completion = std::function<void(const pf::Value& flag)>;

    // "home/feedback.jspx" with {"content", "mail"} of `params` and "type" 2; the answer's "flag"
    // goes to the callback (nothing when the answer has none).
    static void requestFeedbackWithContent(const pf::Dictionary& params, Completion success);
    // The same for a screen that waits on it: an answer that is not an object goes to `failed`
    // (an object without "flag" calls back with nothing, the server's refusal).
    static void requestFeedbackWithContent(const pf::Dictionary& params, Completion success, RequestFailed failed);
};
