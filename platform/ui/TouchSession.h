#pragma once
// The touch sequence in progress in a window: the touch, the view it hit, and the gesture
// recognisers that take part. It decides which recogniser may begin and cancels the view's
// touches when a recogniser takes them over.

#include "platform/ui/GestureRecognizer.h"
#include "platform/ui/Touch.h"

#include <memory>
#include <vector>

namespace pf {

class TouchSession {
public:
    Touch touch;
    Weak<View> hitView;
    std::vector<std::shared_ptr<GestureRecognizer>> recognizers;  // kept alive for the sequence
    bool viewTouchesCancelled = false;

    bool mayBegin(GestureRecognizer* recognizer) const;
    void didBegin(GestureRecognizer* recognizer);
    static bool simultaneous(GestureRecognizer& a, GestureRecognizer& b);
};

}  // namespace pf
