#pragma once
// Gesture recognisers: attached to a view, they see the touches of that view and of its
// descendants before the views do, and call their actions when their gesture is recognised.
// When one begins, the others of the same touch fail (unless a delegate lets them run together)
// and, with `cancelsTouchesInView`, the touched view gets its touches cancelled.

#include "platform/foundation/Geometry.h"
#include "platform/ui/Touch.h"
#include "platform/foundation/Weak.h"

#include <functional>
#include <memory>
#include <vector>

namespace pf {

class View;
class Window;
class GestureRecognizer;
class TouchSession;

enum class GestureState { Possible, Began, Changed, Ended, Cancelled, Failed };

class GestureRecognizerDelegate : public virtual Trackable {
public:
    virtual bool gestureRecognizerShouldBegin(GestureRecognizer& recognizer) { return true; }
    virtual bool gestureRecognizerShouldReceiveTouch(GestureRecognizer& recognizer, const Touch& touch) {
        return true;
    }
    virtual bool gestureRecognizerShouldRecognizeSimultaneously(GestureRecognizer& recognizer,
                                                                GestureRecognizer& other) {
        return false;
    }
};

class GestureRecognizer : public virtual Trackable {
public:
    using Action = std::function<void(GestureRecognizer&)>;

    GestureRecognizer() = default;
    explicit GestureRecognizer(Action action) { addAction(std::move(action)); }
    GestureRecognizer(const GestureRecognizer&) = delete;
    GestureRecognizer& operator=(const GestureRecognizer&) = delete;
    ~GestureRecognizer() override = default;

    // Actions; a target is held weakly and skipped once it is gone.
    void addAction(Action action);
    template <class T, class S>
    void addTarget(T* target, void (T::*method)(S*)) {
        Weak<T> weak(target);
        addTargetAction(target, [weak, method](GestureRecognizer& r) {
            if (T* t = weak.get()) (t->*method)(dynamic_cast<S*>(&r));
        });
    }
    template <class T>
    void addTarget(T* target, void (T::*method)()) {
        Weak<T> weak(target);
        addTargetAction(target, [weak, method](GestureRecognizer&) {
            if (T* t = weak.get()) (t->*method)();
        });
    }
    void removeTarget(const Trackable* target);
    int actionCount() const { return static_cast<int>(actions_.size()); }

    GestureState state() const { return state_; }
    View* view() const { return view_; }
    bool isEnabled() const { return enabled_; }
    void setEnabled(bool on);
    bool cancelsTouchesInView() const { return cancelsTouchesInView_; }
    void setCancelsTouchesInView(bool on) { cancelsTouchesInView_ = on; }
    bool delaysTouchesBegan() const { return delaysTouchesBegan_; }
    void setDelaysTouchesBegan(bool on) { delaysTouchesBegan_ = on; }
    GestureRecognizerDelegate* delegate() const { return delegate_.get(); }
    void setDelegate(GestureRecognizerDelegate* delegate) { delegate_ = Weak<GestureRecognizerDelegate>(delegate); }

    // Where the touch is (or last was), in `view`'s coordinates (nothing: the window).
    Point locationInView(const View* view) const;
    int numberOfTouches() const { return tracking_ ? touch_.numberOfTouches : 0; }

    // Touch handling, called by the window.
    virtual void touchesBegan(const Touch& touch);
    virtual void touchesMoved(const Touch& touch);
    virtual void touchesEnded(const Touch& touch);
    virtual void touchesCancelled(const Touch& touch);
    // Back to Possible after a touch sequence.
    virtual void reset();
    // Discrete gestures (taps, swipes) go straight to Ended.
    virtual bool isDiscrete() const { return false; }

    // Window bookkeeping.
    void setView(View* view) { view_ = view; }
    void setSession(TouchSession* session) { session_ = session; }
    bool canBePreventedBy(const View* hitView) const;

protected:
    friend class TouchSession;
    // Moves to a new state, asking the delegate and the view before beginning and sending the
    // actions; answers whether the move happened.
    bool setState(GestureState state);
    const Touch& lastTouch() const { return touch_; }
    Point startLocation() const { return touch_.startWindowLocation; }
    // The window's sequence this recogniser takes part in (nothing between sequences).
    const TouchSession* session() const { return session_; }

private:
    void addTargetAction(const Trackable* target, Action action);
    void sendActions();

