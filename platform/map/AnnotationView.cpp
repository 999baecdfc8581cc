#include "platform/map/AnnotationView.h"

#include <QPainter>
#include <QPainterPath>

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
    if (image_) {
        const Size s = image_->size();
        setBounds({0, 0, s.width, s.height});
    }
    setNeedsDisplay();
}

void AnnotationView::draw(QPainter& painter, const Rect& rect) const {
    if (image_) image_->draw(painter, bounds());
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

void PinAnnotationView::draw(QPainter& p, const Rect& rect) const {
    if (image()) {
        AnnotationView::draw(p, rect);
        return;
    }
    const Rect b = bounds();
    QColor head;
    switch (pinColor_) {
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
