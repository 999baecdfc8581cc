#pragma once
// Renderer: paints a view tree into an image with Qt's painter. Each view is placed by its
// centre, transform and bounds, painted with its layer (shadow, background colour or pattern,
// rounded corners, clipping, border above its subviews) and its own content (`View::draw`),
// at the given scale (2: the phone's pixels). Each call paints everything afresh; the compositor
// (Compositor.h) keeps a picture between frames and paints only what changed.

#include "platform/ui/View.h"
#include "platform/ui/Window.h"

#include <QImage>
#include <QString>
#include <QTransform>

class QPainter;

namespace pf {

class Renderer {
public:
    // The view and its subtree in an image of its bounds' size × scale (laid out first).
    static QImage renderView(View& view, double scale = 2.0);
    // The window (screen-sized) with everything on it.
    static QImage renderWindow(Window& window, double scale = 2.0);
    // Writes the window as a PNG file; answers whether it was written.
    [[nodiscard]] static bool writePng(Window& window, const QString& path, double scale = 2.0);
    // Paints `view` in the painter's coordinates, which are those of the view's superview.
    static void paintView(QPainter& painter, const View& view);
    // An image ready for painting points into (72 dpi, so that a point is a unit).
    static QImage makeCanvas(Size size, double scale);
};

}  // namespace pf
