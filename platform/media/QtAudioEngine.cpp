// The audio engine on Qt Multimedia: QMediaPlayer (ffmpeg backend) decodes the file to learn its
// duration, and sounds it on the machine's sound device when there is one.

#include "platform/media/AudioPlayer.h"

#include "platform/foundation/RunLoop.h"
#include "platform/media/MediaFile.h"
#include "platform/foundation/Delivery.h"

#include <QAudioDevice>
#include <QAudioOutput>
#include <QMediaDevices>
#include <QMediaPlayer>
#include <QTemporaryFile>

namespace pf {

namespace {

class QtAudioEngine : public AudioEngine, public Trackable {
public:
    explicit QtAudioEngine(bool silent) : silent_(silent) {}

    ~QtAudioEngine() override {
        if (player_) {
            QObject::disconnect(player_.get(), nullptr, nullptr, nullptr);
            player_->stop();
        }
    }

    void load(const QUrl& url, Loaded loaded, Failed failed) override {
        loaded_ = std::move(loaded);
        failed_ = std::move(failed);
        media::fetchMediaFile(url, QStringLiteral("audio"), media::maximumAudioBytes, lifeToken(), [this](media::MediaFile file) {
            if (file.path.isEmpty()) return fail(file.error);
            file_ = std::move(file.download);
            open(file.path);
        });
    }

    void play(double fromSeconds) override {
        if (!output_ || !player_) return;
        player_->setPosition(static_cast<qint64>(fromSeconds * 1000));
        player_->play();
    }
    void pause() override {
        if (output_ && player_) player_->pause();
    }
    void stop() override {
        if (output_ && player_) player_->stop();
    }

private:
    void open(const QString& path) {
        player_ = std::make_unique<QMediaPlayer>();
        if (!silent_ && !QMediaDevices::audioOutputs().isEmpty()) {
            output_ = std::make_unique<QAudioOutput>();
            player_->setAudioOutput(output_.get());
        }
        QMediaPlayer* player = player_.get();
        QObject::connect(player, &QMediaPlayer::mediaStatusChanged, [this, player](QMediaPlayer::MediaStatus status) {
            if (status == QMediaPlayer::InvalidMedia) return fail(player->errorString());
            if (status == QMediaPlayer::LoadedMedia && player->duration() > 0) report(player->duration());
        });
        QObject::connect(player, &QMediaPlayer::durationChanged, [this, player](qint64 ms) {
            if (ms > 0 && player->mediaStatus() == QMediaPlayer::LoadedMedia) report(ms);
        });
        QObject::connect(player, &QMediaPlayer::errorOccurred, [this](QMediaPlayer::Error, const QString& text) {
            fail(text);
        });
        player->setSource(QUrl::fromLocalFile(path));
    }

    // Each outcome once, posted so that none arrives from inside a Qt Multimedia call.
    void report(qint64 durationMs) {
        if (reported_) return;
        reported_ = true;
        deliverLater(this, [durationMs](QtAudioEngine& e) {
            if (e.loaded_) e.loaded_(static_cast<double>(durationMs) / 1000.0);
        });
    }
    void fail(const QString& error) {
        if (reported_) return;
        reported_ = true;
        const QString text = error.isEmpty() ? QStringLiteral("not a sound file") : error;
        deliverLater(this, [text](QtAudioEngine& e) {
            if (e.failed_) e.failed_(text);
        });
    }

    bool silent_;
    bool reported_ = false;
    Loaded loaded_;
    Failed failed_;
    std::unique_ptr<QTemporaryFile> file_;
    std::unique_ptr<QAudioOutput> output_;
    std::unique_ptr<QMediaPlayer> player_;
};

}  // namespace

std::unique_ptr<AudioEngine> makeQtAudioEngine(bool silent) {
    // The ffmpeg backend decodes every file type we ship; Qt 6.4 picks GStreamer unless told.
    if (qEnvironmentVariableIsEmpty("QT_MEDIA_BACKEND")) qputenv("QT_MEDIA_BACKEND", "ffmpeg");
    return std::make_unique<QtAudioEngine>(silent);
}

}  // namespace pf
