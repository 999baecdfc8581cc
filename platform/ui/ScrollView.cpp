/*
 * Scrolls by moving the bounds origin. The private Pan decides whether a drag may begin, handlePan
 * maps finger travel to an offset, and endDrag chooses a resting offset by paging or momentum. It
 * sets that offset at once and starts settleTimer to report the end of deceleration. Pinches reach
 * handlePinch, which rescales the delegate's zooming view through setZoomScale. stopMotion cancels
 * pending timers whenever a new drag or pinch begins, and notifyScroll, setContentSize and endDrag
 * tell the delegate and the weakly held observers.
 */
#include "platform/ui/ScrollView.h"
#include "platform/foundation/Delivery.h"

#include "platform/ui/TouchSession.h"

#include <algorithm>
#include <cmath>

namespace pf {

class ScrollView::Pan : public PanGestureRecognizer {
public:
    explicit Pan(ScrollView* owner) : owner_(owner) {}

protected:
    // Refuses once the owner is gone or scrolling is off, and also while content tracks the touch
    // and may not be cancelled. Otherwise the dominant axis decides. For example, dx 10 and dy 3
    // pick the horizontal axis, so the drag begins only if that axis can scroll.
    bool shouldBeginWithMovement(double dx, double dy) override {
        ScrollView* s = owner_.get();
        if (!s || !s->isScrollEnabled()) return false;
        if (!s->canCancelContentTouches() && contentTracks(*s)) return false;
        return std::fabs(dx) >= std::fabs(dy) ? s->canScrollHorizontally() : s->canScrollVertically();
    }

private:
    // Whether a view inside the scroll view already has this touch.
    bool contentTracks(const ScrollView& s) const {
        const TouchSession* ts = session();
        const View* hit = ts ? ts->hitView.get() : nullptr;
        // The hit view must lie strictly inside the scroll view and have had its touches neither
        // ended nor cancelled; the scroll view itself does not count as content.
        return ts && ts->contentTouched && !ts->viewTouchesCancelled && hit && hit != &s && hit->isDescendantOfView(&s);
    }

