/*
 * Lays five star image views in a row and sets each to the filled or empty image according to the
 * rating.
 */
#include "src/widgets/OStart.h"

#include <algorithm>

OStart::OStart() { initO(); }

OStart::OStart(const pf::Rect& frame) : pf::View(frame) { initO(); }

void OStart::initO() {
    for (int i = 0; i < 5; ++i) {
        auto star = std::make_shared<pf::ImageView>();
        imageViews_.push_back(star);
        addSubview(star);
    }
}

void OStart::setStar(int star) {
    star_ = std::clamp(star, 0, 5);
    for (int i = 0; i < 5; ++i) {
        imageViews_[i]->setImage(pf::Image::named(i < star_ ? wholeStart_ : nullStart_));
    }
}

void OStart::layoutSubviews() {
    const double w = bounds().width, h = bounds().height;
    // With width 100 and height 30: side 20, star 2 at x 40, y 5.
    const double side = w / 5;
    for (int i = 0; i < 5; ++i) {
        imageViews_[i]->setFrame({(i + 0.5) * side - side / 2, h / 2 - side / 2, side, side});
    }
}
