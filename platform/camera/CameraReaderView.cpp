/*
 * Shows the frames of a CameraSource feed and reads them with a copy of the view's ImageScanner on
 * a background queue. start takes a feed whose frames reach frameArrived through a weak reference;
 * frameArrived keeps the frame for draw and begins a read unless one is under way. Each read
 * returns on the main loop tagged with the run counter, so results from before a stop and a new
 * start are dropped.
 */
#include "platform/camera/CameraReaderView.h"

#include "platform/camera/CameraSource.h"
#include "platform/foundation/RepeatingWork.h"
#include "platform/foundation/RunLoop.h"
#include "platform/foundation/Delivery.h"
#include "platform/ui/ImageView.h"

#include <QPainter>

namespace pf {

CameraReaderView::CameraReaderView(const Rect& frame) : View(frame) { setBackgroundColor(Color::black()); }

CameraReaderView::~CameraReaderView() { stop(); }

void CameraReaderView::start() {
    if (running_) return;
    running_ = true;
    // A new run number marks every read begun under an earlier start as stale.
    ++run_;
    feed_ = CameraSource::shared().makeFeed();
    // Weak, so frames that arrive after the view is destroyed are ignored.
    Weak<CameraReaderView> weak(this);
    feed_->start([weak](const QImage& frame) {
        if (CameraReaderView* view = weak.get()) view->frameArrived(frame);
    });
}

void CameraReaderView::stop() {
    if (!running_) return;
    running_ = false;
    if (feed_) feed_->stop();
    // Destroys the feed; start makes a fresh one.
    feed_.reset();
}

void CameraReaderView::frameArrived(const QImage& frame) {
    if (!running_) return;
    frame_ = frame;
    setNeedsDisplay();
    // The frame is already stored and redrawn; only the read is skipped while another is running.
    if (reading_) return;
    reading_ = true;
    // The worker gets copies only: the scanner's settings, the crop and the (shared, read-only)
    // picture; it fills its own result, which only the main run loop reads afterwards. Frames are
    // read for as long as the view runs: the reading is not a wait that ends.
    const ImageScanner scanner = scanner_;
    const Rect crop = scanCrop_;
    auto found = std::make_shared<std::vector<ScannedSymbol>>();
    const unsigned run = run_;
    runloop::backgroundRepeating([scanner, frame, crop, found] { *found = scanner.scan(frame, crop); },
                                 deliveryTo(this, [frame, found, run](CameraReaderView& view) {
                                     // Cleared before the checks, so a stale or unreported read
                                     // still lets the next frame be read.
                                     view.reading_ = false;
                                     if (!view.running_ || view.run_ != run) return;
                                     Held<CameraReaderViewDelegate> d = hold(view.delegate_);
                                     if (!d) return;
                                     if (found->empty()) d->readerViewDidReadNothing(view, frame);
                                     else d->readerViewDidReadSymbols(view, *found, frame);
                                 }));
}

void CameraReaderView::draw(QPainter& painter, const Rect&) const {
    if (frame_.isNull()) return;
    // Aspect fill covers the bounds: a 640 × 480 frame in a 300 × 300 view is scaled to 400 × 300,
    // and the clip below trims what lies outside.
    const Rect target = ImageView::placeContent(ContentMode::ScaleAspectFill,
                                                Size{double(frame_.width()), double(frame_.height())}, bounds());
    painter.save();
    painter.setClipRect(QRectF(bounds().x, bounds().y, bounds().width, bounds().height));
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawImage(QRectF(target.x, target.y, target.width, target.height), frame_);
    painter.restore();
}

}  // namespace pf
