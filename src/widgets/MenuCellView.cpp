/*
 * Builds a 40% translucent black tile with a wrapping white title across its left half, an
 * aspect-fit icon h - 20 points square starting 10 points down, and a 4-point strip whose colour
 * setShowColor sets.
 */
#include "src/widgets/MenuCellView.h"

#include "platform/ui/Font.h"
#include "src/widgets/UIView+Utils.h"

MenuCellView::MenuCellView(const pf::Rect& frame) : pf::View(frame) {
    const double w = frame.width, h = frame.height;
    setBackgroundColor(pf::Color{0, 0, 0, 0.4});
    titleLabel_ = std::make_shared<pf::Label>(pf::Rect{5, 0, w / 2, h});
    titleLabel_->setNumberOfLines(0);
    titleLabel_->setTextColor(pf::Color::white());
    titleLabel_->setFont(pf::Font::systemFont(14));
    titleLabel_->setBackgroundColor(pf::Color::clear());
    imageView_ = std::make_shared<pf::ImageView>(pf::Rect{0, 10, h - 20, h - 20});
    imageView_->setContentMode(pf::ContentMode::ScaleAspectFit);
    setRight(*imageView_, w - 10);
    colorView_ = std::make_shared<pf::View>(pf::Rect{0, 0, 4, h});
    setRight(*colorView_, w);
    addSubview(titleLabel_);
    addSubview(imageView_);
    addSubview(colorView_);
}

void MenuCellView::setShowColor(const pf::Color& color) {
    showColor_ = color;
    // The strip is created in the constructor, so it always exists here.
    colorView_->setBackgroundColor(color);
}
