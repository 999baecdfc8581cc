#include "src/media/AudioService.h"

#include "platform/foundation/Json.h"
#include "platform/foundation/Log.h"
#include "src/net/ServiceRequest.h"

namespace {

// An object without its list of items is a page of no items; what an answer empty as a whole means
// is the screen's to say.
ServiceRequest audio(const pf::Dictionary& parameters) {
    return {QStringLiteral("member/video.jspx"), parameters, ServiceRequest::Expect::list()};
}

ServiceRequest::Handler logged(AudioService::Completion success) {
    return [success = std::move(success)](const pf::Value& answer) {
        pf::log(QStringLiteral(" response  %1").arg(QString::fromUtf8(pf::json::encode(answer, false))));
        if (success) success(answer);
    };
}

}  // namespace

void AudioService::requestAudio(const pf::Dictionary& parameters, Completion success) {
    audio(parameters).send(logged(std::move(success)));
}

void AudioService::requestAudio(const pf::Dictionary& parameters, Completion success, RequestFailed failed) {
    audio(parameters).send(logged(std::move(success)), std::move(failed));
}
