// The media engines on Qt Multimedia (a module of its own, loaded by the media kit with the first
// sound, clip or camera): QMediaPlayer decodes sound files and clips (frames through a
// QVideoSink), QCamera gives the machine's camera. Everything here runs on the main thread but a
// clip's frames, which are converted and scaled on a worker of the clip's own (FrameFlow).

#include "platform/media/MediaBackend.h"

#include <QAudioDevice>
#include <QAudioOutput>
#include <QCamera>
#include <QCameraDevice>
#include <QCoreApplication>
#include <QEvent>
#include <QMediaCaptureSession>
#include <QMediaDevices>
#include <QMediaMetaData>
#include <QMediaPlayer>
#include <QObject>
#include <QUrl>
#include <QVideoFrame>
#include <QVideoSink>

#include <condition_variable>
#include <functional>
#include <mutex>
#include <optional>
#include <thread>
#include <utility>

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

// Qt's event queue hands an event from a worker to the main thread under a lock of its own that
// ThreadSanitizer cannot see (Qt is not built with it): the hand-over is told to it, the event's
// address standing for it. Nothing in other builds.
#if defined(__SANITIZE_THREAD__)
#define LQ_TSAN 1
#elif defined(__has_feature)
#if __has_feature(thread_sanitizer)
#define LQ_TSAN 1
#endif
#endif
#ifdef LQ_TSAN
extern "C" void __tsan_acquire(void* addr);
extern "C" void __tsan_release(void* addr);
#endif
void postToReceiver(QObject* receiver, QEvent::Type type) {
    auto* event = new QEvent(type);
#ifdef LQ_TSAN
    __tsan_release(event);
#endif
    QCoreApplication::postEvent(receiver, event);
}
void receivedEvent([[maybe_unused]] QEvent* event) {
#ifdef LQ_TSAN
    __tsan_acquire(event);
#endif
}

// A clip's frames on their way to the main thread. The sink hands each frame over on the thread
// that decoded it; the frame is converted and brought to display size on the clip's own worker
// thread, one at a time: while a frame is being scaled (or its picture waits for the main thread),
// the latest frame that came meanwhile waits its turn, and a newer one takes its place (the one
// that waited is dropped), so nothing queues up and the last frame of a seek is never lost. Shared
// by the sink's handler, the worker and the main thread; every field is read and written under the
// mutex, which is also what hands a frame and a picture from one thread to the next.
struct FrameFlow {
    std::mutex mutex;
    std::condition_variable wake;  // the worker's: a frame waits, or the clip closes
    QObject* receiver = nullptr;   // a main-thread object of the clip; null once it closes
    std::function<void(QImage)> deliver;   // called on the main thread, by the receiver
    std::function<void(QSize)> refuse;     // likewise
    QSize displayBox;
    bool busy = false;     // a frame is being scaled or its picture waits for the main thread
    std::optional<QVideoFrame> waiting;  // the latest frame that came, for the worker
    std::optional<QImage> ready;         // the scaled picture, for the main thread
    std::optional<QSize> refusedSize;    // set once the clip's frames are too large
    bool refused = false;  // the clip's frames are too large

    // The receiver's events: a picture is ready, the clip's frames are refused. An event carries
    // nothing: what it says waits here under the mutex.
    static constexpr QEvent::Type frameReady = QEvent::Type(QEvent::User + 1);
    static constexpr QEvent::Type framesRefused = QEvent::Type(QEvent::User + 2);

    // On the decoder's thread (or any other).
    static void offer(const std::shared_ptr<FrameFlow>& flow, const QVideoFrame& frame) {
        if (!frame.isValid()) return;
        std::lock_guard lock(flow->mutex);
        if (!flow->receiver || flow->refused) return;
        if (isFrameTooLarge(frame.size())) {
            flow->refused = true;
            flow->waiting.reset();
            flow->refusedSize = frame.size();
            postToReceiver(flow->receiver, framesRefused);
            return;
        }
        flow->waiting = frame;
        if (!flow->busy) flow->wake.notify_one();
    }

    // The worker thread, until the clip closes.
    static void work(const std::shared_ptr<FrameFlow>& flow) {
        std::unique_lock lock(flow->mutex);
        for (;;) {
            flow->wake.wait(lock, [&] { return !flow->receiver || (flow->waiting && !flow->busy); });
            if (!flow->receiver) return;
            const QVideoFrame frame = *std::exchange(flow->waiting, std::nullopt);
            const QSize box = flow->displayBox;
            flow->busy = true;
            lock.unlock();
            QImage image = QVideoFrame(frame).toImage();
            if (!image.isNull()) {
                const QSize size = displaySize(image.size(), box);
                if (size != image.size()) image = image.scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
                image = image.convertToFormat(QImage::Format_RGB32);
            }
            lock.lock();
            if (!flow->receiver) return;
            flow->ready = std::move(image);
            postToReceiver(flow->receiver, frameReady);
        }
    }

