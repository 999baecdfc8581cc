/*
 * Shows the highlighted image while highlighted and one is set, otherwise the plain image. A
 * resizable image fills the bounds; any other is placed by the content mode through placeContent.
 * Setters only store and mark the view for redisplay.
 */
#include "platform/ui/ImageView.h"

#include <QPainter>

#include <algorithm>

namespace pf {

ImageView::ImageView() {
    // Not opaque because the image may leave parts of the bounds uncovered.
    setUserInteractionEnabled(false);
    setOpaque(false);
}

ImageView::ImageView(const Rect& frame) : View(frame) {
    setUserInteractionEnabled(false);
    setOpaque(false);
}

ImageView::ImageView(std::shared_ptr<Image> image) : ImageView() {
    if (image) setFrame({0, 0, image->size().width, image->size().height});
    image_ = std::move(image);
}

void ImageView::setImage(std::shared_ptr<Image> image) {
    // Only the same pointer skips the redraw; a different Image with equal pixels still redraws.
    if (image == image_) return;
    image_ = std::move(image);
    setNeedsDisplay();
}

void ImageView::setHighlightedImage(std::shared_ptr<Image> image) {
    highlightedImage_ = std::move(image);
    setNeedsDisplay();
}

void ImageView::setHighlighted(bool on) {
    if (on == highlighted_) return;
    highlighted_ = on;
    setNeedsDisplay();
}

std::shared_ptr<Image> ImageView::currentImage() const {
    if (highlighted_ && highlightedImage_) return highlightedImage_;
    return image_;
}

Size ImageView::sizeThatFits(Size) const {
    auto img = currentImage();
    return img ? img->size() : Size{0, 0};
}

Rect ImageView::placeContent(ContentMode mode, Size s, const Rect& b) {
    // A zero or negative content size returns the bounds, which also keeps the aspect modes from
    // dividing by zero.
    if (s.width <= 0 || s.height <= 0) return b;
    switch (mode) {
        case ContentMode::ScaleToFill:
        case ContentMode::Redraw:
            return b;
        case ContentMode::ScaleAspectFit:
        case ContentMode::ScaleAspectFill: {
            const double sx = b.width / s.width, sy = b.height / s.height;
            // Example: 200x100 content in 100x100 bounds gives sx 0.5 and sy 1. Fit takes 0.5,
            // giving 100x50 at y 25. Fill takes 1, giving 200x100 at x -50, centred and
            // overflowing both sides.
            const double k = mode == ContentMode::ScaleAspectFit ? std::min(sx, sy) : std::max(sx, sy);
            const double w = s.width * k, h = s.height * k;
            return {b.x + (b.width - w) / 2, b.y + (b.height - h) / 2, w, h};
        }
        default:
            break;
    }
    // The remaining modes keep the content's size, centred on both axes; each edge mode then
    // overrides only the axes it names.
    double x = b.x + (b.width - s.width) / 2, y = b.y + (b.height - s.height) / 2;
    switch (mode) {
        case ContentMode::Top: y = b.y; break;
        case ContentMode::Bottom: y = b.maxY() - s.height; break;
        case ContentMode::Left: x = b.x; break;
        case ContentMode::Right: x = b.maxX() - s.width; break;
        case ContentMode::TopLeft: x = b.x; y = b.y; break;
        case ContentMode::TopRight: x = b.maxX() - s.width; y = b.y; break;
        case ContentMode::BottomLeft: x = b.x; y = b.maxY() - s.height; break;
        case ContentMode::BottomRight: x = b.maxX() - s.width; y = b.maxY() - s.height; break;
        default: break;
    }
    return {x, y, s.width, s.height};
}

void ImageView::draw(QPainter& painter, const Rect&) const {
    auto img = currentImage();
    if (!img) return;
    // A resizable image ignores the content mode and stretches over the whole bounds.
    const Rect target = img->isResizable() ? bounds() : placeContent(contentMode(), img->size(), bounds());
    img->draw(painter, target);
}

}  // namespace pf
