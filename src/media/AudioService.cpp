#include "src/media/AudioService.h"

#include "platform/foundation/Json.h"
#include "platform/foundation/Log.h"
#include "src/config/NSObject+NotNull.h"
#include "src/net/WebHttpService.h"

void AudioService::requestAudio(const pf::Dictionary& parameters, Completion success) {
    WebHttpService::postWithUrl(QStringLiteral("member/video.jspx"), parameters, [success](const pf::Value& answer) {
        pf::log(QStringLiteral(" response  %1").arg(QString::fromUtf8(pf::json::encode(answer, false))));
        if (success) success(answer);
    });
}

void AudioService::requestAudio(const pf::Dictionary& parameters, Completion success, RequestFailed failed) {
    WebHttpService::post(QStringLiteral("member/video.jspx"), parameters, [success, failed](const pf::Value& answer) {
        // An answer without its list of items is no page at all, not an empty one; an answer empty
        // as a whole is the server's "nothing here".
        if (isNotEmpty(answer) && !answer["list"].isArray()) {
            if (failed) failed(requestfailure::lacking(QStringLiteral("\"list\"")));
            return;
        }
        if (success) success(answer);
    }, failed);
}
