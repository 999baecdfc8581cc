/*
 * Both overloads send one request built by sounds(): this endpoint, no parameters and an expected
 * array answer. Only the second overload also passes a failure callback.
 */
#include "src/member/SoundService.h"

#include "src/net/ServiceRequest.h"

namespace {

ServiceRequest sounds() {
    return {QStringLiteral("all_audio_list.jspx"), pf::Dictionary{}, ServiceRequest::Expect::array()};
}

}  // namespace

void SoundService::requestSoundPathWithSuccess(Completion success) { sounds().send(std::move(success)); }

void SoundService::requestSoundPathWithSuccess(Completion success, RequestFailed failed) {
    sounds().send(std::move(success), std::move(failed));
}
