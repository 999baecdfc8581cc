// The video engine on Qt Multimedia: QMediaPlayer (ffmpeg backend) decodes the clip and hands its
// frames to a QVideoSink; the latest frame is kept as an image for the renderer. No sound.

#include "platform/media/VideoPlayer.h"

#include "platform/foundation/RunLoop.h"
#include "platform/media/MediaFile.h"
#include "platform/foundation/Delivery.h"

#include <QMediaMetaData>
#include <QMediaPlayer>
#include <QTemporaryFile>
#include <QVideoFrame>
#include <QVideoSink>

namespace pf {

namespace {

class QtVideoEngine : public VideoEngine, public Trackable {
public:
    QtVideoEngine() = default;

    ~QtVideoEngine() override {
        if (player_) {
            QObject::disconnect(player_.get(), nullptr, nullptr, nullptr);
            player_->stop();
        }
        if (sink_) QObject::disconnect(sink_.get(), nullptr, nullptr, nullptr);
    }

    void load(const QUrl& url, Callbacks callbacks) override {
        callbacks_ = std::move(callbacks);
        media::fetchMediaFile(url, QStringLiteral("video"), media::maximumVideoBytes, lifeToken(), [this](media::MediaFile file) {
            if (file.path.isEmpty()) return fail(file.error);
            file_ = std::move(file.download);
            open(file.path);
        });
    }

    void play(double fromSeconds) override {
        if (!player_ || !reported_) return;
        player_->setPosition(static_cast<qint64>(fromSeconds * 1000));
        player_->play();
    }
    void pause() override {
        if (player_ && reported_) player_->pause();
    }
    void seek(double seconds) override {
        if (player_ && reported_) player_->setPosition(static_cast<qint64>(seconds * 1000));
    }
    QImage currentFrame() const override { return frame_; }

private:
    void open(const QString& path) {
        player_ = std::make_unique<QMediaPlayer>();
        sink_ = std::make_unique<QVideoSink>();
        player_->setVideoSink(sink_.get());
        QMediaPlayer* player = player_.get();
        QObject::connect(player, &QMediaPlayer::mediaStatusChanged, player, [this, player](QMediaPlayer::MediaStatus status) {
            if (status == QMediaPlayer::InvalidMedia) return fail(player->errorString());
            if (status == QMediaPlayer::LoadedMedia) report(player->duration());
            if (status == QMediaPlayer::EndOfMedia && callbacks_.ended) post(callbacks_.ended);
        });
        QObject::connect(player, &QMediaPlayer::errorOccurred, player, [this](QMediaPlayer::Error, const QString& text) {
            fail(text);
        });
        // Frames may come from the decoder's thread: the sink (a main-thread object) as the
        // context queues them onto the main run loop.
        QObject::connect(sink_.get(), &QVideoSink::videoFrameChanged, sink_.get(), [this](const QVideoFrame& frame) {
            if (!frame.isValid()) return;
            QImage image = frame.toImage();
            if (image.isNull()) return;
            frame_ = image.convertToFormat(QImage::Format_RGB32);
            if (callbacks_.frame) callbacks_.frame();
        });
        player->setSource(QUrl::fromLocalFile(path));
    }

    void post(std::function<void()> fn) {
        deliverLater(this, [fn](QtVideoEngine&) { fn(); });
    }

    // Each outcome once, posted so that none arrives from inside a Qt Multimedia call.
    void report(qint64 durationMs) {
        if (reported_ || failed_) return;
        reported_ = true;
        const QSize size = player_->metaData().value(QMediaMetaData::Resolution).toSize();
        const MediaTime duration =
            durationMs > 0 ? MediaTime::fromSeconds(static_cast<double>(durationMs) / 1000.0) : MediaTime::indefiniteTime();
        Callbacks* cb = &callbacks_;
        post([cb, duration, size] {
            if (cb->ready) cb->ready(duration, Size{static_cast<double>(size.width()), static_cast<double>(size.height())});
            // The clip is on this machine: all of it is loaded.
            if (cb->loaded) cb->loaded(duration.isNumeric() ? duration.seconds : 0);
        });
    }
    void fail(const QString& error) {
        if (failed_) return;
        failed_ = true;
        const QString text = error.isEmpty() ? QStringLiteral("not a video") : error;
        Callbacks* cb = &callbacks_;
        post([cb, text] {
            if (cb->failed) cb->failed(text);
        });
    }

    bool reported_ = false;
    bool failed_ = false;
    Callbacks callbacks_;
    QImage frame_;
    std::unique_ptr<QTemporaryFile> file_;
    std::unique_ptr<QVideoSink> sink_;
    std::unique_ptr<QMediaPlayer> player_;
};

}  // namespace

std::unique_ptr<VideoEngine> makeQtVideoEngine() {
    // The ffmpeg backend decodes the clips we ship; Qt 6.4 picks GStreamer unless told.
    if (qEnvironmentVariableIsEmpty("QT_MEDIA_BACKEND")) qputenv("QT_MEDIA_BACKEND", "ffmpeg");
    return std::make_unique<QtVideoEngine>();
}

}  // namespace pf
