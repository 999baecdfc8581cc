#include "src/member/SoundService.h"

void SoundService::requestSoundPathWithSuccess(Completion success) {
    WebHttpService::postWithUrl(QStringLiteral("all_audio_list.jspx"), pf::Dictionary{}, std::move(success));
}
