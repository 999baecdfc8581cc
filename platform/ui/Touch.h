#pragma once
// One finger on the screen: where it is, where it was, and the phase of the touch sequence. The
// window makes touches from the shell's mouse and from tests, and hands them to the hit view,
// its gesture recognisers and the responder chain.

#include "platform/foundation/Geometry.h"
#include "platform/foundation/Weak.h"

namespace pf {

class View;
class Window;

enum class TouchPhase { Began, Moved, Stationary, Ended, Cancelled };

class Touch {
public:
    TouchPhase phase = TouchPhase::Began;
    double timestamp = 0;        // clock seconds
    int tapCount = 1;            // taps in quick succession at about the same place
    int numberOfTouches = 1;     // fingers that move together (two for a two-finger tap)
    Point windowLocation;        // in window coordinates
    Point previousWindowLocation;
    Point startWindowLocation;   // where the sequence began
    double startTimestamp = 0;
    Weak<View> view;             // the hit view of the sequence
    Weak<Window> window;

    Point locationInView(const View* view) const;
    Point previousLocationInView(const View* view) const;
};

}  // namespace pf
