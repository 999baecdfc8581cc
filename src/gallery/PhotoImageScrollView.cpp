#include "src/gallery/PhotoImageScrollView.h"

#include "platform/net/RemoteImageLoader.h"
#include "platform/foundation/Delivery.h"
#include "platform/ui/PictureDecoder.h"
#include "platform/ui/Screen.h"

#include <algorithm>
#include <cmath>

namespace {

const QString kPlaceholder = QStringLiteral("img_none");

// A tap recogniser that tells how many taps in quick succession the last one ended.
class CountingTap : public pf::TapGestureRecognizer {
public:
    int tapCount() const { return lastTouch().tapCount; }
};

}  // namespace

PhotoImageScrollView::PhotoImageScrollView(PhotoImageScrollViewDelegate* delegate) : delegate_(delegate) {
    setShowsHorizontalScrollIndicator(false);
    setShowsVerticalScrollIndicator(false);
    setDecelerationRate(0.99);  // fast
    setDelegate(this);
    setBackgroundColor(pf::Color::clear());
    // One recogniser sees every tap: the first of a series waits for a second one before it
    // counts as a single tap; the second is the double tap.
    auto tap = std::make_shared<CountingTap>();
    tap->addTarget(this, &PhotoImageScrollView::tapped);
    addGestureRecognizer(tap);
}

PhotoImageScrollView::~PhotoImageScrollView() = default;

void PhotoImageScrollView::tapped(pf::TapGestureRecognizer* tap) {
    auto* counting = dynamic_cast<CountingTap*>(tap);
    if (!counting || tap->numberOfTouchesRequired() != 1) return;
    if (counting->tapCount() == 1) {
        singleTapTimer_.start(doubleTapWindow, pf::deliveryTo(this, [](PhotoImageScrollView& page) {
            page.singleTap();
        }));
    } else if (counting->tapCount() == 2) {
        singleTapTimer_.cancel();
        doubleTap(tap);
    }
}

void PhotoImageScrollView::singleTap() {
    if (auto* d = delegate_.get()) d->PhotoImageScrollViewDidClicked(*this);
}

void PhotoImageScrollView::doubleTap(pf::TapGestureRecognizer* tap) {
    if (!tap) return;
    zoomToRect(zoomRectWithCenter(tap->locationInView(this)), true);
    setNeedsLayout();
}

pf::Rect PhotoImageScrollView::zoomRectWithCenter(pf::Point center) const {
    const pf::Size page = frame().size();
    const bool atMinimum = std::abs(zoomScale() - minimumZoomScale()) < 1e-9;
    const double w = atMinimum ? page.width / doubleTapZoomDivisor : page.width;
    const double h = atMinimum ? page.height / doubleTapZoomDivisor : page.height;
    return {std::max(0.0, center.x - w / 2), std::max(0.0, center.y - h / 2), w, h};
}

void PhotoImageScrollView::displayImage(const QString& path, const QString&) {
    loaded_ = false;
    singleTapTimer_.cancel();
    if (imageView_) imageView_->removeFromSuperview();
    // The placeholder gives the view its first size.
    imageView_ = std::make_shared<pf::ImageView>(pf::Image::named(kPlaceholder));
    imageView_->setBackgroundColor(pf::Color::clear());
    addSubview(imageView_);
    setMinimumZoomScale(1);
    setMaximumZoomScale(1);
    setZoomScale(1);
    // Decoded for the page at the screen's scale, with room to zoom in twice as far before the
    // picture softens.
    const QSize box = pf::picture::boxForPoints({frame().width * 2, frame().height * 2});
    // Read and decoded on the background queue (a file as much as an address), so the main run
    // loop never waits for the decoders' shared budget; the answer reaches the page on the main
    // run loop while it lives, and only for its newest picture.
    const RequestToken::Ticket load = load_.start();
    auto answer = pf::deliveryTo(this, [load](PhotoImageScrollView& page, std::shared_ptr<pf::Image> image) {
        if (page.load_.finish(load)) page.imageDidLoad(std::move(image));  // else reused meanwhile
    });
    if (path.startsWith(QLatin1String("http://"))) {
        pf::RemoteImageLoader::shared().loadImage(path, box, pf::PictureFit::Fit, std::move(answer));
    } else {
        pf::RemoteImageLoader::shared().loadFile(path, box, pf::PictureFit::Fit, std::move(answer));
    }
}

