#pragma once
// The painting of a view tree shared by the one-off renderer and the compositor: where a view
// lies (its placement in its superview), what its layer paints beyond its bounds (the shadow),
// and the walk that paints a view, its layer and its subviews, optionally skipping views that a
// frame need not paint. Main thread only.

#include "platform/ui/View.h"

#include <QRectF>
#include <QTransform>

class QPainter;

namespace pf::painting {

// Bounds coordinates of `view` → coordinates of its superview.
QTransform placement(const View& view);

// Whether the view paints at all (not hidden, not fully transparent).
inline bool shows(const View& view) { return !view.isHidden() && view.alpha() > 0.001; }

// Where the view's own painting may reach, in its bounds coordinates: what `draw` may paint, the
// background and border, and the shadow.
QRectF paintedBounds(const View& view);

// Decides, view by view, whether a walk paints it (and its subtree).
class Filter {
public:
    virtual ~Filter() = default;
    virtual bool paints(const View& view) const = 0;
};

// Paints `view` in the painter's coordinates, which are those of the view's superview. Without a
// filter every view that shows is painted.
void paintTree(QPainter& painter, const View& view, const Filter* filter = nullptr);

// The window's superview coordinates → canvas pixels at `scale`.
QTransform windowTransform(const View& window, double scale);

// Paints the window (black under it) into a canvas of its size × scale, within the painter's clip.
void paintWindow(QPainter& painter, const View& window, double scale, const Filter* filter = nullptr);

}  // namespace pf::painting
