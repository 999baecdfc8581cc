#include "src/member/SoundService.h"

void SoundService::requestSoundPathWithSuccess(Completion success) {
    WebHttpService::postWithUrl(QStringLiteral("all_audio_list.jspx"), pf::Dictionary{}, std::move(success));
}

void SoundService::requestSoundPathWithSuccess(Completion success, RequestFailed failed) {
    WebHttpService::post(QStringLiteral("all_audio_list.jspx"), pf::Dictionary{}, [success, failed](const pf::Value& answer) {
        if (!answer.isArray()) {
            if (failed) failed(requestfailure::lacking(QStringLiteral("an array")));
            return;
        }
        if (success) success(answer);
    }, failed);
}