    // On the main thread, for the receiver's events.
    static void handle(const std::shared_ptr<FrameFlow>& flow, QEvent::Type type) {
        std::optional<QImage> image;
        std::optional<QSize> refusedSize;
        {
            std::lock_guard lock(flow->mutex);
            if (type == framesRefused) {
                refusedSize = std::exchange(flow->refusedSize, std::nullopt);
            } else {
                image = std::exchange(flow->ready, std::nullopt);
                flow->busy = false;
                if (flow->waiting && !flow->refused) flow->wake.notify_one();
            }
        }
        if (refusedSize) flow->refuse(*refusedSize);
        if (image && !image->isNull()) flow->deliver(*image);
    }

    // On the main thread, as the clip closes: the worker ends (a frame being scaled is thrown away).
    static void close(const std::shared_ptr<FrameFlow>& flow) {
        {
            std::lock_guard lock(flow->mutex);
            flow->receiver = nullptr;
            flow->waiting.reset();
        }
        flow->wake.notify_one();
    }
};

// The clip's main-thread object: it takes the frame flow's events.
class FrameReceiver final : public QObject {
public:
    explicit FrameReceiver(std::shared_ptr<FrameFlow> flow) : flow_(std::move(flow)) {}
    bool event(QEvent* e) override {
        receivedEvent(e);
        if (e->type() != FrameFlow::frameReady && e->type() != FrameFlow::framesRefused) return QObject::event(e);
        FrameFlow::handle(flow_, e->type());
        return true;
    }

private:
    std::shared_ptr<FrameFlow> flow_;
};

class QtClip final : public Clip {
public:
    QtClip(const QString& path, QSize displayBox, ClipClient& client)
        : flow_(std::make_shared<FrameFlow>()), receiver_(flow_) {
        flow_->receiver = &receiver_;
        flow_->displayBox = displayBox;
        flow_->deliver = [&client](const QImage& image) { client.clipFrame(image); };
        flow_->refuse = [this, &client](QSize size) { refuse(size, client); };
        worker_ = std::thread([flow = flow_] { FrameFlow::work(flow); });
        player_.setVideoSink(&sink_);
        QMediaPlayer* player = &player_;
        QObject::connect(player, &QMediaPlayer::mediaStatusChanged, player, [this, player, &client](QMediaPlayer::MediaStatus status) {
            if (refused_) return;
            if (status == QMediaPlayer::InvalidMedia) return client.clipFailed(player->errorString());
            if (status == QMediaPlayer::LoadedMedia) {
                // Refused by what the file says, before a frame is shown.
                const QSize size = player->metaData().value(QMediaMetaData::Resolution).toSize();
                if (isFrameTooLarge(size)) return refuse(size, client);
                client.clipReady(player->duration(), size);
            }
            if (status == QMediaPlayer::EndOfMedia) client.clipEnded();
        });
        QObject::connect(player, &QMediaPlayer::errorOccurred, player, [this, &client](QMediaPlayer::Error, const QString& text) {
            if (!refused_) client.clipFailed(text);
        });
        // Frames are taken where the decoder hands them over and go their way without the main
        // thread until they are ready to show.
        const std::shared_ptr<FrameFlow> flow = flow_;
        QObject::connect(&sink_, &QVideoSink::videoFrameChanged, [flow](const QVideoFrame& frame) { FrameFlow::offer(flow, frame); });
        player_.setSource(QUrl::fromLocalFile(path));
    }

    ~QtClip() override {
        QObject::disconnect(&player_, nullptr, nullptr, nullptr);
        QObject::disconnect(&sink_, nullptr, nullptr, nullptr);
        player_.stop();
        // A frame still being scaled ends here; what it would hand over goes with the receiver.
        FrameFlow::close(flow_);
        if (worker_.joinable()) worker_.join();
    }

    void play(qint64 fromMs) override {
        if (refused_) return;
        player_.setPosition(fromMs);
        player_.play();
    }
    void pause() override {
        if (!refused_) player_.pause();
    }
    void seek(qint64 ms) override {
        if (!refused_) player_.setPosition(ms);
    }

private:
    // A clip whose frames are too large cannot play: it stops and says so, once.
    void refuse(QSize size, ClipClient& client) {
        if (refused_) return;
        refused_ = true;
        {
            std::lock_guard lock(flow_->mutex);
            flow_->refused = true;
            flow_->waiting.reset();
        }
        player_.stop();
        client.clipFailed(QStringLiteral("frames of %1 x %2 pixels are larger than a clip may have")
                              .arg(size.width())
                              .arg(size.height()));
    }

    std::shared_ptr<FrameFlow> flow_;
    bool refused_ = false;
    std::thread worker_;  // the frame flow's, started once the flow is set up
    FrameReceiver receiver_;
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
    std::unique_ptr<Clip> openClip(const QString& path, QSize displayBox, ClipClient& client) override {
        return std::make_unique<QtClip>(path, displayBox, client);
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
