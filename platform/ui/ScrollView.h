#pragma once
// ScrollView: shows a part of a larger content area; the content offset is the origin of its
// bounds. A drag (its own pan recogniser) moves the content, rubber-banding past the edges when it
// bounces; on release it snaps to a page when paging, settles back inside the content, and tells
// its delegate the platform's sequence of dragging and decelerating calls. Decelerating and
// animated scrolling set the final offset at once and end after their duration on the clock.
// With a view for zooming from its delegate and a zoom range, a pinch zooms that view about the
// point between the fingers.

#include "platform/foundation/Clock.h"
#include "platform/ui/GestureRecognizer.h"
#include "platform/ui/View.h"

#include <memory>
#include <vector>

namespace pf {

class ScrollView;

class ScrollViewDelegate : public virtual Trackable {
public:
    virtual void scrollViewDidScroll(ScrollView& scrollView) {}
    virtual void scrollViewWillBeginDragging(ScrollView& scrollView) {}
    // May change where the content comes to rest.
    virtual void scrollViewWillEndDragging(ScrollView& scrollView, Point velocity, Point* targetContentOffset) {}
    virtual void scrollViewDidEndDragging(ScrollView& scrollView, bool willDecelerate) {}
    virtual void scrollViewWillBeginDecelerating(ScrollView& scrollView) {}
    virtual void scrollViewDidEndDecelerating(ScrollView& scrollView) {}
    virtual void scrollViewDidEndScrollingAnimation(ScrollView& scrollView) {}
    virtual View* viewForZoomingInScrollView(ScrollView& scrollView) { return nullptr; }
    virtual void scrollViewDidZoom(ScrollView& scrollView) {}
};

// Platform parts that follow a scroll view (load-more footers, infinite-scrolling triggers).
class ScrollViewObserver : public virtual Trackable {
public:
    virtual void observedScrollViewDidScroll(ScrollView& scrollView) {}
    virtual void observedScrollViewDidEndDragging(ScrollView& scrollView) {}
    virtual void observedScrollViewContentSizeChanged(ScrollView& scrollView) {}
};

class ScrollView : public View {
public:
    ScrollView();
    explicit ScrollView(const Rect& frame);
    ~ScrollView() override;

    Point contentOffset() const { return bounds().origin(); }
    void setContentOffset(Point offset, bool animated = false);
    Size contentSize() const { return contentSize_; }
    virtual void setContentSize(Size size);
    EdgeInsets contentInset() const { return contentInset_; }
    void setContentInset(const EdgeInsets& insets);
    EdgeInsets scrollIndicatorInsets() const { return indicatorInsets_; }
    void setScrollIndicatorInsets(const EdgeInsets& insets) { indicatorInsets_ = insets; }
    // Scrolls the least distance that shows the rectangle (of content coordinates).
    void scrollRectToVisible(const Rect& rect, bool animated);
    // The smallest and largest offsets the content can rest at.
    Point minimumContentOffset() const;
    Point maximumContentOffset() const;

    bool isPagingEnabled() const { return paging_; }
    void setPagingEnabled(bool on) { paging_ = on; }
    bool isScrollEnabled() const { return scrollEnabled_; }
    void setScrollEnabled(bool on);
    bool bounces() const { return bounces_; }
    void setBounces(bool on) { bounces_ = on; }
    bool alwaysBounceVertical() const { return alwaysBounceVertical_; }
    void setAlwaysBounceVertical(bool on) { alwaysBounceVertical_ = on; }
    bool alwaysBounceHorizontal() const { return alwaysBounceHorizontal_; }
    void setAlwaysBounceHorizontal(bool on) { alwaysBounceHorizontal_ = on; }
    bool showsHorizontalScrollIndicator() const { return showsH_; }
    void setShowsHorizontalScrollIndicator(bool on) { showsH_ = on; }
    bool showsVerticalScrollIndicator() const { return showsV_; }
    void setShowsVerticalScrollIndicator(bool on) { showsV_ = on; }
    double decelerationRate() const { return decelerationRate_; }
    void setDecelerationRate(double rate) { decelerationRate_ = rate; }
    // With delayed content touches (the default), a touch reaches the content only once it is
    // clear that it is not a drag: after `contentTouchDelay` held still, when the drag cannot
    // begin, or at a release. A drag that begins first keeps the touch from the content.
    bool delaysContentTouches() const { return delaysContentTouches_; }
    void setDelaysContentTouches(bool on) { delaysContentTouches_ = on; }
    // Whether a drag may still begin once the content has the touch (it then gets touchesCancelled);
    // when not, content that tracks a touch keeps it and the scroll view stays put.
    bool canCancelContentTouches() const;
    void setCanCancelContentTouches(bool on);
    bool scrollsToTop() const { return scrollsToTop_; }
    void setScrollsToTop(bool on) { scrollsToTop_ = on; }
    bool isDirectionalLockEnabled() const { return directionalLock_; }
    void setDirectionalLockEnabled(bool on) { directionalLock_ = on; }