    struct Entry {
        std::weak_ptr<void> token;
        const Trackable* target = nullptr;
        Action action;
    };
    std::vector<Entry> actions_;
    GestureState state_ = GestureState::Possible;
    View* view_ = nullptr;
    bool enabled_ = true;
    bool cancelsTouchesInView_ = true;
    bool delaysTouchesBegan_ = false;
    bool tracking_ = false;
    Weak<GestureRecognizerDelegate> delegate_;
    TouchSession* session_ = nullptr;
    Touch touch_;
};

// One tap (or several in quick succession) that hardly moves.
class TapGestureRecognizer : public GestureRecognizer {
public:
    using GestureRecognizer::GestureRecognizer;
    int numberOfTapsRequired() const { return taps_; }
    void setNumberOfTapsRequired(int n) { taps_ = n < 1 ? 1 : n; }
    // Fingers of the tap (a tap with another count of fingers is not this gesture).
    int numberOfTouchesRequired() const { return touches_; }
    void setNumberOfTouchesRequired(int n) { touches_ = n < 1 ? 1 : n; }
    bool isDiscrete() const override { return true; }
    void touchesMoved(const Touch& touch) override;
    void touchesEnded(const Touch& touch) override;

    static constexpr double allowableMovement = 10.0;

private:
    int taps_ = 1;
    int touches_ = 1;
};

// A touch held still for `minimumPressDuration` seconds (on the clock).
class LongPressGestureRecognizer : public GestureRecognizer {
public:
    using GestureRecognizer::GestureRecognizer;
    ~LongPressGestureRecognizer() override;
    double minimumPressDuration() const { return minimumPressDuration_; }
    void setMinimumPressDuration(double seconds) { minimumPressDuration_ = seconds; }
    double allowableMovement() const { return allowableMovement_; }
    void setAllowableMovement(double points) { allowableMovement_ = points; }
    void touchesBegan(const Touch& touch) override;
    void touchesMoved(const Touch& touch) override;
    void touchesEnded(const Touch& touch) override;
    void touchesCancelled(const Touch& touch) override;
    void reset() override;

private:
    void cancelTimer();
    double minimumPressDuration_ = 0.5;
    double allowableMovement_ = 10.0;
    uint64_t timer_ = 0;
};

enum SwipeDirection : unsigned { SwipeRight = 1, SwipeLeft = 2, SwipeUp = 4, SwipeDown = 8 };

// A quick stroke in one of the allowed directions.
class SwipeGestureRecognizer : public GestureRecognizer {
public:
    using GestureRecognizer::GestureRecognizer;
    unsigned direction() const { return direction_; }
    void setDirection(unsigned direction) { direction_ = direction; }
    bool isDiscrete() const override { return true; }
    void touchesMoved(const Touch& touch) override;
    void touchesEnded(const Touch& touch) override;

    static constexpr double minimumDistance = 30.0;

private:
    unsigned direction_ = SwipeRight;
};

// A drag: begins once the touch has moved 10 points, then reports its translation.
class PanGestureRecognizer : public GestureRecognizer {
public:
    using GestureRecognizer::GestureRecognizer;
    Point translationInView(const View* view) const;
    void setTranslation(Point translation, const View* view);
    // Points per second at the last movement (zero when no time passed).
    Point velocityInView(const View* view) const;
    void touchesBegan(const Touch& touch) override;
    void touchesMoved(const Touch& touch) override;
    void touchesEnded(const Touch& touch) override;
    void touchesCancelled(const Touch& touch) override;
    void reset() override;

    static constexpr double hysteresis = 10.0;

protected:
    // Whether a movement by (dx, dy) from the start may begin the pan (subclasses narrow it).
    virtual bool shouldBeginWithMovement(double dx, double dy) { return true; }

private:
    Point base_;  // window point that the translation counts from
    Point lastPoint_, previousPoint_;
    double lastTime_ = 0, previousTime_ = 0;
};

// Two fingers moving apart or together; `scale` is their distance over the distance at the start,
// and the location is the point between them. The window drives it (`Window::pinch`; on the
// desktop the wheel with Ctrl held), from the hit view outwards to the first that may begin.
class PinchGestureRecognizer : public GestureRecognizer {
public:
    using GestureRecognizer::GestureRecognizer;
    double scale() const { return scale_; }
    void setScale(double scale) { scale_ = scale; }

    // Window bookkeeping: answers whether the pinch began here.
    bool pinchBegan(Point windowCentre, Window* window);
    void pinchChanged(double scale);
    void pinchEnded();

private:
    double scale_ = 1.0;
};

// A pan that starts at the left edge of its view and moves right (the back swipe).
class ScreenEdgePanGestureRecognizer : public PanGestureRecognizer {
public:
    using PanGestureRecognizer::PanGestureRecognizer;
    static constexpr double edgeWidth = 20.0;

protected:
    bool shouldBeginWithMovement(double dx, double dy) override;
};

}  // namespace pf
