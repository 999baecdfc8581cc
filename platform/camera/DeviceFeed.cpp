// The machine's camera through Qt Multimedia: the first video input, its frames taken from a video
// sink on the main run loop, at most one every `frameIntervalSeconds`.

#include "platform/camera/CameraSource.h"

#include "platform/foundation/Clock.h"

#include <QCamera>
#include <QMediaCaptureSession>
#include <QMediaDevices>
#include <QObject>
#include <QVideoFrame>
#include <QVideoSink>

namespace pf {

namespace {

class DeviceFeed : public CameraFeed {
public:
    explicit DeviceFeed(const QCameraDevice& device) : camera_(device) {
        session_.setCamera(&camera_);
        session_.setVideoSink(&sink_);
    }
    ~DeviceFeed() override { stop(); }

    void start(FrameHandler onFrame) override {
        stop();
        onFrame_ = std::move(onFrame);
        // The receiver lives on the main thread, so the frames reach the handler there.
        receiver_ = std::make_unique<QObject>();
        QObject::connect(
            &sink_, &QVideoSink::videoFrameChanged, receiver_.get(),
            [this](const QVideoFrame& frame) {
                const double now = Clock::now();
                if (now - lastFrame_ < CameraSource::frameIntervalSeconds || !onFrame_) return;
                lastFrame_ = now;
                const QImage image = frame.toImage();
                if (image.isNull()) return;
                FrameHandler handler = onFrame_;
                handler(image);
            },
            Qt::QueuedConnection);
        camera_.start();
    }
    void stop() override {
        receiver_.reset();
        onFrame_ = nullptr;
        camera_.stop();
    }

private:
    QCamera camera_;
    QMediaCaptureSession session_;
    QVideoSink sink_;
    std::unique_ptr<QObject> receiver_;
    FrameHandler onFrame_;
    double lastFrame_ = -1e9;
};

}  // namespace

std::unique_ptr<CameraFeed> makeDeviceFeed() {
    const QList<QCameraDevice> inputs = QMediaDevices::videoInputs();
    if (inputs.isEmpty()) return nullptr;
    return std::make_unique<DeviceFeed>(inputs.front());
}

}  // namespace pf
