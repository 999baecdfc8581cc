// The video engine on Qt Multimedia: the media engines module (MediaBackend.h) decodes the clip
// and hands over its frames, brought to the screen's size off the main thread; the latest frame is
// kept as an image for the renderer. A clip whose frames are beyond the module's cap fails as a
// clip that cannot play. No sound.

#include "platform/media/VideoPlayer.h"

#include "platform/foundation/Delivery.h"
#include "platform/media/MediaBackend.h"
#include "platform/media/MediaFile.h"
#include "platform/ui/Screen.h"

#include <QTemporaryFile>

namespace pf {

namespace {

class QtVideoEngine : public VideoEngine, public media::ClipClient, public Trackable {
public:
    QtVideoEngine() = default;
    ~QtVideoEngine() override { clip_.reset(); }

    void load(const QUrl& url, Callbacks callbacks) override {
        callbacks_ = std::move(callbacks);
        media::fetchMediaFile(url, QStringLiteral("video"), media::maximumVideoBytes, lifeToken(), [this](media::MediaFile file) {
            if (file.path.isEmpty()) return clipFailed(file.error);
            media::Engines* engines = media::loadedEngines();
            if (!engines) return clipFailed(QStringLiteral("the media engine is not available"));
            file_ = std::move(file.download);
            // Frames come at most at the screen's size in pixels, the largest a clip is shown.
            const Size screen = Screen::main().currentModeSize();
            clip_ = engines->openClip(file.path, QSize(static_cast<int>(screen.width), static_cast<int>(screen.height)), *this);
        });
    }

    void play(double fromSeconds) override {
        if (clip_ && reported_) clip_->play(static_cast<qint64>(fromSeconds * 1000));
    }
    void pause() override {
        if (clip_ && reported_) clip_->pause();
    }
    void seek(double seconds) override {
        if (clip_ && reported_) clip_->seek(static_cast<qint64>(seconds * 1000));
    }
    QImage currentFrame() const override { return frame_; }

    // Each outcome once, posted so that none arrives from inside a Qt Multimedia call.
    void clipReady(qint64 durationMs, QSize size) override {
        if (reported_ || failed_) return;
        reported_ = true;
        const MediaTime duration =
            durationMs > 0 ? MediaTime::fromSeconds(static_cast<double>(durationMs) / 1000.0) : MediaTime::indefiniteTime();
        post([duration, size](Callbacks& cb) {
            if (cb.ready) cb.ready(duration, Size{static_cast<double>(size.width()), static_cast<double>(size.height())});
            // The clip is on this machine: all of it is loaded.
            if (cb.loaded) cb.loaded(duration.isNumeric() ? duration.seconds : 0);
        });
    }
    void clipFailed(const QString& error) override {
        if (failed_) return;
        failed_ = true;
        const QString text = error.isEmpty() ? QStringLiteral("not a video") : error;
        post([text](Callbacks& cb) {
            if (cb.failed) cb.failed(text);
        });
    }
    void clipFrame(const QImage& frame) override {
        frame_ = frame;
        if (callbacks_.frame) callbacks_.frame();
    }
    void clipEnded() override {
        post([](Callbacks& cb) {
            if (cb.ended) cb.ended();
        });
    }

private:
    void post(std::function<void(Callbacks&)> fn) {
        deliverLater(this, [fn](QtVideoEngine& e) { fn(e.callbacks_); });
    }

    bool reported_ = false;
    bool failed_ = false;
    Callbacks callbacks_;
    QImage frame_;
    std::unique_ptr<QTemporaryFile> file_;
    std::unique_ptr<media::Clip> clip_;
};

}  // namespace

std::unique_ptr<VideoEngine> makeQtVideoEngine() { return std::make_unique<QtVideoEngine>(); }

}  // namespace pf