void PhotoImageScrollView::imageDidLoad(std::shared_ptr<pf::Image> image) {
    // A picture that cannot be read leaves the view empty at the placeholder's size.
    imageView_->setImage(image && !image->isNull() ? std::move(image) : nullptr);
    setImageFrame();
    loaded_ = true;
    if (auto* d = delegate_.get()) d->PhotoImageScrollViewDidLoadImage(*this);
}

void PhotoImageScrollView::setImageFrame() {
    if (!imageView_) return;
    imageView_->setTransform(pf::AffineTransform());
    pf::Rect f = imageView_->frame();
    if (auto image = imageView_->image()) {
        const pf::Size s = image->size();
        const pf::Size page = frame().size();
        const double rw = page.width > 0 ? s.width / page.width : 0;
        const double rh = page.height > 0 ? s.height / page.height : 0;
        if (rw > 0 && rh > 0) {
            if (rw > rh) {
                f.width = page.width;
                f.height = s.height / rw;
            } else {
                f.width = s.width / rh;
                f.height = page.height;
            }
        }
    }
    f.x = 0;
    f.y = 0;
    imageView_->setFrame(f);
    centreImage(pf::Screen::main().bounds());
    setContentSize(f.size());
    setMaxMinZoomScalesForCurrentBounds();
    setZoomScale(minimumZoomScale());
    setNeedsLayout();
}

void PhotoImageScrollView::centreImage(const pf::Rect& area) {
    pf::Rect f = imageView_->frame();
    if (f.width < area.width) f.x = (area.width - f.width) / 2;
    if (f.height < area.height) f.y = (area.height - f.height) / 2;
    imageView_->setCenter({f.x + f.width / 2, f.y + f.height / 2});
}

void PhotoImageScrollView::setMaxMinZoomScalesForCurrentBounds() {
    const double maximum = maximumZoomForScreenScale(pf::Screen::main().scale());
    double minimum = 1;
    if (imageView_) {
        const pf::Size b = bounds().size();
        const pf::Size v = imageView_->frame().size();
        if (v.width > 0 && v.height > 0) minimum = std::min(b.width / v.width, b.height / v.height);
    }
    if (minimum > maximum) minimum = maximum;
    setMaximumZoomScale(maximum);
    setMinimumZoomScale(minimum);
    storedZoom_ = minimum;
}

void PhotoImageScrollView::setOrientationZoomScales() {
    setMaximumZoomScale(maximumZoomForScreenScale(pf::Screen::main().scale()));
    setMinimumZoomScale(1.0);
}

void PhotoImageScrollView::viewZoomBack() {
    const double zoom = storedZoom_;
    pf::View::animate(zoomBackDuration, [this, zoom] { setZoomScale(zoom); });
}

void PhotoImageScrollView::layoutSubviews() {
    pf::ScrollView::layoutSubviews();
    if (imageView_) centreImage(pf::Rect{0, 0, bounds().width, bounds().height});
}

pf::Point PhotoImageScrollView::pointToCenterAfterRotation() const {
    const pf::Rect b = bounds();
    const pf::Point centre{b.x + b.width / 2, b.y + b.height / 2};
    if (!imageView_) return centre;
    return convertPoint(centre, imageView_.get());
}

double PhotoImageScrollView::scaleToRestoreAfterRotation() const {
    const double scale = zoomScale();
    // At the smallest zoom the page fits the picture anew after the turn.
    return scale <= minimumZoomScale() + 1.19e-7 ? 0 : scale;
}

void PhotoImageScrollView::restoreCenterPoint(pf::Point oldCenter, double oldScale) {
    setZoomScale(std::min(maximumZoomScale(), std::max(minimumZoomScale(), oldScale)));
    const pf::Point centre = imageView_ ? imageView_->convertPoint(oldCenter, this) : oldCenter;
    const pf::Size b = bounds().size();
    pf::Point offset{centre.x - b.width / 2, centre.y - b.height / 2};
    const pf::Point lo{0, 0};
    const pf::Point hi{std::max(0.0, contentSize().width - b.width), std::max(0.0, contentSize().height - b.height)};
    offset.x = std::clamp(offset.x, lo.x, hi.x);
    offset.y = std::clamp(offset.y, lo.y, hi.y);
    setContentOffset(offset);
}
