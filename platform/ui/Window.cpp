/*
 * Implements the window: installing the root controller with appearance callbacks, a process-wide
 * key window, a coalesced layout pass, and simulated touch, pinch, wheel and keyboard input. A
 * touch lives in a TouchSession that touchDown creates and touchUp or touchCancel destroys.
 * deliver feeds each phase first to the recognisers gathered at touchDown, then to the hit view.
 * While a delaying scroll view's pan is taking the touch, the hit view's begin is held back until
 * the timer, a release or a clear non-scroll lets releaseContentTouch replay it. Most input
 * helpers finish by processing run-loop events, so queued work has run before they return.
 */
#include "platform/ui/Window.h"

#include "platform/foundation/Clock.h"
#include "platform/foundation/RunLoop.h"
#include "platform/foundation/Delivery.h"
#include "platform/ui/Screen.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/controls/TextInput.h"
#include "platform/ui/controllers/ViewController.h"
#include "platform/ui/overlays/AlertView.h"

#include <algorithm>
#include <cmath>

namespace pf {

namespace {
// Held weakly, so a destroyed window stops being key without being told.
Weak<Window>& keyWindowRef() {
    static Weak<Window> w;
    return w;
}
}  // namespace

Window::Window() : Window(Screen::main().bounds()) {}

Window::Window(const Rect& frame) : View(frame) {
    markAsWindow();
    // The window starts hidden, and makeKeyAndVisible shows it.
    setHidden(true);
    setBackgroundColor(Color::black());
}

Window::~Window() = default;

Window* Window::keyWindow() { return keyWindowRef().get(); }

void Window::setRootViewController(std::shared_ptr<ViewController> controller) {
    if (root_ == controller) return;
    // Appearance callbacks go out only while the window is shown, and the outgoing root disappears
    // before the incoming one appears.
    const bool visible = !isHidden();
    if (root_) {
        if (visible) root_->beginAppearanceTransition(false, false);
        // A root whose view was never loaded is not made to load it just to be removed.
        if (root_->isViewLoaded()) root_->view()->removeFromSuperview();
        if (visible) root_->endAppearanceTransition();
    }
    root_ = std::move(controller);
    if (!root_) return;
    View* v = root_->view();
    v->setFrame(bounds());
    v->setAutoresizingMask(AutoresizingFlexibleWidth | AutoresizingFlexibleHeight);
    if (visible) root_->beginAppearanceTransition(true, false);
    // Inserted at index 0, so the window's other subviews stay above the root view.
    insertSubview(root_->viewShared(), 0);
    if (visible) {
        // Laid out before the appearance ends, so the new root has its final frame when it hears
        // that it appeared.
        layoutIfNeeded();
        root_->endAppearanceTransition();
    }
}

void Window::makeKeyWindow() {
    keyWindowRef() = Weak<Window>(this);
    // Alerts that were waiting for a key window are shown on this one.
    AlertView::showWaitingAlertsOn(*this);
}

void Window::makeKeyAndVisible() {
    makeKeyWindow();
    // If the window is already shown, only the key status changes and no appearance callbacks
    // repeat.
    if (!isHidden()) return;
    setHidden(false);
    if (root_) {
        root_->beginAppearanceTransition(true, false);
        // The root view is inserted again in case it was taken out of the window meanwhile.
        if (root_->view()->superview() != this) insertSubview(root_->viewShared(), 0);
        layoutIfNeeded();
        root_->endAppearanceTransition();
    }
    layoutIfNeeded();
}

void Window::scheduleLayoutPass() {
    // Any number of requests before the queue turns yield one pass. The flag is cleared before the
    // pass, so a request made during layout queues another.
    if (layoutQueued_) return;
    layoutQueued_ = true;
    deliverLater(this, [](Window& w) {
        w.layoutQueued_ = false;
        w.layoutIfNeeded();
    });
}

// ---- touches --------------------------------------------------------------------------------

namespace {

void sendToView(View& view, const Touch& touch) {
    switch (touch.phase) {
        case TouchPhase::Began: view.touchesBegan(touch); break;
        case TouchPhase::Moved: view.touchesMoved(touch); break;
        case TouchPhase::Ended: view.touchesEnded(touch); break;
        case TouchPhase::Cancelled: view.touchesCancelled(touch); break;
        default: break;
    }
}

// The touch as it was when it began (what held-back content hears first).
Touch asBegun(const Touch& touch) {
    Touch t = touch;
    t.phase = TouchPhase::Began;
    // Location and time go back to the start, so the held view hears where and when the finger
    // really landed, even if the hold ended after movement.
    t.windowLocation = t.previousWindowLocation = t.startWindowLocation;
    t.timestamp = t.startTimestamp;
    return t;
}

}  // namespace

// The session's touch is updated, then passed to each recogniser still in play, then to the hit
// view. Recognisers are walked over a copy, with the window kept alive, because an action may end
// the session or release the window. Failed and cancelled recognisers hear nothing more, and an
// ended one hears only a new begin.
void Window::deliver(TouchPhase phase, Point point) {
    if (!session_) return;
    auto keep = weak_from_this().lock();
    TouchSession& s = *session_;
    s.touch.previousWindowLocation = s.touch.windowLocation;
    s.touch.windowLocation = point;
    s.touch.timestamp = Clock::now();
    s.touch.phase = phase;
    const Touch touch = s.touch;
    const auto recognizers = s.recognizers;
    for (const auto& r : recognizers) {
        const GestureState st = r->state();
        if (st == GestureState::Failed || st == GestureState::Cancelled ||
            (st == GestureState::Ended && phase != TouchPhase::Began)) {
            continue;
        }
        switch (phase) {
            case TouchPhase::Began: r->touchesBegan(touch); break;
            case TouchPhase::Moved: r->touchesMoved(touch); break;
            case TouchPhase::Ended: r->touchesEnded(touch); break;
            case TouchPhase::Cancelled: r->touchesCancelled(touch); break;
            default: break;
        }
    }
    // The loop may have ended the session or cancelled view touches, so session_ is checked before
    // s is read again.
    if (!session_ || s.viewTouchesCancelled) return;
    View* hit = s.hitView.get();
    if (!hit) return;
    if (s.contentPending) {
        // Held back: a release or a failed drag makes it clear that this is no scroll.
        if (phase == TouchPhase::Began || phase == TouchPhase::Cancelled) return;
        // A move releases the hold only once the session judges the content clear. Began and
        // Cancelled never release it, so a cancelled held touch never reaches the view.
        if (phase == TouchPhase::Moved && !s.contentIsClear()) return;
        // After the replayed begin, the current move or end follows to the view. hit is read again
        // because the replay can change things.
        releaseContentTouch(s.serial);
        if (!session_ || s.viewTouchesCancelled) return;
        hit = s.hitView.get();
        if (!hit) return;
    } else if (phase == TouchPhase::Began) {
        // Records that the hit view has heard a begin.
        s.contentTouched = true;
    }
    sendToView(*hit, touch);
}

void Window::releaseContentTouch(uint64_t serial) {
    // Called both by the timer and by deliver. The serial check drops a timer left over from an
    // earlier touch, and clearing contentPending first keeps the replay from happening twice.
    if (!session_ || session_->serial != serial) return;
    TouchSession& s = *session_;
    if (!s.contentPending || s.viewTouchesCancelled) return;
    s.contentPending = false;
    s.contentDelay.cancel();
    s.contentTouched = true;
    auto keep = weak_from_this().lock();
    if (View* hit = s.hitView.get()) sendToView(*hit, asBegun(s.touch));
}

void Window::touchDown(Point point, int fingers) {
    // A new touch during one in progress cancels the old one first.
    if (session_) touchCancel();
    layoutIfNeeded();
    session_.emplace();
    TouchSession& s = *session_;
    s.serial = ++touchSerial_;
    const double now = Clock::now();
    // A down within 0.35 s and within 40 (window coordinates) of the last still release counts on.
    // For example, a second tap 0.2 s later and 10 away gets tapCount 2, and anything else
    // restarts at 1.
    const bool repeat = lastTapTime_ >= 0 && now - lastTapTime_ <= 0.35 &&
                        std::hypot(point.x - lastTapPoint_.x, point.y - lastTapPoint_.y) <= 40;
    s.touch.tapCount = repeat ? lastTapCount_ + 1 : 1;
    // At least one finger, even when 0 or less is passed.
    s.touch.numberOfTouches = std::max(1, fingers);
    s.touch.windowLocation = s.touch.previousWindowLocation = s.touch.startWindowLocation = point;
    s.touch.timestamp = s.touch.startTimestamp = now;
    s.touch.window = Weak<Window>(this);
    View* hit = hitTest(point);
    s.hitView = Weak<View>(hit);
    s.touch.view = Weak<View>(hit);
    // Recognisers are gathered from the hit view up through its superviews, nearest first, and
    // each is reset and bound to this session. Disabled ones and ones their delegate turns away
    // are left out, and a miss gathers none.
    for (View* v = hit; v; v = v->superview()) {
        for (const auto& r : v->gestureRecognizers()) {
            if (!r->isEnabled()) continue;
            if (r->delegate() && !r->delegate()->gestureRecognizerShouldReceiveTouch(*r, s.touch)) continue;
            r->reset();
            r->setSession(&s);
            s.recognizers.push_back(r);
        }
    }
    // Scroll views around the hit view that delay content touches hold them back while their
    // drag may still begin.
    for (View* v = hit ? hit->superview() : nullptr; v; v = v->superview()) {
        auto* scroll = dynamic_cast<ScrollView*>(v);
        // Only scroll views whose pan recogniser was gathered above hold the content back. One
        // whose pan was disabled or refused the touch does not.
        if (!scroll || !scroll->delaysContentTouches()) continue;
        GestureRecognizer* pan = scroll->panGestureRecognizer();
        const bool taking = std::any_of(s.recognizers.begin(), s.recognizers.end(),
                                        [pan](const auto& r) { return r.get() == pan; });
        if (taking) s.delayingPans.push_back(pan);
    }
    s.contentPending = !s.delayingPans.empty();
    deliver(TouchPhase::Began, point);
    // The hold timer starts only after the begin is delivered and only if the hold is still on.
    // The serial ties the timer to this touch.
    if (session_ && session_->contentPending) {
        const uint64_t serial = session_->serial;
        session_->contentDelay.start(ScrollView::contentTouchDelay,
                                     deliveryTo(this, [serial](Window& w) { w.releaseContentTouch(serial); }));
    }
}

void Window::touchMove(Point point) {
    if (!session_) return;
    deliver(TouchPhase::Moved, point);
}

void Window::touchUp(Point point) {
    if (!session_) return;
    const Touch before = session_->touch;
    deliver(TouchPhase::Ended, point);
    // A release within 10 of the start counts as a tap for the next down's count. Anything further
    // ends the tap chain.
    const bool still = std::hypot(point.x - before.startWindowLocation.x, point.y - before.startWindowLocation.y) <= 10;
    if (still) {
        lastTapTime_ = Clock::now();
        lastTapPoint_ = point;
        lastTapCount_ = before.tapCount;
    } else {
        lastTapTime_ = -1;
    }
    // Each gathered recogniser is unbound and reset before the session goes.
    for (const auto& r : session_->recognizers) {
        r->setSession(nullptr);
        r->reset();
    }
    session_.reset();
}

void Window::touchCancel() {
    if (!session_) return;
    // Cancel is delivered at the last known point.
    deliver(TouchPhase::Cancelled, session_->touch.windowLocation);
    for (const auto& r : session_->recognizers) {
        r->setSession(nullptr);
        r->reset();
    }
    session_.reset();
}

void Window::tap(Point point, int fingers) {
    touchDown(point, fingers);
    touchUp(point);
    // Pending run-loop work runs before tap returns.
    runloop::processEvents();
}

void Window::drag(Point from, Point to, int steps, double seconds) {
    if (steps < 1) steps = 1;
    // A timed drag has at least ceil(seconds / dragStepSeconds) steps. For example, 0.5 s with 8
    // steps stays at max(8, 5) = 8, and 2 s becomes 20 steps of 0.1 s.
    if (seconds > 0) steps = std::max(steps, static_cast<int>(std::ceil(seconds / dragStepSeconds)));
    touchDown(from);
    for (int i = 1; i <= steps; ++i) {
        // The clock moves only when it is virtual. With a real clock, the moves come with no pause
        // between them.
        if (seconds > 0 && Clock::isVirtual()) Clock::advance(seconds / steps);
        const double f = static_cast<double>(i) / steps;
        // Step i of n sits at fraction i/n of the way, so the last move lands exactly on `to`.
        touchMove({from.x + (to.x - from.x) * f, from.y + (to.y - from.y) * f});
    }
    touchUp(to);
    runloop::processEvents();
}

void Window::pinch(Point centre, double scale, int steps) {
    if (session_) touchCancel();
    layoutIfNeeded();
    std::shared_ptr<GestureRecognizer> found;
    // No touch session is used. The first enabled pinch recogniser from the hit view upward that
    // accepts pinchBegan is driven directly.
    for (View* v = hitTest(centre); v && !found; v = v->superview()) {
        for (const auto& r : v->gestureRecognizers()) {
            auto* p = dynamic_cast<PinchGestureRecognizer*>(r.get());
            if (p && p->isEnabled() && p->pinchBegan(centre, this)) {
                found = r;
                break;
            }
        }
    }
    if (!found) return;
    auto* p = static_cast<PinchGestureRecognizer*>(found.get());
    if (steps < 1) steps = 1;
    // Scale rises linearly. For example, scale 2 in 4 steps gives 1.25, 1.5, 1.75 and then 2.
    for (int i = 1; i <= steps; ++i) p->pinchChanged(1.0 + (scale - 1.0) * i / steps);
    p->pinchEnded();
    runloop::processEvents();
}

bool Window::turnWheel(Point point, double deltaX, double deltaY) {
    layoutIfNeeded();
    for (View* v = hitTest(point); v; v = v->superview()) {
        // The point is converted into each view's coordinates, and the first view that takes the
        // turn ends the walk.
        if (v->scrollWheel(v->convertPointFrom(point, nullptr), deltaX, deltaY)) return true;
    }
    return false;
}

// ---- text -----------------------------------------------------------------------------------

void Window::typeText(const QString& text) {
    if (auto* input = dynamic_cast<TextInput*>(currentFirstResponder())) {
        // Each newline presses return and every other character is inserted on its own. Typing
        // stops once the first responder changes, for example when return moves focus.
        for (const QChar c : text) {
            if (c == '\n') input->returnKeyPressed();
            else input->insertText(QString(c));
            if (dynamic_cast<TextInput*>(currentFirstResponder()) != input) break;
        }
    }
    runloop::processEvents();
}

void Window::pressReturn() {
    if (auto* input = dynamic_cast<TextInput*>(currentFirstResponder())) input->returnKeyPressed();
    runloop::processEvents();
}

void Window::deleteBackward() {
    if (auto* input = dynamic_cast<TextInput*>(currentFirstResponder())) input->deleteBackward();
    runloop::processEvents();
}

void Window::deleteForward() {
    if (auto* input = dynamic_cast<TextInput*>(currentFirstResponder())) input->deleteForward();
    runloop::processEvents();
}

void Window::moveCaret(CaretMove move, bool extendSelection) {
    if (auto* input = dynamic_cast<TextInput*>(currentFirstResponder())) input->moveCaret(move, extendSelection);
    runloop::processEvents();
}

void Window::performEditAction(EditAction action) {
    if (auto* input = dynamic_cast<TextInput*>(currentFirstResponder())) input->perform(action);
    runloop::processEvents();
}

namespace {

// The views that take typing where a finger could reach them: shown, taking touches, and able to
// become the first responder; in tree order.
void collectInputs(View& v, std::vector<View*>& out) {
    // A hidden, nearly transparent (alpha below 0.01) or non-interactive view drops its whole
    // subtree.
    if (v.isHidden() || v.alpha() < 0.01 || !v.isUserInteractionEnabled()) return;
    if (dynamic_cast<TextInput*>(&v) && v.canBecomeFirstResponder()) out.push_back(&v);
    for (const std::shared_ptr<View>& sub : v.subviews()) collectInputs(*sub, out);
}

}  // namespace

bool Window::moveToNextInput(bool backward) {
    View* current = dynamic_cast<View*>(currentFirstResponder());
    // Tab moves only from a text input that is first responder.
    if (!current || !dynamic_cast<TextInput*>(current)) return false;
    layoutIfNeeded();
    std::vector<View*> inputs;
    collectInputs(*this, inputs);
    // Reading order: by the top of each input on screen, then by its left.
    std::stable_sort(inputs.begin(), inputs.end(), [](View* a, View* b) {
        const Point pa = a->convertPoint(a->bounds().origin(), nullptr);
        const Point pb = b->convertPoint(b->bounds().origin(), nullptr);
        // Inputs whose tops differ by less than 0.5 count as one line and go by left edge.
        // stable_sort keeps tree order for exact ties.
        if (std::fabs(pa.y - pb.y) >= 0.5) return pa.y < pb.y;
        return pa.x < pb.x;
    });
    const auto at = std::find(inputs.begin(), inputs.end(), current);
    // There is nothing to move to when the current input was not collected or stands alone.
    if (at == inputs.end() || inputs.size() < 2) return false;
    const long n = static_cast<long>(inputs.size());
    const long i = at - inputs.begin();
    for (long step = 1; step < n; ++step) {
        // Wraps both ways. With 3 inputs and the current at 0, a backward step of 1 gives ((0 - 1)
        // % 3 + 3) % 3 = 2, the last input.
        View* next = inputs[static_cast<size_t>(((backward ? i - step : i + step) % n + n) % n)];
        // Kept alive because becoming first responder can run code that removes the view.
        auto keep = next->weak_from_this().lock();
        // Inputs that refuse are skipped, and each other input is tried once.
        if (next->becomeFirstResponder() && next->isFirstResponder()) {
            runloop::processEvents();
            return true;
        }
    }
    return false;
}

}  // namespace pf
