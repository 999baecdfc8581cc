#include "platform/map/AnnotationView.h"

#include <QPainter>
#include <QPainterPath>

#include <cmath>
#include <map>

namespace pf {

CalloutView::CalloutView(std::shared_ptr<View> customView) : custom_(std::move(customView)) {
    setBackgroundColor(Color::clear());
    if (custom_) {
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
        setBounds({0, 0, s.width, s.height});
    }
    setNeedsDisplay();
}

void AnnotationView::draw(QPainter& painter, const Rect& rect) const {
    if (!image_) return;
    const Rect b = bounds();
    const QTransform t = painter.transform();
    const double scale = t.m11();
    if (!image_->isResizable() && t.type() <= QTransform::TxScale && std::abs(scale - t.m22()) < 1e-9 &&
        std::abs(scale - image_->scale()) < 1e-9 && devicePicture_.width() == std::lround(b.width * scale) &&
        devicePicture_.height() == std::lround(b.height * scale)) {
        // One image pixel to a device pixel: copied unscaled at a whole pixel (maps show many pins;
        // the transform is set back by hand, cheaper than saving the painter's whole state).
        const QPointF at = t.map(QPointF(b.x, b.y));
        painter.setTransform(QTransform());
        painter.drawImage(QPointF(std::round(at.x()), std::round(at.y())), devicePicture_);
        painter.setTransform(t);
        return;
    }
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
    if (!AnnotationView::image()) setBounds({0, 0, pinSize.width, pinSize.height});
}

Point PinAnnotationView::positionOffset() const {
    const Point o = centerOffset();
    return {o.x, o.y - bounds().height / 2};
}

namespace {

// The pin of a colour drawn once at a device scale and kept: maps show many pins.
const QImage& pinPicture(PinAnnotationView::PinColor color, int scale) {
    static std::map<std::pair<int, int>, QImage> kept;
    auto key = std::make_pair(static_cast<int>(color), scale);
    auto it = kept.find(key);
    if (it != kept.end()) return it->second;
    const Size size = PinAnnotationView::pinSize;
    QImage image(static_cast<int>(size.width * scale), static_cast<int>(size.height * scale),
                 QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.scale(scale, scale);
    PinAnnotationView::drawPin(p, {0, 0, size.width, size.height}, color);
    p.end();
    return kept.emplace(key, image).first->second;
}

}  // namespace

void PinAnnotationView::draw(QPainter& p, const Rect& rect) const {
    if (image()) {
        AnnotationView::draw(p, rect);
        return;
    }
    const Rect b = bounds();
    const QTransform t = p.transform();
    const int scale = static_cast<int>(std::lround(t.m11()));
    if (t.type() <= QTransform::TxScale && scale >= 1 && std::abs(t.m11() - scale) < 1e-9 && std::abs(t.m22() - scale) < 1e-9 &&
        b.width == pinSize.width && b.height == pinSize.height) {
        // Whole device pixels: copy the kept picture.
        const QPointF at = t.map(QPointF(b.x, b.y));
        p.setTransform(QTransform());
        p.drawImage(QPointF(std::round(at.x()), std::round(at.y())), pinPicture(pinColor_, scale));
        p.setTransform(t);
        return;
    }
    drawPin(p, b, pinColor_);
}

void PinAnnotationView::drawPin(QPainter& p, const Rect& b, PinColor color) {
    QColor head;
    switch (color) {
    case PinColor::Red: head = QColor(226, 52, 46); break;
    case PinColor::Green: head = QColor(64, 170, 70); break;
    case PinColor::Purple: head = QColor(142, 68, 173); break;
    }
    const double r = b.width / 2 - 1;
    const QPointF centre(b.x + b.width / 2, b.y + r + 1);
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
    p.drawEllipse(QPointF(centre.x() - r / 3, centre.y() - r / 3), r / 3, r / 3);
    p.restore();
}

}  // namespace pf
