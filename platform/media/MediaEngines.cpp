// Loads the media engines module on first use (see MediaBackend.h).

#include "platform/media/MediaBackend.h"

#include "platform/foundation/Module.h"

namespace pf::media {

namespace {

Engines* g_engines = nullptr;
bool g_tried = false;

}  // namespace

Engines* loadedEngines() {
    if (g_tried) return g_engines;
    g_tried = true;
    // The ffmpeg backend decodes every file type we ship; Qt 6.4 picks GStreamer unless told.
    // Read when Qt Multimedia starts, which is with the module's first player.
    if (qEnvironmentVariableIsEmpty("QT_MEDIA_BACKEND")) qputenv("QT_MEDIA_BACKEND", "ffmpeg");
    auto entry = reinterpret_cast<EnginesEntry>(
        module::entryPoint(QStringLiteral(PF_MEDIA_ENGINE_MODULE), enginesEntryName, QStringLiteral("media")));
    g_engines = entry ? entry() : nullptr;
    return g_engines;
}

bool areEnginesLoaded() { return g_engines != nullptr; }

}  // namespace pf::media
