#pragma once
// Window: the root of a view tree on the screen. It holds the root view controller, lays its
// tree out on the main queue when asked, and turns the shell's mouse and the tests' calls into
// touches (hit view, gesture recognisers, responder chain) and text input for the first responder.
// Inside scroll views that delay content touches, the hit view hears of a touch only once it is
// clear that it is not a scroll (TouchSession.h); the hold runs on the clock.

#include "platform/ui/TouchSession.h"
#include "platform/ui/View.h"
#include "platform/ui/controls/TextInput.h"

#include <functional>
#include <memory>
#include <optional>

namespace pf {

class ViewController;

class Window : public View {
public:
    Window();
    explicit Window(const Rect& frame);
    ~Window() override;

    ViewController* rootViewController() const { return root_.get(); }
    void setRootViewController(std::shared_ptr<ViewController> controller);

    void makeKeyAndVisible();
    void makeKeyWindow();
    bool isKeyWindow() const { return keyWindow() == this; }
    static Window* keyWindow();
    double windowLevel() const { return level_; }
    void setWindowLevel(double level) { level_ = level; }

    // Touch input (window coordinates). Each call delivers one touch phase; `fingers` touch down
    // together and move as one.
    void touchDown(Point point, int fingers = 1);
    void touchMove(Point point);
    void touchUp(Point point);
    void touchCancel();
    bool isTouching() const { return session_.has_value(); }
    // A tap: down and up at the point (with two fingers: a two-finger tap).
    void tap(Point point, int fingers = 1);
    // A drag in `steps` moves; with `seconds` > 0 the clock advances between moves (virtual
    // time), so the drag has a speed, in more steps where needed so that no pause is longer
    // than `dragStepSeconds`.
    void drag(Point from, Point to, int steps = 8, double seconds = 0);
    // The longest pause between the moves of a timed drag: shorter than the hold after which
    // a scroll view hands a touch to its content.
    static constexpr double dragStepSeconds = 0.1;

    // A pinch about a window point, from scale 1 to `scale` in `steps` changes (two fingers: no
    // touches reach the views, only a pinch recogniser).
    void pinch(Point centre, double scale, int steps = 4);

    // A turn of the mouse wheel over a point, in notches (positive y: away from the user). The views
    // under the point are asked from the top down (View::scrollWheel); answers whether one took it.
    bool turnWheel(Point point, double deltaX, double deltaY);

    // Text input for the first responder (a text field or text view): typing, the return key,
    // Backspace and Delete, the caret keys (with Shift: stretching the selection) and the edit
    // actions (TextInput.h).
    void typeText(const QString& text);
    void pressReturn();
    void deleteBackward();
    void deleteForward();
    void moveCaret(CaretMove move, bool extendSelection = false);
    void performEditAction(EditAction action);
    // The Tab key: the next text input on screen after the first responder, in reading order (top
    // to bottom, then left to right), round to the first after the last; `backward` the one before.
    // Answers whether another one became the first responder.
    bool moveToNextInput(bool backward = false);

    // Layout: a pass over the whole tree, queued once on the main run loop.
    void scheduleLayoutPass();

    // Display: a view of this window changed what it shows. The handler (the shell's) is asked
    // for a frame on every change, so it must be cheap and coalesce; nothing asks when nothing
    // changes.
    void setDisplayHandler(std::function<void()> handler) { displayHandler_ = std::move(handler); }
    void displayRequested() const {
        if (displayHandler_) displayHandler_();
    }

    // The view hit at a window point (nothing when the point is outside).
    View* viewAtPoint(Point point) { return hitTest(point); }

    Responder* nextResponder() const override { return nullptr; }

private:
    void deliver(TouchPhase phase, Point point);
    // Hands the held-back touch to the hit view of sequence `serial` (when it is still current).
    void releaseContentTouch(uint64_t serial);

    std::shared_ptr<ViewController> root_;
    std::function<void()> displayHandler_;
    double level_ = 0;
    bool layoutQueued_ = false;
    std::optional<TouchSession> session_;
    uint64_t touchSerial_ = 0;
    double lastTapTime_ = -1;
    Point lastTapPoint_;
    int lastTapCount_ = 0;
};

}  // namespace pf
