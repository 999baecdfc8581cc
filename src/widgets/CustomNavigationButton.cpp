/*
 * Builds a 37 × 21 container holding one custom button of the same size, styled left or right by
 * the flag; only the left style insets the title by 8 points.
 */
#include "src/widgets/CustomNavigationButton.h"

#include "src/widgets/SystemVersion.h"

CustomNavigationButton::CustomNavigationButton(bool flags) : pf::View(pf::Rect{0, 0, 37, 21}) { baseInit(flags); }

void CustomNavigationButton::baseInit(bool flags) {
    const pf::Size size = frame().size();
    double x = 0;
    // Below system version 7.0 the button sits at x = 0; from 7.0 on it moves to -24 for the left
    // style or 12 for the right.
    if (systemVersionNumber() >= 7.0) x = flags ? -24 : 12;
    button_ = std::make_shared<pf::Button>(pf::Rect{x, 0, size.width, size.height}, pf::ButtonType::Custom);
    button_->setTitleColor(pf::Color::rgb(92, 0, 0), pf::ControlStateNormal);
    if (flags) {
        button_->setBackgroundImage(pf::Image::named(QStringLiteral("navigation_leftButton")), pf::ControlStateNormal);
        button_->setTitleEdgeInsets({0, 8, 0, 0});
    } else {
        button_->setBackgroundImage(pf::Image::named(QStringLiteral("navigation_rightButton")), pf::ControlStateNormal);
    }
    button_->titleLabel()->setFont(pf::Font::systemFont(15));
    // Each call adds a new button; a button from an earlier call stays a subview while button_
    // points only to the newest.
    addSubview(button_);
}