    Weak<ScrollView> owner_;
};

ScrollView::ScrollView() : ScrollView(Rect{}) {}

ScrollView::ScrollView(const Rect& frame) : View(frame) {
    setClipsToBounds(true);
    pan_ = std::make_shared<Pan>(this);
    Weak<ScrollView> weak(this);
    // The actions capture a Weak rather than this, so a recogniser that outlives the view calls
    // nothing.
    pan_->addAction([weak](GestureRecognizer& r) {
        if (ScrollView* s = weak.get()) s->handlePan(static_cast<PanGestureRecognizer&>(r));
    });
    addGestureRecognizer(pan_);
    pinch_ = std::make_shared<PinchGestureRecognizer>();
    pinch_->addAction([weak](GestureRecognizer& r) {
        if (ScrollView* s = weak.get()) s->handlePinch(static_cast<PinchGestureRecognizer&>(r));
    });
    addGestureRecognizer(pinch_);
}

ScrollView::~ScrollView() = default;

// Kept as the pan recogniser's cancelsTouchesInView flag, with no field of its own.
bool ScrollView::canCancelContentTouches() const { return pan_->cancelsTouchesInView(); }

void ScrollView::setCanCancelContentTouches(bool on) { pan_->setCancelsTouchesInView(on); }

void ScrollView::setScrollEnabled(bool on) {
    scrollEnabled_ = on;
    // Turning scrolling off also disables the pan, so no drag can begin.
    pan_->setEnabled(on);
}

// A top inset of 64 allows the content to rest at y = -64, showing empty space above it.
Point ScrollView::minimumContentOffset() const { return {-contentInset_.left, -contentInset_.top}; }

Point ScrollView::maximumContentOffset() const {
    const Rect b = bounds();
    const Point min = minimumContentOffset();
    // When the content is shorter than the bounds, the maximum falls back to the minimum. For
    // example, content 300 high, bounds 480 and inset top 64 give max(-64, 300 - 480) = -64, so
    // that axis cannot rest anywhere else.
    return {std::max(min.x, contentSize_.width + contentInset_.right - b.width),
            std::max(min.y, contentSize_.height + contentInset_.bottom - b.height)};
}

Point ScrollView::clampOffset(Point p) const {
    const Point min = minimumContentOffset(), max = maximumContentOffset();
    // std::clamp is given min ≤ max because maximumContentOffset never goes below the minimum.
    return {std::clamp(p.x, min.x, max.x), std::clamp(p.y, min.y, max.y)};
}

Point ScrollView::rubberBand(Point p) const {
    const Point c = clampOffset(p);
    if (!bounces_) return c;
    // Past an edge the offset moves half as far as the finger. A target of y = -40 with a minimum
    // of 0 becomes -20; without bounces it becomes 0.
    return {c.x + (p.x - c.x) / 2, c.y + (p.y - c.y) / 2};
}

bool ScrollView::canScrollHorizontally() const {
    // alwaysBounce allows a drag even when the content plus both insets fits inside the bounds.
    return alwaysBounceHorizontal_ || contentSize_.width + contentInset_.left + contentInset_.right > bounds().width;
}

bool ScrollView::canScrollVertically() const {
    return alwaysBounceVertical_ || contentSize_.height + contentInset_.top + contentInset_.bottom > bounds().height;
}

void ScrollView::notifyScroll() {
    // Holds a share of this view so a delegate or observer that lets it go cannot destroy it
    // during these calls. The share is empty when the view was never owned by a shared_ptr.
    auto keep = weak_from_this().lock();
    setNeedsLayout();
    contentOffsetChanged();
    if (ScrollViewDelegate* d = delegate_.get()) d->scrollViewDidScroll(*this);
    // Iterates over a copy so observers added or removed during a callback do not disturb the
    // loop.
    const auto observers = observers_;
    for (const auto& o : observers) {
        if (ScrollViewObserver* obs = o.get()) obs->observedScrollViewDidScroll(*this);
    }
}

// The offset is not clamped here; callers clamp where they need to. Notifications fire only on a
// real change.
void ScrollView::setContentOffset(Point offset, bool animated) {
    Rect b = bounds();
    const bool changed = b.x != offset.x || b.y != offset.y;
    if (changed) {
        b.x = offset.x;
        b.y = offset.y;
        setBounds(b);
        notifyScroll();
    }
    // Animation moves nothing gradually. The offset is already final, and the timer reports the
    // animation's end after settleDuration even when the offset did not change.
    if (animated) {
        animationTimer_.start(settleDuration, deliveryTo(this, [](ScrollView& s) {
            if (Held<ScrollViewDelegate> d = hold(s.delegate_)) d->scrollViewDidEndScrollingAnimation(s);
        }));
    }
}

void ScrollView::setContentSize(Size size) {
    // An equal size changes nothing and tells no observer.
    if (contentSize_ == size) return;
    contentSize_ = size;
    setNeedsLayout();
    const auto observers = observers_;
    for (const auto& o : observers) {
        if (ScrollViewObserver* obs = o.get()) obs->observedScrollViewContentSizeChanged(*this);
    }
}

void ScrollView::setContentInset(const EdgeInsets& insets) {
    // The current offset is neither clamped nor reported; the new limits apply at the next clamp.
    contentInset_ = insets;
    setNeedsLayout();
}

void ScrollView::scrollRectToVisible(const Rect& rect, bool animated) {
    const Rect b = bounds();
    Point off = contentOffset();
    // On each axis the view aligns the near edge when the rect is larger than the bounds or starts
    // before them, and otherwise the far edge if it sticks out. With bounds 320 wide at offset 0,
    // a rect at x 400 and width 100 gives off.x = 500 - 320 = 180.
    if (rect.width >= b.width || rect.x < off.x) off.x = rect.x;
    else if (rect.maxX() > off.x + b.width) off.x = rect.maxX() - b.width;
    if (rect.height >= b.height || rect.y < off.y) off.y = rect.y;
    else if (rect.maxY() > off.y + b.height) off.y = rect.maxY() - b.height;
    setContentOffset(clampOffset(off), animated);
}

void ScrollView::setZoomScale(double scale, bool animated) {
    ScrollViewDelegate* d = delegate_.get();
    View* zoomed = d ? d->viewForZoomingInScrollView(*this) : nullptr;
    if (!zoomed) return;
    // Clamping to max(minZoom_, maxZoom_) keeps the call valid when the range is inverted; the
    // scale is then pinned to minZoom_.
    scale = std::clamp(scale, minZoom_, std::max(minZoom_, maxZoom_));
    zoomScale_ = scale;
    // The untransformed bounds give the base size, so the content size is base × scale. For
    // example, 200 × 100 at scale 2 gives 400 × 200.
    const Size base = zoomed->bounds().size();
    zoomed->setTransform(AffineTransform::scale(scale, scale));
    const Rect f = zoomed->frame();
    // Subtracting the scaled frame's origin from the centre moves that frame's top left onto the
    // content origin.
    zoomed->setCenter({zoomed->center().x - f.x, zoomed->center().y - f.y});
    setContentSize({base.width * scale, base.height * scale});
    // Re-clamps because the new content size may have moved the limits.
    setContentOffset(clampOffset(contentOffset()), animated);
    d->scrollViewDidZoom(*this);
}

View* ScrollView::zoomingView() const {
    ScrollViewDelegate* d = delegate_.get();
    return d ? d->viewForZoomingInScrollView(*const_cast<ScrollView*>(this)) : nullptr;
}

bool ScrollView::gestureRecognizerShouldBegin(GestureRecognizer& recognizer) {
    // With the default range 1 to 1, a pinch never begins.
    if (&recognizer == pinch_.get()) return maxZoom_ > minZoom_ && zoomingView();
    return View::gestureRecognizerShouldBegin(recognizer);
}

void ScrollView::zoomToRect(const Rect& rect, bool animated) {
    if (!zoomingView() || rect.width <= 0 || rect.height <= 0) return;
    const Rect b = bounds();
    // Fits both axes and takes the smaller ratio. Bounds 320 × 480 and a 100 × 100 rect give
    // min(3.2, 4.8) = 3.2 before clamping.
    const double scale = std::clamp(std::min(b.width / rect.width, b.height / rect.height), minZoom_,
                                    std::max(minZoom_, maxZoom_));
    setZoomScale(scale);
    // The rect is in the zooming view's own coordinates, so its centre is scaled into content
    // coordinates before centring.
    const Point centre{(rect.x + rect.width / 2) * scale, (rect.y + rect.height / 2) * scale};
    setContentOffset(clampOffset({centre.x - b.width / 2, centre.y - b.height / 2}), animated);
}

void ScrollView::handlePinch(PinchGestureRecognizer& pinch) {
    auto keep = weak_from_this().lock();
    const Point at = pinch.locationInView(this);  // content coordinates
    switch (pinch.state()) {
        case GestureState::Began:
            stopMotion();
            zooming_ = true;
            pinchStartZoom_ = zoomScale_;
            // Dividing by the current zoom stores the point in the zooming view's unscaled
            // coordinates.
            pinchAnchor_ = {at.x / zoomScale_, at.y / zoomScale_};
            break;
        case GestureState::Changed: {
            // The anchor stays under the fingers.
            const Point onScreen{at.x - contentOffset().x, at.y - contentOffset().y};
            setZoomScale(pinchStartZoom_ * pinch.scale());
            // For example, at zoom 1 with the fingers at (100, 100) and offset 0, the anchor is
            // (100, 100). At scale 2 the offset becomes 200 - 100 = 100, so that point stays under
            // the fingers.
            setContentOffset(clampOffset({pinchAnchor_.x * zoomScale_ - onScreen.x, pinchAnchor_.y * zoomScale_ - onScreen.y}));
            break;
        }
        default:
            // Ended, cancelled and any other state end zooming.
            zooming_ = false;
            break;
    }
}

// A duplicate adds a second entry, which is notified twice.
void ScrollView::addObserver(ScrollViewObserver* observer) { observers_.push_back(Weak<ScrollViewObserver>(observer)); }

void ScrollView::removeObserver(ScrollViewObserver* observer) {
    // Removes every entry for this observer and prunes entries whose observers are gone.
    observers_.erase(std::remove_if(observers_.begin(), observers_.end(),
                                    [&](const auto& o) { return !o.get() || o.get() == observer; }),
                     observers_.end());
}

void ScrollView::stopMotion() {
    // Cancels both pending timers and clears decelerating_ before a new drag or pinch takes over.
    settleTimer_.cancel();
    animationTimer_.cancel();
    decelerating_ = false;
}

void ScrollView::handlePan(PanGestureRecognizer& pan) {
    auto keep = weak_from_this().lock();
    switch (pan.state()) {
        case GestureState::Began: {
            stopMotion();
            dragging_ = true;
            dragStart_ = contentOffset();
            if (ScrollViewDelegate* d = delegate_.get()) d->scrollViewWillBeginDragging(*this);
            // The first movement is applied immediately through the Changed case.
            [[fallthrough]];
        }
        case GestureState::Changed: {
            const Point t = pan.translationInView(nullptr);
            // The offset moves against the finger: a translation of y = -50 raises the offset by
            // 50. An axis that cannot scroll keeps its start.
            Point target = dragStart_;
            if (canScrollHorizontally()) target.x -= t.x;
            if (canScrollVertically()) target.y -= t.y;
            if (directionalLock_) {
                // With the lock on, only the larger translation counts. For example, t = (30, -10)
                // keeps y at its start.
                if (std::fabs(t.x) > std::fabs(t.y)) target.y = dragStart_.y;
                else target.x = dragStart_.x;
            }
            setContentOffset(rubberBand(target));
            break;
        }
        case GestureState::Ended:
            endDrag(pan.velocityInView(nullptr));
            break;
        case GestureState::Cancelled:
            // Zero velocity means no momentum; paging still snaps by distance alone.
            endDrag({0, 0});
            break;
        default:
            break;
    }
}

void ScrollView::endDrag(Point velocity) {
    const Point now = contentOffset();
    Point target = now;
    // The scroll velocity runs against the finger.
    const Point v{-velocity.x, -velocity.y};
    if (paging_) {
        const Rect b = bounds();
        auto page = [&](double start, double current, double speed, double size, double content) {
            if (size <= 0) return current;
            const double first = std::round(start / size);
            const double moved = current - start;
            double p = first;
            // The view moves one page after a drag of at least half a page, or after a fling
            // faster than 300 in the direction moved.
            if (std::fabs(moved) >= size / 2 || (std::fabs(speed) > 300 && moved * speed > 0)) {
                p = first + (moved > 0 ? 1 : -1);
            }
            // The epsilon stops an exact multiple from adding a page. For example, content 960
            // wide with pages 320 wide gives last page 2; a drag from 0 to 170 passes 160, so it
            // lands on page 1 at 320.
            const double last = std::max(0.0, std::ceil(content / size - 1e-9) - 1);
            return std::clamp(p, 0.0, last) * size;
        };
        target.x = page(dragStart_.x, now.x, v.x, b.width, contentSize_.width);
        target.y = page(dragStart_.y, now.y, v.y, b.height, contentSize_.height);
        if (!canScrollHorizontally()) target.x = now.x;
        if (!canScrollVertically()) target.y = now.y;
        target = clampOffset(target);
    } else {
        // The default rate 0.998 leaves 0.002 (≤ 0.005), giving a factor of 0.3; a rate of 0.99
        // gives 0.1. A velocity of 1000 therefore carries the content 300 further.
        const double momentum = (1.0 - decelerationRate_) > 0.005 ? 0.1 : 0.3;
        if (std::fabs(v.x) > 200 && canScrollHorizontally()) target.x += v.x * momentum;
        if (std::fabs(v.y) > 200 && canScrollVertically()) target.y += v.y * momentum;
        target = clampOffset(target);
    }
    // The delegate may rewrite the target, and its choice is not clamped again.
    if (ScrollViewDelegate* d = delegate_.get()) d->scrollViewWillEndDragging(*this, v, &target);
    dragging_ = false;
    // A rubber-banded release counts too. For example, a release at y = -20 clamps to 0 and
    // decelerates.
    const bool willDecelerate = target != now;
    if (ScrollViewDelegate* d = delegate_.get()) d->scrollViewDidEndDragging(*this, willDecelerate);
    const auto observers = observers_;
    for (const auto& o : observers) {
        if (ScrollViewObserver* obs = o.get()) obs->observedScrollViewDidEndDragging(*this);
    }
    if (!willDecelerate) return;
    decelerating_ = true;
    if (ScrollViewDelegate* d = delegate_.get()) d->scrollViewWillBeginDecelerating(*this);
    // The content jumps to its resting offset now; the timer only marks when deceleration ends.
    setContentOffset(target);
    settleTimer_.start(settleDuration, deliveryTo(this, [](ScrollView& s) {
        s.decelerating_ = false;
        if (Held<ScrollViewDelegate> d = hold(s.delegate_)) d->scrollViewDidEndDecelerating(s);
    }));
}

}  // namespace pf
