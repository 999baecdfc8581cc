// The audio engine on Qt Multimedia: the media engines module (MediaBackend.h) decodes the file
// to learn its duration, and sounds it on the machine's sound device when there is one.

#include "platform/media/AudioPlayer.h"

#include "platform/foundation/Delivery.h"
#include "platform/media/MediaBackend.h"
#include "platform/media/MediaFile.h"

#include <QTemporaryFile>

namespace pf {

namespace {

class QtAudioEngine : public AudioEngine, public media::SoundClient, public Trackable {
public:
    explicit QtAudioEngine(bool silent) : silent_(silent) {}
    ~QtAudioEngine() override { sound_.reset(); }

    void load(const QUrl& url, Loaded loaded, Failed failed) override {
        loaded_ = std::move(loaded);
        failed_ = std::move(failed);
        media::fetchMediaFile(url, QStringLiteral("audio"), media::maximumAudioBytes, lifeToken(), [this](media::MediaFile file) {
            if (file.path.isEmpty()) return soundFailed(file.error);
            media::Engines* engines = media::loadedEngines();
            if (!engines) return soundFailed(QStringLiteral("the media engine is not available"));
            file_ = std::move(file.download);
            sound_ = engines->openSound(file.path, silent_, *this);
        });
    }

    void play(double fromSeconds) override {
        if (sound_) sound_->play(static_cast<qint64>(fromSeconds * 1000));
    }
    void pause() override {
        if (sound_) sound_->pause();
    }
    void stop() override {
        if (sound_) sound_->stop();
    }

    // Each outcome once, posted so that none arrives from inside a Qt Multimedia call.
    void soundReady(qint64 durationMs) override {
        if (reported_) return;
        reported_ = true;
        deliverLater(this, [durationMs](QtAudioEngine& e) {
            if (e.loaded_) e.loaded_(static_cast<double>(durationMs) / 1000.0);
        });
    }
    void soundFailed(const QString& error) override {
        if (reported_) return;
        reported_ = true;
        const QString text = error.isEmpty() ? QStringLiteral("not a sound file") : error;
        deliverLater(this, [text](QtAudioEngine& e) {
            if (e.failed_) e.failed_(text);
        });
    }

private:
    bool silent_;
    bool reported_ = false;
    Loaded loaded_;
    Failed failed_;
    std::unique_ptr<QTemporaryFile> file_;
    std::unique_ptr<media::Sound> sound_;
};

}  // namespace

std::unique_ptr<AudioEngine> makeQtAudioEngine(bool silent) { return std::make_unique<QtAudioEngine>(silent); }

}  // namespace pf