    double zoomScale() const { return zoomScale_; }
    void setZoomScale(double scale, bool animated = false);
    // Zooms so that the rectangle (of the zooming view's own coordinates) fills the bounds as
    // far as the zoom range allows, centred.
    void zoomToRect(const Rect& rect, bool animated);
    bool isZooming() const { return zooming_; }
    double minimumZoomScale() const { return minZoom_; }
    void setMinimumZoomScale(double scale) { minZoom_ = scale; }
    double maximumZoomScale() const { return maxZoom_; }
    void setMaximumZoomScale(double scale) { maxZoom_ = scale; }

    bool isDragging() const { return dragging_; }
    bool isDecelerating() const { return decelerating_; }
    bool isTracking() const { return dragging_; }
    void flashScrollIndicators() {}

    ScrollViewDelegate* delegate() const { return delegate_.get(); }
    void setDelegate(ScrollViewDelegate* delegate) { delegate_ = Weak<ScrollViewDelegate>(delegate); }
    PanGestureRecognizer* panGestureRecognizer() const { return pan_.get(); }
    PinchGestureRecognizer* pinchGestureRecognizer() const { return pinch_.get(); }
    bool gestureRecognizerShouldBegin(GestureRecognizer& recognizer) override;

    void addObserver(ScrollViewObserver* observer);
    void removeObserver(ScrollViewObserver* observer);

    // Seconds that decelerating and animated scrolling take on the clock.
    static constexpr double settleDuration = 0.3;
    // Seconds a touch is held still before delayed content gets it.
    static constexpr double contentTouchDelay = 0.15;

protected:
    virtual void contentOffsetChanged() {}

private:
    class Pan;
    void handlePan(PanGestureRecognizer& pan);
    void handlePinch(PinchGestureRecognizer& pinch);
    View* zoomingView() const;
    void endDrag(Point velocity);
    Point clampOffset(Point offset) const;
    Point rubberBand(Point offset) const;
    bool canScrollHorizontally() const;
    bool canScrollVertically() const;
    void stopMotion();
    void notifyScroll();

    Size contentSize_;
    EdgeInsets contentInset_;
    EdgeInsets indicatorInsets_;
    bool paging_ = false;
    bool scrollEnabled_ = true;
    bool bounces_ = true;
    bool alwaysBounceVertical_ = false;
    bool alwaysBounceHorizontal_ = false;
    bool showsH_ = true, showsV_ = true;
    double decelerationRate_ = 0.998;
    bool delaysContentTouches_ = true;
    bool scrollsToTop_ = true;
    bool directionalLock_ = false;
    double zoomScale_ = 1, minZoom_ = 1, maxZoom_ = 1;
    bool dragging_ = false;
    bool zooming_ = false;
    double pinchStartZoom_ = 1;
    Point pinchAnchor_;  // the zooming view's point under the fingers
    bool decelerating_ = false;
    Point dragStart_;
    Timer settleTimer_;
    Timer animationTimer_;
    Weak<ScrollViewDelegate> delegate_;
    std::shared_ptr<PanGestureRecognizer> pan_;
    std::shared_ptr<PinchGestureRecognizer> pinch_;
    std::vector<Weak<ScrollViewObserver>> observers_;
};

}  // namespace pf
