#pragma once
// CameraReaderView: shows the live camera picture and reads bar codes in it. Started, it takes a
// feed from the process's camera source (CameraSource) and draws each frame filling its bounds;
// frames go to zbar (ImageScanner) on the background queue, one at a time (frames that come while
// one is being read are shown but not read), and every frame read is reported to the reader
// delegate on the main run loop, with the frame: the symbols found, or that nothing was found.
// Reports of a view that has stopped or gone are dropped. The delegate is not owned.

#include "platform/camera/ImageScanner.h"
#include "platform/ui/View.h"
#include "platform/foundation/Weak.h"

#include <QImage>

#include <memory>
#include <vector>

namespace pf {

class CameraFeed;
class CameraReaderView;

class CameraReaderViewDelegate : public virtual Trackable {
public:
    virtual void readerViewDidReadSymbols(CameraReaderView& view, const std::vector<ScannedSymbol>& symbols,
                                          const QImage& image) {}
    // A frame was read and held no symbol (a code that was in view has left it, or none came).
    virtual void readerViewDidReadNothing(CameraReaderView& view, const QImage& image) {}
};

enum class TorchMode { Off, On, Auto };

class CameraReaderView : public View {
public:
    explicit CameraReaderView(const Rect& frame = {});
    ~CameraReaderView() override;

    CameraReaderViewDelegate* readerDelegate() const { return delegate_.get(); }
    void setReaderDelegate(CameraReaderViewDelegate* delegate) { delegate_ = Weak<CameraReaderViewDelegate>(delegate); }
    TorchMode torchMode() const { return torchMode_; }
    void setTorchMode(TorchMode mode) { torchMode_ = mode; }
    // The part of the picture that is read, as fractions of its width and height (clipped to the
    // picture when read; the whole picture by default).
    Rect scanCrop() const { return scanCrop_; }
    void setScanCrop(const Rect& crop) { scanCrop_ = crop; }
    // The scanner's settings; each read uses a copy of them.
    ImageScanner& scanner() { return scanner_; }

    void start();
    void stop();
    bool isRunning() const { return running_; }
    // The last frame shown (null before the first).
    const QImage& currentFrame() const { return frame_; }

    void draw(QPainter& painter, const Rect& rect) const override;

private:
    void frameArrived(const QImage& frame);

    Weak<CameraReaderViewDelegate> delegate_;
    TorchMode torchMode_ = TorchMode::Auto;
    Rect scanCrop_{0, 0, 1, 1};
    ImageScanner scanner_;
    std::unique_ptr<CameraFeed> feed_;
    QImage frame_;
    bool running_ = false;
    bool reading_ = false;
    // Counts starts, so that a read begun before a stop is not reported after a new start.
    unsigned run_ = 0;
};

}  // namespace pf
