#pragma once
// Where camera frames come from, for the whole process: the stand-in for the phone's camera.
//
// - the machine's camera, where it has one (Qt Multimedia's first video input);
// - else pictures from files: one picture, or every picture of a folder in name order, each shown
//   for `secondsPerPicture` and repeated as a frame every `frameIntervalSeconds`, in turn;
// - else no frames at all.
//
// The app sets the pictures from a text setting (`configure`); tests call `usePictures` and
// `setDeviceFactory` (a machine with or without a camera). Feeds deliver their frames on the main
// run loop; picture timing goes through pf::Clock.

#include <QImage>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

namespace pf {

// One running source of frames.
class CameraFeed {
public:
    using FrameHandler = std::function<void(const QImage& frame)>;
    virtual ~CameraFeed() = default;
    // Frames go to `onFrame` on the main run loop until `stop` (or the feed's end of life).
    virtual void start(FrameHandler onFrame) = 0;
    virtual void stop() = 0;
};

class CameraSource {
public:
    static constexpr double frameIntervalSeconds = 0.1;
    static constexpr double secondsPerPicture = 2.0;

    static CameraSource& shared();

    // Reads a setting: a picture file or a folder of pictures (relative paths lie in the bundle's
    // resource folder); empty for none. Answers false, logging why and keeping no pictures, when
    // the setting names nothing readable.
    bool configure(const QString& setting);
    // The picture files to show, in this order.
    void usePictures(QStringList paths);
    const QStringList& pictures() const { return pictures_; }

    // Makes a feed of the machine's camera, or nothing when the machine has none. The default asks
    // Qt Multimedia; tests install their own.
    using DeviceFactory = std::function<std::unique_ptr<CameraFeed>()>;
    void setDeviceFactory(DeviceFactory factory);

    // A feed from the machine's camera where there is one, else from the pictures, else a feed
    // that never delivers.
    std::unique_ptr<CameraFeed> makeFeed() const;

    // No pictures and the default device factory.
    void reset();

private:
    QStringList pictures_;
    DeviceFactory deviceFactory_;
};

// A feed from picture files (what the source uses when there is no camera).
std::unique_ptr<CameraFeed> makePictureFeed(QStringList paths);
// A feed from the machine's first camera (Qt Multimedia), or nothing when it has none.
std::unique_ptr<CameraFeed> makeDeviceFeed();

}  // namespace pf
