/*
 * Draws the map's annotation views and the callout container. A picture is copied pixel for pixel
 * when the painter applies only a uniform scale that matches it. Pins without an image are painted
 * once per colour and whole scale and then kept. In every other case the view falls back to scaled
 * or vector drawing.
 */
#include "platform/map/AnnotationView.h"

#include <QPainter>
#include <QPainterPath>

#include <cmath>
#include <map>

namespace pf {

CalloutView::CalloutView(std::shared_ptr<View> customView) : custom_(std::move(customView)) {
    setBackgroundColor(Color::clear());
    if (custom_) {
        // The container takes the custom view's size, places it at its own origin and makes it
        // stretch, so resizing the callout resizes the content.
        setBounds({0, 0, custom_->frame().width, custom_->frame().height});
        custom_->setFrame({0, 0, custom_->frame().width, custom_->frame().height});
        custom_->setAutoresizingMask(AutoresizingFlexibleWidth | AutoresizingFlexibleHeight);
        addSubview(custom_);
    }
}

AnnotationView::AnnotationView(std::shared_ptr<Annotation> annotation, QString reuseIdentifier)
    : annotation_(std::move(annotation)), reuseIdentifier_(std::move(reuseIdentifier)) {
    setBackgroundColor(Color::clear());
    setOpaque(false);
}

void AnnotationView::setAnnotation(std::shared_ptr<Annotation> annotation) { annotation_ = std::move(annotation); }

void AnnotationView::setImage(std::shared_ptr<Image> image) {
    image_ = std::move(image);
    // The picture as the painter copies it fastest (shared with the image when it is already so).
    devicePicture_ = image_ ? image_->bitmap().convertToFormat(QImage::Format_ARGB32_Premultiplied) : QImage();
    if (image_) {
        const Size s = image_->size();
        // With no image the bounds are left as they were.
        setBounds({0, 0, s.width, s.height});
    }
    setNeedsDisplay();
}

namespace {

// Copies a picture at a whole device pixel when the painter maps the view's bounds one point to
// `plainPicture`'s scale (the transform set back by hand, cheaper than saving the painter's whole
// state); false when it does not.
bool copyPlainPicture(QPainter& painter, const PlainPicture& view, const Rect& b) {
    const QTransform t = painter.transform();
    // Only translate or scale transforms with equal x and y scale qualify; rotation, shear or
    // uneven scaling returns false and the caller draws normally.
    if (t.type() > QTransform::TxScale || std::abs(t.m11() - t.m22()) > 1e-9) return false;
    const QImage* picture = view.plainPicture(t.m11());
    if (!picture) return false;
    const QPointF at = t.map(QPointF(b.x, b.y));
    painter.setTransform(QTransform());
    // The view's corner is mapped to device pixels and rounded (10.4 becomes 10), and the picture
    // is drawn under the identity transform, so it lands unscaled on whole pixels.
    painter.drawImage(QPointF(std::round(at.x()), std::round(at.y())), *picture);
    // Putting the transform back keeps later drawing with this painter in the view's coordinates.
    painter.setTransform(t);
    return true;
}

}  // namespace

const QImage* AnnotationView::plainPicture(double scale) const {
    // One image pixel to a device pixel: copied unscaled (maps show many pins).
    if (!image_ || image_->isResizable() || std::abs(scale - image_->scale()) > 1e-9) return nullptr;
    const Rect b = bounds();
    // The picture must fill the bounds exactly at this scale. Bounds of 22×36 at scale 2 need
    // 44×72 pixels, so a later `setBounds` forces the fallback.
    if (devicePicture_.width() != std::lround(b.width * scale) || devicePicture_.height() != std::lround(b.height * scale)) {
        return nullptr;
    }
    return &devicePicture_;
}

void AnnotationView::draw(QPainter& painter, const Rect& rect) const {
    if (!image_) return;
    const Rect b = bounds();
    if (copyPlainPicture(painter, *this, b)) return;
    image_->draw(painter, b);
}

PinAnnotationView::PinAnnotationView(std::shared_ptr<Annotation> annotation, QString reuseIdentifier)
    : AnnotationView(std::move(annotation), std::move(reuseIdentifier)) {
    setBounds({0, 0, pinSize.width, pinSize.height});
}

void PinAnnotationView::setPinColor(PinColor color) {
    pinColor_ = color;
    setNeedsDisplay();
}

void PinAnnotationView::setImage(std::shared_ptr<Image> image) {
    AnnotationView::setImage(std::move(image));
    // Clearing the image restores the pin's size; with an image, the base class has already taken
    // the image's size.
    if (!AnnotationView::image()) setBounds({0, 0, pinSize.width, pinSize.height});
}

Point PinAnnotationView::positionOffset() const {
    const Point o = centerOffset();
    // The centre moves up by half the height, so the bottom sits on the point. For a height of 36
    // it lies 18 points above, plus `centerOffset`.
    return {o.x, o.y - bounds().height / 2};
}

namespace {

// The pin of a colour drawn once at a device scale and kept: maps show many pins.
const QImage& pinPicture(PinAnnotationView::PinColor color, int scale) {
    // The cache is keyed by colour and whole scale, is never emptied and has no lock.
    static std::map<std::pair<int, int>, QImage> kept;
    auto key = std::make_pair(static_cast<int>(color), scale);
    auto it = kept.find(key);
    if (it != kept.end()) return it->second;
    const Size size = PinAnnotationView::pinSize;
    // The pixel size is the point size times the scale, so scale 3 gives 66×108.
    QImage image(static_cast<int>(size.width * scale), static_cast<int>(size.height * scale),
                 QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter p(&image);
    // Scaling the painter lets `drawPin` work in points.
    p.scale(scale, scale);
    PinAnnotationView::drawPin(p, {0, 0, size.width, size.height}, color);
    p.end();
    // The returned reference stays valid because std::map nodes do not move when later keys are
    // inserted.
    return kept.emplace(key, image).first->second;
}

}  // namespace

const QImage* PinAnnotationView::plainPicture(double scale) const {
    if (hasImage()) return AnnotationView::plainPicture(scale);
    // Only whole scales can use the cache. For 1.5, `lround` gives 2, the difference is 0.5, and
    // the pin is drawn as vectors.
    const int whole = static_cast<int>(std::lround(scale));
    const Rect b = bounds();
    // Bounds that differ from `pinSize` would not match the cached picture.
    if (whole < 1 || std::abs(scale - whole) > 1e-9 || b.width != pinSize.width || b.height != pinSize.height) return nullptr;
    return &pinPicture(pinColor_, whole);
}

void PinAnnotationView::draw(QPainter& p, const Rect& rect) const {
    if (image()) {
        AnnotationView::draw(p, rect);
        return;
    }
    const Rect b = bounds();
    if (copyPlainPicture(p, *this, b)) return;
    drawPin(p, b, pinColor_);
}

void PinAnnotationView::drawPin(QPainter& p, const Rect& b, PinColor color) {
    QColor head;
    switch (color) {
    case PinColor::Red: head = QColor(226, 52, 46); break;
    case PinColor::Green: head = QColor(64, 170, 70); break;
    case PinColor::Purple: head = QColor(142, 68, 173); break;
    }
    // For a width of 22 the radius is 10, the centre is 11 below the top and the needle runs down
    // to 1 above the bottom.
    const double r = b.width / 2 - 1;
    const QPointF centre(b.x + b.width / 2, b.y + r + 1);
    // Saving and restoring keeps the pen, brush and antialiasing from leaking to later drawing.
    p.save();
    p.setRenderHint(QPainter::Antialiasing, true);
    // The needle, then the head with a highlight.
    p.setPen(QPen(QColor(90, 90, 90), 2.0, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(centre, QPointF(centre.x(), b.y + b.height - 1));
    p.setPen(QPen(head.darker(140), 1.0));
    p.setBrush(head);
    p.drawEllipse(centre, r, r);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(255, 255, 255, 150));
    // The highlight is a third of the radius, moved that far up and left.
    p.drawEllipse(QPointF(centre.x() - r / 3, centre.y() - r / 3), r / 3, r / 3);
    p.restore();
}

}  // namespace pf
