#pragma once
// The phone's screen: 320 points wide, 568 high when the screen mode is 640 × 1136 pixels (4-inch)
// and 480 high otherwise (3.5-inch, 640 × 960). The mode is a setting; the scale is 2.

#include "platform/foundation/Geometry.h"

namespace pf {

class Screen {
public:
    static Screen& main();

    Rect bounds() const { return {0, 0, 320, fourInch_ ? 568.0 : 480.0}; }
    Rect applicationFrame() const { return {0, 20, 320, bounds().height - 20}; }
    double scale() const { return 2.0; }
    // The current mode's size in pixels (640 × 1136 or 640 × 960).
    Size currentModeSize() const { return {640, fourInch_ ? 1136.0 : 960.0}; }
    bool isFourInch() const { return fourInch_; }

    // 4-inch (true, the default) or 3.5-inch.
    void setFourInch(bool on) { fourInch_ = on; }

private:
    bool fourInch_ = true;
};

}  // namespace pf
