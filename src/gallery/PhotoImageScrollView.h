#pragma once
// One page of the photo viewer: a picture that zooms. The picture is fitted into the page (aspect
// kept, small pictures enlarged too) and centred along each axis where it is smaller; the zoom
// runs from the fitting size up to 5 ÷ the screen's scale. A single tap (once a double tap is no
// longer possible) goes to the delegate; a double tap zooms in about the tapped point, another
// one back out. Pages are reused: `displayImage` starts afresh with a new picture.

#include "platform/foundation/Clock.h"
#include "platform/ui/GestureRecognizer.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/ScrollView.h"
#include "platform/foundation/Weak.h"
#include "src/net/RequestToken.h"

#include <QString>

#include <memory>

class PhotoImageScrollView;

class PhotoImageScrollViewDelegate : public virtual pf::Trackable {
public:
    // A single tap on the page.
    virtual void PhotoImageScrollViewDidClicked(PhotoImageScrollView& page) {}
    // The page's picture has loaded (or could not be read).
    virtual void PhotoImageScrollViewDidLoadImage(PhotoImageScrollView& page) {}
};

class PhotoImageScrollView : public pf::ScrollView, public pf::ScrollViewDelegate {
public:
    // Seconds a single tap waits for a second tap before it counts.
    static constexpr double doubleTapWindow = 0.35;
    // A double tap at the smallest zoom zooms to the page's size divided by this.
    static constexpr double doubleTapZoomDivisor = 2.5;
    static constexpr double zoomBackDuration = 0.3;

    // initWithDeleate:
    explicit PhotoImageScrollView(PhotoImageScrollViewDelegate* delegate);
    ~PhotoImageScrollView() override;

    int index() const { return index_; }
    void setIndex(int index) { index_ = index; }
    pf::ImageView* imageView() const { return imageView_.get(); }
    PhotoImageScrollViewDelegate* photoDelegate() const { return delegate_.get(); }
    // Whether the picture of the last `displayImage` has loaded (or failed to).
    bool isImageLoaded() const { return loaded_; }

    // Shows the picture at the path: an address beginning "http://" through the remote-image
    // loader, anything else as a local file, both decoded on the background queue; the page is
    // told on the main run loop once it has loaded. The title is not shown by the page.
    void displayImage(const QString& path, const QString& picTitle);
    // Fits the image view to its image within the page's frame and resets the zoom.
    void setImageFrame();
    void setMaxMinZoomScalesForCurrentBounds();
    void setOrientationZoomScales();
    // The rectangle a double tap at `center` zooms to.
    pf::Rect zoomRectWithCenter(pf::Point center) const;
    void singleTap();
    void doubleTap(pf::TapGestureRecognizer* tap);
    // Zooms back (animated) to the zoom kept by the last fitting.
    void viewZoomBack();

    // Keeping the visible spot across a rotation.
    pf::Point pointToCenterAfterRotation() const;
    double scaleToRestoreAfterRotation() const;
    void restoreCenterPoint(pf::Point oldCenter, double oldScale);

    // The largest zoom on a screen of the given scale.
    static double maximumZoomForScreenScale(double screenScale) { return 5.0 / screenScale; }

    pf::View* viewForZoomingInScrollView(pf::ScrollView&) override { return imageView_.get(); }
    void scrollViewDidZoom(pf::ScrollView&) override { setNeedsLayout(); }
    void layoutSubviews() override;

private:
    void tapped(pf::TapGestureRecognizer* tap);
    void imageDidLoad(std::shared_ptr<pf::Image> image);
    void centreImage(const pf::Rect& area);

    int index_ = 0;
    bool loaded_ = false;
    RequestToken load_;  // the newest picture; answers for older ones are dropped
    double storedZoom_ = 1;
    pf::Weak<PhotoImageScrollViewDelegate> delegate_;
    std::shared_ptr<pf::ImageView> imageView_;
    pf::Timer singleTapTimer_;
};
