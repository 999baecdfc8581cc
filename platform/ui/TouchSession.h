#pragma once
// The touch sequence in progress in a window: the touch, the view it hit, and the gesture
// recognisers that take part. It decides which recogniser may begin and cancels the view's
// touches when a recogniser takes them over.
//
// Inside scroll views that delay content touches, the hit view's touches are held back until it
// is clear that the touch is not a scroll: after a short hold on the clock, when every such scroll
// view's drag has failed, or at a release. A scroll view that starts dragging first takes the
// touch, and the content never hears of it.

#include "platform/foundation/Clock.h"
#include "platform/ui/GestureRecognizer.h"
#include "platform/ui/Touch.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace pf {

class TouchSession {
public:
    Touch touch;
    Weak<View> hitView;
    std::vector<std::shared_ptr<GestureRecognizer>> recognizers;  // kept alive for the sequence
    bool viewTouchesCancelled = false;

    uint64_t serial = 0;              // tells this sequence from later ones
    // The drags of the scroll views that hold the content's touches back (among `recognizers`).
    std::vector<GestureRecognizer*> delayingPans;
    bool contentPending = false;      // the hit view's touchesBegan is held back
    bool contentTouched = false;      // the hit view has had touchesBegan
    Timer contentDelay;               // the hold after which the content gets the touch

    bool mayBegin(GestureRecognizer* recognizer) const;
    void didBegin(GestureRecognizer* recognizer);
    // Whether no delaying scroll view may still take the touch for a drag.
    bool contentIsClear() const;
    static bool simultaneous(GestureRecognizer& a, GestureRecognizer& b);
};

}  // namespace pf
