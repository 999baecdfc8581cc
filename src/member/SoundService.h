#pragma once
// The list of the audio guides that can be downloaded for use without a network.

#include "src/net/WebHttpService.h"

class SoundService {
public:
    using Completion = WebHttpService::Success;

    // "all_audio_list.jspx" with no parameters; the whole answer (a bare array of {"id", "name",
    // "audioPath"}) goes to the callback. With no network nothing is sent and nothing is called.
    static void requestSoundPathWithSuccess(Completion success);
    // The same for a screen that waits on it: an answer that is not an array goes to `failed`.
    static void requestSoundPathWithSuccess(Completion success, RequestFailed failed);
};
