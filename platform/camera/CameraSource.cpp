/*
 * Chooses where the process's frames come from: makeFeed uses the device factory (or
 * makeDeviceFeed), falls back to the pictures set by configure or usePictures, and else to a feed
 * that never sends. PictureFeed runs a repeating Timer whose ticks pick the picture from the time
 * elapsed on Clock since start, decode it once, keep it in memory and pass it to the handler.
 */
#include "platform/camera/CameraSource.h"

#include "platform/foundation/Bundle.h"
#include "platform/foundation/Clock.h"
#include "platform/foundation/Log.h"

#include <QDir>
#include <QFileInfo>
#include <QImageReader>

#include <cmath>
#include <map>

namespace pf {

namespace {

// Shows each picture for `secondsPerPicture`, sending it again every `frameIntervalSeconds`,
// as a camera sends the same scene again and again.
class PictureFeed : public CameraFeed {
public:
    explicit PictureFeed(QStringList paths) : paths_(std::move(paths)) {}
    ~PictureFeed() override { stop(); }

    void start(FrameHandler onFrame) override {
        // Stopping first lets a second start replace the earlier timer and handler.
        stop();
        // With no paths nothing starts, which also keeps tick's modulo from dividing by zero.
        if (paths_.isEmpty()) return;
        onFrame_ = std::move(onFrame);
        started_ = Clock::now();
        timer_.start(0, [this] { tick(); }, CameraSource::frameIntervalSeconds);
    }
    void stop() override {
        timer_.cancel();
        onFrame_ = nullptr;
    }

private:
    void tick() {
        const double elapsed = Clock::now() - started_;
        // With three paths, 4.5 s gives floor(2.25) = 2, picture 2; 6 s gives 3 % 3 = 0, back to
        // the first. The small epsilon keeps a quotient computed just under a whole number from
        // staying on the previous picture.
        const auto index = static_cast<qsizetype>(std::floor(elapsed / CameraSource::secondsPerPicture + 1e-9)) %
                           paths_.size();
        const QImage& frame = picture(index);
        if (!frame.isNull() && onFrame_) {
            // The copy keeps the callable alive while it runs, since stop inside it clears
            // onFrame_.
            FrameHandler handler = onFrame_;  // the handler may stop the feed
            handler(frame);
        }
    }
    const QImage& picture(qsizetype index) {
        auto it = loaded_.find(index);
        if (it == loaded_.end()) {
            QImage image(paths_[index]);
            if (image.isNull()) log(QStringLiteral("Camera: cannot read the picture %1").arg(paths_[index]));
            // A failed load is cached as a null image, so an unreadable file is logged once and
            // its turns pass with no frame.
            it = loaded_.emplace(index, std::move(image)).first;
        }
        return it->second;
    }

    QStringList paths_;
    std::map<qsizetype, QImage> loaded_;
    FrameHandler onFrame_;
    Timer timer_;
    double started_ = 0;
};

class SilentFeed : public CameraFeed {
public:
    void start(FrameHandler) override {}
    void stop() override {}
};

bool isPicture(const QFileInfo& info) {
    return info.isFile() && !QImageReader::imageFormat(info.absoluteFilePath()).isEmpty();
}

}  // namespace

std::unique_ptr<CameraFeed> makePictureFeed(QStringList paths) { return std::make_unique<PictureFeed>(std::move(paths)); }

CameraSource& CameraSource::shared() {
    static CameraSource source;
    return source;
}

bool CameraSource::configure(const QString& setting) {
    // Cleared first, so a setting that names nothing readable leaves no pictures behind.
    pictures_.clear();
    const QString trimmed = setting.trimmed();
    if (trimmed.isEmpty()) return true;
    // A relative setting is resolved against the bundle's resource folder.
    const QString path = QDir::isRelativePath(trimmed) ? QDir(bundle::resourcePath()).filePath(trimmed) : trimmed;
    const QFileInfo info(path);
    if (info.isDir()) {
        const QDir dir(path);
        // Only files directly in the folder, sorted by name; subfolders are not entered.
        for (const QFileInfo& entry : dir.entryInfoList(QDir::Files, QDir::Name)) {
            if (isPicture(entry)) pictures_ << entry.absoluteFilePath();
        }
    } else if (isPicture(info)) {
        pictures_ << info.absoluteFilePath();
    }
    if (pictures_.isEmpty()) {
        log(QStringLiteral("Camera Source: no pictures at %1").arg(path));
        return false;
    }
    return true;
}

void CameraSource::usePictures(QStringList paths) { pictures_ = std::move(paths); }

void CameraSource::setDeviceFactory(DeviceFactory factory) { deviceFactory_ = std::move(factory); }

std::unique_ptr<CameraFeed> CameraSource::makeFeed() const {
    // A factory that returns null falls through to the pictures, as a machine without a camera.
    std::unique_ptr<CameraFeed> device = deviceFactory_ ? deviceFactory_() : makeDeviceFeed();
    if (device) return device;
    if (!pictures_.isEmpty()) return makePictureFeed(pictures_);
    return std::make_unique<SilentFeed>();
}

void CameraSource::reset() {
    pictures_.clear();
    deviceFactory_ = nullptr;
}

}  // namespace pf
