#include "platform/render/Renderer.h"

#include "platform/render/Painting.h"

#include <QPainter>
#include <QTransform>

#include <cmath>

namespace pf {

QImage Renderer::makeCanvas(Size size, double scale) {
    const int w = std::max(1, static_cast<int>(std::lround(size.width * scale)));
    const int h = std::max(1, static_cast<int>(std::lround(size.height * scale)));
    QImage image(w, h, QImage::Format_ARGB32_Premultiplied);
    image.setDotsPerMeterX(2835);  // 72 dpi: a point is a unit
    image.setDotsPerMeterY(2835);
    image.fill(Qt::transparent);
    return image;
}

void Renderer::paintView(QPainter& p, const View& v) { painting::paintTree(p, v); }

QImage Renderer::renderView(View& view, double scale) {
    view.layoutIfNeeded();
    const Rect b = view.bounds();
    QImage image = makeCanvas(b.size(), scale);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing, true);
    p.setRenderHint(QPainter::TextAntialiasing, true);
    // The view at its own bounds: superview coordinates → bounds → image pixels.
    p.setTransform(painting::placement(view).inverted() * QTransform(1, 0, 0, 1, -b.x, -b.y) *
                   QTransform::fromScale(scale, scale));
    paintView(p, view);
    p.end();
    return image;
}

QImage Renderer::renderWindow(Window& window, double scale) {
    window.layoutIfNeeded();
    // Painted whole from black up: no need to clear it first.
    const Size size = window.bounds().size();
    QImage image(std::max(1, static_cast<int>(std::lround(size.width * scale))),
                 std::max(1, static_cast<int>(std::lround(size.height * scale))), QImage::Format_ARGB32_Premultiplied);
    image.setDotsPerMeterX(2835);
    image.setDotsPerMeterY(2835);
    QPainter p(&image);
    painting::paintWindow(p, window, scale);  // the whole window, black under it
    p.end();
    return image;
}

bool Renderer::writePng(Window& window, const QString& path, double scale) {
    return renderWindow(window, scale).save(path, "PNG");
}

}  // namespace pf
