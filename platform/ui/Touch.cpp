/*
 * Converts a touch's current and previous window points into a view's coordinates; with no view or
 * no live window, the window point is returned unchanged.
 */
#include "platform/ui/Touch.h"

#include "platform/ui/View.h"
#include "platform/ui/Window.h"

namespace pf {

Point Touch::locationInView(const View* target) const {
    Window* w = window.get();
    if (!target || !w) return windowLocation;
    return target->convertPointFrom(windowLocation, w);
}

Point Touch::previousLocationInView(const View* target) const {
    Window* w = window.get();
    if (!target || !w) return previousWindowLocation;
    return target->convertPointFrom(previousWindowLocation, w);
}

}  // namespace pf
