/*
 * Builds the feedback request in one place and sends it through two overloads, which differ only
 * in whether a failure handler is passed on.
 */
#include "src/member/FeedbackService.h"

#include "src/net/ServiceRequest.h"

namespace {

// Content and mail are copied from params unchecked; "type" is 2 on every call.
ServiceRequest feedback(const pf::Dictionary& params) {
    return {QStringLiteral("home/feedback.jspx"),
            {
                {QStringLiteral("content"), params.value(QStringLiteral("content"))},
                {QStringLiteral("mail"), params.value(QStringLiteral("mail"))},
                {QStringLiteral("type"), 2},
            },
            ServiceRequest::Expect::object()};
}

// The answer's "flag" to the caller.
ServiceRequest::Handler flagOf(FeedbackService::Completion success) {
    // A null completion is allowed; the answer's "flag" is then dropped.
    return [success = std::move(success)](const pf::Value& answer) {
        if (success) success(answer[QStringLiteral("flag")]);
    };
}

}  // namespace

void FeedbackService::requestFeedbackWithContent(const pf::Dictionary& params, Completion success) {
    feedback(params).send(flagOf(std::move(success)));
}

void FeedbackService::requestFeedbackWithContent(const pf::Dictionary& params, Completion success,
                                                 RequestFailed failed) {
    feedback(params).send(flagOf(std::move(success)), std::move(failed));
}
