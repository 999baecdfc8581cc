#include "src/media/AudioService.h"

#include "platform/foundation/Json.h"
#include "platform/foundation/Log.h"
#include "src/net/WebHttpService.h"

void AudioService::requestAudio(const pf::Dictionary& parameters, Completion success) {
    WebHttpService::postWithUrl(QStringLiteral("member/video.jspx"), parameters, [success](const pf::Value& answer) {
        pf::log(QStringLiteral(" response  %1").arg(QString::fromUtf8(pf::json::encode(answer, false))));
        if (success) success(answer);
    });
}

void AudioService::requestAudio(const pf::Dictionary& parameters, Completion success, RequestFailed failed) {
    WebHttpService::post(QStringLiteral("member/video.jspx"), parameters, [success, failed](const pf::Value& answer) {
        if (!(answer.isDictionary())) {
            if (failed) failed(requestfailure::lacking(QStringLiteral("an object")));
            return;
        }
        if (success) success(answer);
    }, failed);
}
