// The machine's camera through the media engines module (Qt Multimedia, loaded with the first
// feed asked for): the first video input, its frames handed over on the main run loop, at most
// one every `frameIntervalSeconds`.

#include "platform/camera/CameraSource.h"

#include "platform/foundation/Clock.h"
#include "platform/media/MediaBackend.h"

namespace pf {

namespace {

class DeviceFeed : public CameraFeed, public media::CameraClient {
public:
    explicit DeviceFeed(std::unique_ptr<media::Camera> camera) : camera_(std::move(camera)) {}
    ~DeviceFeed() override { stop(); }

    void start(FrameHandler onFrame) override {
        stop();
        onFrame_ = std::move(onFrame);
        camera_->start(*this);
    }
    void stop() override {
        camera_->stop();
        onFrame_ = nullptr;
    }

    bool cameraWantsFrame() override {
        const double now = Clock::now();
        if (now - lastFrame_ < CameraSource::frameIntervalSeconds || !onFrame_) return false;
        lastFrame_ = now;
        return true;
    }
    void cameraFrame(const QImage& image) override {
        // The handler may stop the feed.
        FrameHandler handler = onFrame_;
        if (handler) handler(image);
    }

private:
    std::unique_ptr<media::Camera> camera_;
    FrameHandler onFrame_;
    double lastFrame_ = -1e9;
};

}  // namespace

std::unique_ptr<CameraFeed> makeDeviceFeed() {
    media::Engines* engines = media::loadedEngines();
    std::unique_ptr<media::Camera> camera = engines ? engines->openCamera() : nullptr;
    if (!camera) return nullptr;
    return std::make_unique<DeviceFeed>(std::move(camera));
}

}  // namespace pf
