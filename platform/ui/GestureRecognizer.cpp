/*
 * Runs the state machine shared by all gesture recognisers, the touch session's arbitration
 * between rival recognisers, and the tap, pinch, long press, swipe and pan recognisers built on
 * them. The window feeds each recogniser its touches; the subclasses decide when to call
 * `setState`. When a gesture first leaves Possible, `setState` asks the enabled flag, the
 * delegate, the view and the session whether it may start, then tells the session, which fails the
 * rivals still Possible and may cancel the hit view's touches. Actions run on every move into
 * Began, Changed, Ended or Cancelled, and `reset` returns to Possible between touch sequences.
 */
#include "platform/ui/GestureRecognizer.h"
#include "platform/foundation/Delivery.h"

#include "platform/foundation/Clock.h"
#include "platform/ui/controls/Control.h"
#include "platform/ui/TouchSession.h"
#include "platform/ui/View.h"
#include "platform/ui/Window.h"

#include <algorithm>
#include <cmath>

namespace pf {

// ---- base -----------------------------------------------------------------------------------

void GestureRecognizer::addAction(Action action) {
    // An empty action is dropped; a plain action has no target and an empty token, so it is never
    // skipped.
    if (action) actions_.push_back({{}, nullptr, std::move(action)});
}

void GestureRecognizer::addTargetAction(const Trackable* target, Action action) {
    // The target's life token is kept so that `sendActions` can skip the entry once the target is
    // gone; `target` is dereferenced here, so it must not be null.
    actions_.push_back({target->lifeToken(), target, std::move(action)});
}

void GestureRecognizer::removeTarget(const Trackable* target) {
    // Removes every entry of this target; plain actions carry a null target, so passing null
    // removes all of them.
    actions_.erase(std::remove_if(actions_.begin(), actions_.end(), [&](const Entry& e) { return e.target == target; }),
                   actions_.end());
}

void GestureRecognizer::setEnabled(bool on) {
    enabled_ = on;
    // Disabling a gesture under way cancels it, and its actions see Cancelled; one still Possible
    // stays so, but it cannot begin because `setState` checks `enabled_`.
    if (!on && (state_ == GestureState::Began || state_ == GestureState::Changed)) setState(GestureState::Cancelled);
}

Point GestureRecognizer::locationInView(const View* v) const { return touch_.locationInView(v); }

void GestureRecognizer::touchesBegan(const Touch& touch) {
    touch_ = touch;
    tracking_ = true;
}

void GestureRecognizer::touchesMoved(const Touch& touch) { touch_ = touch; }

void GestureRecognizer::touchesEnded(const Touch& touch) {
    touch_ = touch;
    tracking_ = false;
    // A continuous gesture still Possible at the lift never began, so it fails here; discrete
    // gestures are left to the subclass, which judges the lift after calling this.
    if (state_ == GestureState::Possible && !isDiscrete()) setState(GestureState::Failed);
}

void GestureRecognizer::touchesCancelled(const Touch& touch) {
    touch_ = touch;
    tracking_ = false;
    // Only a gesture under way is cancelled; one that had not started fails, and a finished one is
    // left as it is.
    if (state_ == GestureState::Began || state_ == GestureState::Changed) {
        setState(GestureState::Cancelled);
    } else if (state_ == GestureState::Possible) {
        setState(GestureState::Failed);
    }
}

void GestureRecognizer::reset() {
    // Set directly rather than through `setState`, so no actions run and no terminal-state rule
    // blocks the return to Possible.
    state_ = GestureState::Possible;
    tracking_ = false;
}

bool GestureRecognizer::canBePreventedBy(const View* hitView) const {
    // A touch with no hit view, or one on the recogniser's own view, never holds it back.
    if (!hitView || hitView == view_) return false;
    auto* tap = dynamic_cast<const TapGestureRecognizer*>(this);
    // Only single-tap recognisers give way to controls; double taps and every other kind do not.
    if (!tap || tap->numberOfTapsRequired() != 1) return false;
    // Walks from the hit view up to, but not including, this recogniser's view; any enabled
    // control on the way takes the tap.
    for (const View* v = hitView; v && v != view_; v = v->superview()) {
        if (auto* control = dynamic_cast<const Control*>(v); control && control->isEnabled()) return true;
    }
    return false;
}

bool GestureRecognizer::setState(GestureState next) {
    // Repeating a state does nothing, except Changed, which is reported again on each move.
    if (next == state_ && next != GestureState::Changed) return false;
    // Starting means leaving Possible for Began, or for Ended when a discrete gesture is
    // recognised in one step.
    const bool starting = state_ == GestureState::Possible &&
                          (next == GestureState::Began || (next == GestureState::Ended && isDiscrete()));
    if (starting) {
        // The checks run in order (enabled and attached, delegate, view, session) and the first
        // refusal stops the rest.
        bool allowed = enabled_ && view_;
        if (allowed && delegate_) allowed = delegate_->gestureRecognizerShouldBegin(*this);
        if (allowed) allowed = view_->gestureRecognizerShouldBegin(*this);
        if (allowed && session_) allowed = session_->mayBegin(this);
        if (!allowed) {
            // A refused start is stored as Failed directly, so no actions run and the session is
            // not told.
            state_ = GestureState::Failed;
            return false;
        }
    }
    // Failed, Ended and Cancelled are terminal: they only accept Failed, and only `reset` brings
    // the recogniser back to Possible.
    if (state_ == GestureState::Failed || state_ == GestureState::Ended || state_ == GestureState::Cancelled) {
        if (next != GestureState::Failed) return false;
    }
    state_ = next;
    // The session hears of the start after the state is stored and before the actions run, so
    // rivals fail and the hit view's touches are cancelled before the actions see the gesture.
    if (starting && session_) session_->didBegin(this);
    if (next != GestureState::Failed && next != GestureState::Possible) sendActions();
    return true;
}

void GestureRecognizer::sendActions() {
    // The list is copied so that an action may add or remove targets without breaking this loop.
    const auto entries = actions_;
    for (const Entry& e : entries) {
        // An entry whose target has been destroyed is skipped; plain actions have no target and
        // always run.
        if (e.target && e.token.expired()) continue;
        e.action(*this);
    }
}

// ---- session --------------------------------------------------------------------------------

bool TouchSession::simultaneous(GestureRecognizer& a, GestureRecognizer& b) {
    // Either delegate may let the pair run together; each is asked with its own recogniser first.
    if (a.delegate() && a.delegate()->gestureRecognizerShouldRecognizeSimultaneously(a, b)) return true;
    return b.delegate() && b.delegate()->gestureRecognizerShouldRecognizeSimultaneously(b, a);
}

bool TouchSession::mayBegin(GestureRecognizer* recognizer) const {
    // A control under the touch can hold a single tap back before anything else is checked.
    if (recognizer->canBePreventedBy(hitView.get())) return false;
    for (const auto& other : recognizers) {
        if (other.get() == recognizer) continue;
        const GestureState s = other->state();
        // A rival blocks when it is under way, or when it is discrete and has already ended in
        // this sequence, as a recognised tap has.
        const bool active = s == GestureState::Began || s == GestureState::Changed ||
                            (s == GestureState::Ended && other->isDiscrete());
        if (active && !simultaneous(*recognizer, *other)) return false;
    }
    return true;
}

void TouchSession::didBegin(GestureRecognizer* recognizer) {
    for (const auto& other : recognizers) {
        if (other.get() == recognizer || other->state() != GestureState::Possible) continue;
        // Rivals already under way are left alone; only those still Possible are failed.
        if (!simultaneous(*recognizer, *other)) other->setState(GestureState::Failed);
    }
    // A scroll view's drag that begins while the content's touch is held back makes it a scroll:
    // the content never gets it.
    const bool delaying = std::find(delayingPans.begin(), delayingPans.end(), recognizer) != delayingPans.end();
    // The touch is taken when the recogniser cancels view touches, or when it is a delaying pan
    // that starts while the content's delivery is still held back.
    const bool takesTouch = recognizer->cancelsTouchesInView() || (delaying && contentPending);
    // `viewTouchesCancelled` makes this happen at most once per sequence.
    if (!takesTouch || viewTouchesCancelled) return;
    viewTouchesCancelled = true;
    // If the content has not yet received the touch, the pending delivery is dropped instead, so
    // the view sees neither the start nor a cancel.
    if (contentPending) {
        contentPending = false;
        contentDelay.cancel();
        return;
    }
    // Content that never received the touch has nothing to cancel.
    if (!contentTouched) return;
    if (View* hit = hitView.get()) {
        // The view gets a copy of the session's latest touch, marked as cancelled.
        Touch t = touch;
        t.phase = TouchPhase::Cancelled;
        hit->touchesCancelled(t);
    }
}

bool TouchSession::contentIsClear() const {
    // True once every delaying pan has failed, ended or been cancelled, and also when there are
    // none.
    return std::none_of(delayingPans.begin(), delayingPans.end(), [](const GestureRecognizer* pan) {
        const GestureState s = pan->state();
        return s == GestureState::Possible || s == GestureState::Began || s == GestureState::Changed;
    });
}

// ---- tap ------------------------------------------------------------------------------------

namespace {
double distance(Point a, Point b) { return std::hypot(a.x - b.x, a.y - b.y); }
}  // namespace

void TapGestureRecognizer::touchesMoved(const Touch& touch) {
    GestureRecognizer::touchesMoved(touch);
    // Movement is measured in window points from where the touch started; more than 10 points
    // fails the tap even before the lift.
    if (state() == GestureState::Possible && distance(touch.windowLocation, touch.startWindowLocation) > allowableMovement) {
        setState(GestureState::Failed);
    }
}

void TapGestureRecognizer::touchesEnded(const Touch& touch) {
    GestureRecognizer::touchesEnded(touch);
    // The base handler does not fail discrete gestures, so a tap still Possible is judged here.
    if (state() != GestureState::Possible) return;
    if (distance(touch.windowLocation, touch.startWindowLocation) > allowableMovement) {
        setState(GestureState::Failed);
        return;
    }
    // The count of fingers must match exactly; more fingers fail as surely as fewer.
    if (touch.numberOfTouches != numberOfTouchesRequired()) {
        setState(GestureState::Failed);
        return;
    }
    // `tapCount` counts quick successive taps; with 2 required, lifts with counts 2 or 4 end the
    // gesture, while counts 1 or 3 leave it Possible and waiting.
    if (touch.tapCount % numberOfTapsRequired() == 0) setState(GestureState::Ended);
}

// ---- pinch ----------------------------------------------------------------------------------

bool PinchGestureRecognizer::pinchBegan(Point windowCentre, Window* window) {
    // Reset first, so a pinch left Ended or Failed by the previous pinch can begin again.
    reset();
    Touch t;
    // A touch made up at the pinch centre, with no movement, so that `locationInView` answers the
    // centre.
    t.windowLocation = t.previousWindowLocation = t.startWindowLocation = windowCentre;
    t.timestamp = t.startTimestamp = Clock::now();
    t.window = Weak<Window>(window);
    GestureRecognizer::touchesBegan(t);
    scale_ = 1.0;
    // The answer tells the window whether this recogniser took the pinch; a refused start leaves
    // it Failed.
    return setState(GestureState::Began);
}

void PinchGestureRecognizer::pinchChanged(double scale) {
    scale_ = scale;
    setState(GestureState::Changed);
}

void PinchGestureRecognizer::pinchEnded() {
    setState(GestureState::Ended);
    // Ended sends the actions first; the reset then readies it for the next pinch.
    reset();
}

// ---- long press -----------------------------------------------------------------------------

LongPressGestureRecognizer::~LongPressGestureRecognizer() { cancelTimer(); }

void LongPressGestureRecognizer::cancelTimer() {
    // A `timer_` of 0 means that nothing is scheduled.
    if (timer_) Clock::cancel(timer_);
    timer_ = 0;
}

void LongPressGestureRecognizer::touchesBegan(const Touch& touch) {
    GestureRecognizer::touchesBegan(touch);
    cancelTimer();
    // Each new touch replaces any earlier timer; the timer begins the gesture unless it has
    // already failed.
    timer_ = Clock::schedule(minimumPressDuration_, deliveryTo(this, [](LongPressGestureRecognizer& self) {
        // Cleared first, so that a later `cancelTimer` does not cancel a timer that has already
        // fired.
        self.timer_ = 0;
        if (self.state() == GestureState::Possible) self.setState(GestureState::Began);
    }));
}

void LongPressGestureRecognizer::touchesMoved(const Touch& touch) {
    GestureRecognizer::touchesMoved(touch);
    if (state() == GestureState::Possible) {
        // Before the timer fires, moving further than `allowableMovement_` fails the press; once
        // it has begun, any movement is reported as Changed.
        if (distance(touch.windowLocation, touch.startWindowLocation) > allowableMovement_) {
            cancelTimer();
            setState(GestureState::Failed);
        }
    } else if (state() == GestureState::Began || state() == GestureState::Changed) {
        setState(GestureState::Changed);
    }
}

void LongPressGestureRecognizer::touchesEnded(const Touch& touch) {
    cancelTimer();
    if (state() == GestureState::Began || state() == GestureState::Changed) {
        // Only the lift's touch is stored, so the Ended actions read where the finger left.
        GestureRecognizer::touchesMoved(touch);
        setState(GestureState::Ended);
        return;
    }
    // A lift before the timer fires reaches the base handler, which fails the still-Possible
    // press.
    GestureRecognizer::touchesEnded(touch);
}

void LongPressGestureRecognizer::touchesCancelled(const Touch& touch) {
    cancelTimer();
    // The timer goes first, so it cannot begin a cancelled sequence.
    GestureRecognizer::touchesCancelled(touch);
}

void LongPressGestureRecognizer::reset() {
    // A pending timer is dropped so it cannot begin a gesture in the next sequence.
    cancelTimer();
    GestureRecognizer::reset();
}

// ---- swipe ----------------------------------------------------------------------------------

void SwipeGestureRecognizer::touchesMoved(const Touch& touch) {
    GestureRecognizer::touchesMoved(touch);
    if (state() != GestureState::Possible) return;
    const double dx = touch.windowLocation.x - touch.startWindowLocation.x;
    const double dy = touch.windowLocation.y - touch.startWindowLocation.y;
    // The larger axis decides the stroke; a tie counts as horizontal.
    const bool horizontal = std::fabs(dx) >= std::fabs(dy);
    const double along = horizontal ? std::fabs(dx) : std::fabs(dy);
    // Nothing is decided until the stroke has gone 30 points along its axis.
    if (along < minimumDistance) return;
    unsigned dir = 0;
    // For example, dx -40 and dy 10 are horizontal: along is 40, the direction is SwipeLeft, and
    // across is 10.
    if (horizontal) dir = dx > 0 ? SwipeRight : SwipeLeft;
    else dir = dy > 0 ? SwipeDown : SwipeUp;
    const double across = horizontal ? std::fabs(dy) : std::fabs(dx);
    // The direction must be allowed and the drift across at most half the distance along; in the
    // example 10 ≤ 20, so a recogniser allowing SwipeLeft ends.
    if ((direction_ & dir) && across <= along / 2) {
        setState(GestureState::Ended);
    } else {
        setState(GestureState::Failed);
    }
}

void SwipeGestureRecognizer::touchesEnded(const Touch& touch) {
    // The lift is judged as a final move first, so a stroke that reaches the distance at the lift
    // still counts; one that never did then fails.
    touchesMoved(touch);
    GestureRecognizer::touchesEnded(touch);
    if (state() == GestureState::Possible) setState(GestureState::Failed);
}

// ---- pan ------------------------------------------------------------------------------------

namespace {
// A finger that rests this long before it lifts has stopped: it lifts with no speed.
constexpr double kPanRestSeconds = 0.05;
}  // namespace

void PanGestureRecognizer::touchesBegan(const Touch& touch) {
    GestureRecognizer::touchesBegan(touch);
    // Translation counts from the touch's start, and both samples begin there, so the velocity is
    // zero until two moves arrive.
    base_ = touch.windowLocation;
    lastPoint_ = previousPoint_ = touch.windowLocation;
    lastTime_ = previousTime_ = touch.timestamp;
}

void PanGestureRecognizer::touchesMoved(const Touch& touch) {
    GestureRecognizer::touchesMoved(touch);
    // The last two samples are kept for `velocityInView`.
    previousPoint_ = lastPoint_;
    previousTime_ = lastTime_;
    lastPoint_ = touch.windowLocation;
    lastTime_ = touch.timestamp;
    if (state() == GestureState::Possible) {
        const double dx = touch.windowLocation.x - touch.startWindowLocation.x;
        const double dy = touch.windowLocation.y - touch.startWindowLocation.y;
        // Under 10 points from the start the pan waits; dx 6 and dy 8 give exactly 10 and begin,
        // with a translation of already 10 points.
        if (std::hypot(dx, dy) < hysteresis) return;
        // A subclass's refusal fails the pan outright once the hysteresis has been passed.
        if (!shouldBeginWithMovement(dx, dy)) {
            setState(GestureState::Failed);
            return;
        }
        setState(GestureState::Began);
    } else if (state() == GestureState::Began || state() == GestureState::Changed) {
        setState(GestureState::Changed);
    }
}

void PanGestureRecognizer::touchesEnded(const Touch& touch) {
    if (state() == GestureState::Began || state() == GestureState::Changed) {
        // A finger lifted where it last moved to, after resting there, has stopped: its lift is a
        // movement of nothing (a mouse button let go after the mouse stood still).
        const bool rested = touch.timestamp - lastTime_ >= kPanRestSeconds;
        // A lift where the finger last moved, within 0.05 s of that move, adds no sample and keeps
        // the last move's velocity; after a longer rest the sample repeats the same point, so the
        // velocity becomes zero.
        if (touch.windowLocation != lastPoint_ || rested) {
            previousPoint_ = lastPoint_;
            previousTime_ = lastTime_;
            lastPoint_ = touch.windowLocation;
            lastTime_ = touch.timestamp;
        }
        // Only the touch is stored, so the Ended actions read the lift location.
        GestureRecognizer::touchesMoved(touch);
        setState(GestureState::Ended);
        return;
    }
    // A pan that never began goes to the base handler, which fails it.
    GestureRecognizer::touchesEnded(touch);
}

void PanGestureRecognizer::touchesCancelled(const Touch& touch) { GestureRecognizer::touchesCancelled(touch); }

void PanGestureRecognizer::reset() {
    GestureRecognizer::reset();
    // Only the base is cleared; the other samples are overwritten by the next `touchesBegan`.
    base_ = {};
}

Point PanGestureRecognizer::translationInView(const View* v) const {
    const Point now = lastTouch().windowLocation;
    // Without a view, the translation is the difference between window points.
    if (!v) return {now.x - base_.x, now.y - base_.y};
    const Point a = lastTouch().locationInView(v);
    // The base point is converted through a copy of the same touch, so the two points differ only
    // in their window location.
    Touch baseTouch = lastTouch();
    baseTouch.windowLocation = base_;
    const Point b = baseTouch.locationInView(v);
    return {a.x - b.x, a.y - b.y};
}

void PanGestureRecognizer::setTranslation(Point translation, const View* v) {
    // Only plain translations are kept: the base moves so that the translation reads as given.
    const Point now = lastTouch().windowLocation;
    // For example, with the touch at (100, 50) and a translation of (0, 0), the base becomes (100,
    // 50) and the next read answers zero.
    base_ = {now.x - translation.x, now.y - translation.y};
}

Point PanGestureRecognizer::velocityInView(const View*) const {
    // For example, 12 points moved in 0.02 s gives 600 points per second; a time difference of
    // zero or less answers zero.
    const double dt = lastTime_ - previousTime_;
    if (dt <= 0) return {0, 0};
    return {(lastPoint_.x - previousPoint_.x) / dt, (lastPoint_.y - previousPoint_.y) / dt};
}

bool ScreenEdgePanGestureRecognizer::shouldBeginWithMovement(double dx, double dy) {
    const View* v = view();
    if (!v) return false;
    // The start point is converted into the view, so the edge is the view's own left side.
    const Point start = [&] {
        Touch t = lastTouch();
        t.windowLocation = startLocation();
        return t.locationInView(v);
    }();
    // It begins only from within 20 points of the left bound, moving right and more across than up
    // or down; a start 15 points in with dx 12 and dy 3 begins, while dx 5 and dy 8 fails.
    return start.x - v->bounds().x <= edgeWidth && dx > 0 && std::fabs(dx) > std::fabs(dy);
}

}  // namespace pf
