#pragma once
// The seam between the media kit (the audio and video players and the camera feed, linked into
// the program) and the media engines module (a shared module on Qt Multimedia that the kit loads
// with the first sound, clip or camera, so that start-up does not load Qt Multimedia and the
// sound and codec libraries behind it). Only Qt value types and the standard library cross it.
//
// The module opens local files only (the kit fetches remote ones first) and keeps no time of its
// own: the players' time follows pf::Clock on the kit's side.
//
// Threads: every call in both directions happens on the main thread. Reports come from inside
// Qt Multimedia's own signal handling: a client posts anything that does more than store a value.

#include <QImage>
#include <QSize>
#include <QString>
#include <QtGlobal>

#include <algorithm>
#include <memory>

namespace pf::media {

// What an opened sound file reports to its owner: ready (its duration known) or failed, each
// possibly more than once; the owner keeps the first outcome.
class SoundClient {
public:
    virtual ~SoundClient() = default;
    virtual void soundReady(qint64 durationMs) = 0;
    virtual void soundFailed(const QString& error) = 0;
};

// One sound file decoded by Qt Multimedia. Without a sound device (or opened silent) it only
// decodes, and playing it does nothing.
class Sound {
public:
    virtual ~Sound() = default;
    virtual void play(qint64 fromMs) = 0;
    virtual void pause() = 0;
    virtual void stop() = 0;
};

// The largest clip frames played: a clip whose frames pass either bound (as its file says, or as a
// frame arrives) is refused as a clip that cannot play, before its frames are converted.
inline constexpr int maximumFrameSide = 4096;
inline constexpr qint64 maximumFramePixels = 4096LL * 2160;

[[nodiscard]] inline bool isFrameTooLarge(QSize size) {
    return size.width() > maximumFrameSide || size.height() > maximumFrameSide ||
           static_cast<qint64>(size.width()) * size.height() > maximumFramePixels;
}

// The size a frame of `frame` pixels is shown at most, for a display of `box` pixels in either
// orientation (its longer side along the frame's longer side): scaled down to fit, never up.
[[nodiscard]] inline QSize displaySize(QSize frame, QSize box) {
    if (frame.isEmpty() || box.isEmpty()) return frame;
    const bool wide = frame.width() >= frame.height();
    const int longBox = std::max(box.width(), box.height()), shortBox = std::min(box.width(), box.height());
    const QSize fit = wide ? QSize(longBox, shortBox) : QSize(shortBox, longBox);
    if (frame.width() <= fit.width() && frame.height() <= fit.height()) return frame;
    return frame.scaled(fit, Qt::KeepAspectRatio).expandedTo(QSize(1, 1));
}

// What an opened clip reports to its owner.
class ClipClient {
public:
    virtual ~ClipClient() = default;
    // Loaded: the duration (0 when unknown) and the picture's size from the file's metadata.
    virtual void clipReady(qint64 durationMs, QSize resolution) = 0;
    virtual void clipFailed(const QString& error) = 0;
    // A new picture, as an RGB32 image, at most the display size the clip was opened for (brought
    // there off the main thread, one frame at a time: of the frames that arrive while one is on its
    // way, only the latest follows it).
    virtual void clipFrame(const QImage& frame) = 0;
    // The decoder reached the end of the clip.
    virtual void clipEnded() = 0;
};

// One clip decoded by Qt Multimedia, pictures only (no sound).
class Clip {
public:
    virtual ~Clip() = default;
    virtual void play(qint64 fromMs) = 0;
    virtual void pause() = 0;
    virtual void seek(qint64 ms) = 0;
};

// What a running camera hands its owner.
class CameraClient {
public:
    virtual ~CameraClient() = default;
    // Asked for each frame before it is converted: whether the owner takes it.
    virtual bool cameraWantsFrame() = 0;
    virtual void cameraFrame(const QImage& frame) = 0;
};

// The machine's camera.
class Camera {
public:
    virtual ~Camera() = default;
    // Frames go to the client until `stop` (the client outlives the running camera).
    virtual void start(CameraClient& client) = 0;
    virtual void stop() = 0;
};

class Engines {
public:
    virtual ~Engines() = default;
    // Each client outlives what it opened. Reports may come from inside the call already.
    virtual std::unique_ptr<Sound> openSound(const QString& path, bool silent, SoundClient& client) = 0;
    // `displayBox`: the largest the clip is shown, in pixels (see displaySize).
    virtual std::unique_ptr<Clip> openClip(const QString& path, QSize displayBox, ClipClient& client) = 0;
    // The machine's first camera; null when it has none.
    virtual std::unique_ptr<Camera> openCamera() = 0;
};

// The module's one entry point: the process-wide engines.
using EnginesEntry = Engines* (*)();
inline constexpr const char* enginesEntryName = "pf_media_engines";

// The module's engines, loaded on the first call; null (logged once) when it cannot be loaded.
// Defined on the kit's side.
Engines* loadedEngines();
// Whether the module has been loaded.
bool areEnginesLoaded();

}  // namespace pf::media
