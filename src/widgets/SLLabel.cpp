/*
 * Builds a translucent black plate with a white character-wrapped label over it; each setTitle
 * stores the text and resizes the label to fit it.
 */
#include "src/widgets/SLLabel.h"

#include "platform/ui/Font.h"

SLLabel::SLLabel(const pf::Rect& frame) : pf::View(frame) {
    setBackgroundColor(pf::Color::clear());
    // The plate takes the size of the frame passed here.
    plate_ = std::make_shared<pf::ImageView>(pf::Rect{0, 0, frame.width, frame.height});
    plate_->setBackgroundColor(pf::Color{0, 0, 0, 0.7});
    label_ = std::make_shared<pf::Label>();
    label_->setNumberOfLines(0);
    label_->setLineBreakMode(pf::LineBreakMode::CharWrap);
    label_->setFont(pf::Font::named(QStringLiteral("HelveticaNeue"), 14));
    label_->setTextColor(pf::Color::white());
    label_->setBackgroundColor(pf::Color::clear());
    sizeLabel();  // no title yet: zero size
    addSubview(plate_);
    addSubview(label_);
}

void SLLabel::setTitle(const QString& title) {
    title_ = title;
    label_->setText(title);
    sizeLabel();
}

void SLLabel::sizeLabel() {
    // The label keeps its origin; an empty title gives it zero size, otherwise it is fitted within
    // 60 × 100 points.
    const pf::Size size = title_.isEmpty() ? pf::Size{}
                                           : label_->font().boundingSize(title_, {60, 100}, pf::LineBreakMode::CharWrap);
    const pf::Rect f = label_->frame();
    label_->setFrame({f.x, f.y, size.width, size.height});
}
