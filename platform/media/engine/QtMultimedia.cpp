// The media engines on Qt Multimedia (a module of its own, loaded by the media kit with the first
// sound, clip or camera): QMediaPlayer decodes sound files and clips (frames through a
// QVideoSink), QCamera gives the machine's camera. Everything here runs on the main thread.

#include "platform/media/MediaBackend.h"

#include <QAudioDevice>
#include <QAudioOutput>
#include <QCamera>
#include <QCameraDevice>
#include <QMediaCaptureSession>
#include <QMediaDevices>
#include <QMediaMetaData>
#include <QMediaPlayer>
#include <QObject>
#include <QUrl>
#include <QVideoFrame>
#include <QVideoSink>

namespace pf::media {

namespace {

class QtSound final : public Sound {
public:
    QtSound(const QString& path, bool silent, SoundClient& client) {
        if (!silent && !QMediaDevices::audioOutputs().isEmpty()) {
            output_ = std::make_unique<QAudioOutput>();
            player_.setAudioOutput(output_.get());
        }
        QMediaPlayer* player = &player_;
        QObject::connect(player, &QMediaPlayer::mediaStatusChanged, [player, &client](QMediaPlayer::MediaStatus status) {
            if (status == QMediaPlayer::InvalidMedia) return client.soundFailed(player->errorString());
            if (status == QMediaPlayer::LoadedMedia && player->duration() > 0) client.soundReady(player->duration());
        });
        QObject::connect(player, &QMediaPlayer::durationChanged, [player, &client](qint64 ms) {
            if (ms > 0 && player->mediaStatus() == QMediaPlayer::LoadedMedia) client.soundReady(ms);
        });
        QObject::connect(player, &QMediaPlayer::errorOccurred, [&client](QMediaPlayer::Error, const QString& text) {
            client.soundFailed(text);
        });
        player_.setSource(QUrl::fromLocalFile(path));
    }

    ~QtSound() override {
        QObject::disconnect(&player_, nullptr, nullptr, nullptr);
        player_.stop();
    }

    // Only a sound that is heard is played.
    void play(qint64 fromMs) override {
        if (!output_) return;
        player_.setPosition(fromMs);
        player_.play();
    }
    void pause() override {
        if (output_) player_.pause();
    }
    void stop() override {
        if (output_) player_.stop();
    }

private:
    std::unique_ptr<QAudioOutput> output_;
    QMediaPlayer player_;  // last member: it goes first
};

class QtClip final : public Clip {
public:
    QtClip(const QString& path, ClipClient& client) {
        player_.setVideoSink(&sink_);
        QMediaPlayer* player = &player_;
        QObject::connect(player, &QMediaPlayer::mediaStatusChanged, player, [player, &client](QMediaPlayer::MediaStatus status) {
            if (status == QMediaPlayer::InvalidMedia) return client.clipFailed(player->errorString());
            if (status == QMediaPlayer::LoadedMedia)
                client.clipReady(player->duration(), player->metaData().value(QMediaMetaData::Resolution).toSize());
            if (status == QMediaPlayer::EndOfMedia) client.clipEnded();
        });
        QObject::connect(player, &QMediaPlayer::errorOccurred, player, [&client](QMediaPlayer::Error, const QString& text) {
            client.clipFailed(text);
        });
        // Frames may come from the decoder's thread: the sink (a main-thread object) as the
        // context queues them onto the main run loop.
        QObject::connect(&sink_, &QVideoSink::videoFrameChanged, &sink_, [&client](const QVideoFrame& frame) {
            if (!frame.isValid()) return;
            const QImage image = frame.toImage();
            if (image.isNull()) return;
            client.clipFrame(image.convertToFormat(QImage::Format_RGB32));
        });
        player_.setSource(QUrl::fromLocalFile(path));
    }

    ~QtClip() override {
        QObject::disconnect(&player_, nullptr, nullptr, nullptr);
        QObject::disconnect(&sink_, nullptr, nullptr, nullptr);
        player_.stop();
    }

    void play(qint64 fromMs) override {
        player_.setPosition(fromMs);
        player_.play();
    }
    void pause() override { player_.pause(); }
    void seek(qint64 ms) override { player_.setPosition(ms); }

private:
    QVideoSink sink_;
    QMediaPlayer player_;  // goes before the sink it draws into
};

class QtCamera final : public Camera {
public:
    explicit QtCamera(const QCameraDevice& device) : camera_(device) {
        session_.setCamera(&camera_);
        session_.setVideoSink(&sink_);
    }
    ~QtCamera() override { stop(); }

    void start(CameraClient& client) override {
        stop();
        // The receiver lives on the main thread, so the frames reach the client there.
        receiver_ = std::make_unique<QObject>();
        QObject::connect(
            &sink_, &QVideoSink::videoFrameChanged, receiver_.get(),
            [&client](const QVideoFrame& frame) {
                if (!client.cameraWantsFrame()) return;
                const QImage image = frame.toImage();
                if (!image.isNull()) client.cameraFrame(image);
            },
            Qt::QueuedConnection);
        camera_.start();
    }
    void stop() override {
        receiver_.reset();
        camera_.stop();
    }

private:
    QCamera camera_;
    QMediaCaptureSession session_;
    QVideoSink sink_;
    std::unique_ptr<QObject> receiver_;
};

class QtEngines final : public Engines {
public:
    std::unique_ptr<Sound> openSound(const QString& path, bool silent, SoundClient& client) override {
        return std::make_unique<QtSound>(path, silent, client);
    }
    std::unique_ptr<Clip> openClip(const QString& path, ClipClient& client) override {
        return std::make_unique<QtClip>(path, client);
    }
    std::unique_ptr<Camera> openCamera() override {
        const QList<QCameraDevice> inputs = QMediaDevices::videoInputs();
        if (inputs.isEmpty()) return nullptr;
        return std::make_unique<QtCamera>(inputs.front());
    }
};

}  // namespace

}  // namespace pf::media

extern "C" Q_DECL_EXPORT pf::media::Engines* pf_media_engines() {
    static pf::media::QtEngines engines;
    return &engines;
}
