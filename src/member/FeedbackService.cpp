#include "src/member/FeedbackService.h"

void FeedbackService::requestFeedbackWithContent(const pf::Dictionary& params, Completion success) {
    const pf::Dictionary form{
        {QStringLiteral("content"), params.value(QStringLiteral("content"))},
        {QStringLiteral("mail"), params.value(QStringLiteral("mail"))},
        {QStringLiteral("type"), 2},
    };
    WebHttpService::postWithUrl(QStringLiteral("home/feedback.jspx"), form, [success](const pf::Value& answer) {
        if (success) success(answer[QStringLiteral("flag")]);
    });
}

void FeedbackService::requestFeedbackWithContent(const pf::Dictionary& params, Completion success,
                                                 RequestFailed failed) {
    const pf::Dictionary form{
        {QStringLiteral("content"), params.value(QStringLiteral("content"))},
        {QStringLiteral("mail"), params.value(QStringLiteral("mail"))},
        {QStringLiteral("type"), 2},
    };
    WebHttpService::post(QStringLiteral("home/feedback.jspx"), form, [success, failed](const pf::Value& answer) {
    if (!answer.isDictionary()) {
        if (failed) failed(requestfailure::lacking(QStringLiteral("an object")));
        return;
    }
        if (success) success(answer[QStringLiteral("flag")]);
    }, failed);
}
