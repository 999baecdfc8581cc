#pragma once
// A styled navigation-bar button: a 37 × 21 view holding one plain button with a dark red title
// on the left- or right-style background image. Callers set the title and the action on `button`.

#include "platform/ui/controls/Button.h"

#include <memory>

class CustomNavigationButton : public pf::View {
public:
    // true: the left style; false: the right style.
    explicit CustomNavigationButton(bool flags);

    // Makes the button of the style and adds it.
    void baseInit(bool flags);

    pf::Button* button() const { return button_.get(); }
    void setButton(std::shared_ptr<pf::Button> button) { button_ = std::move(button); }

private:
    std::shared_ptr<pf::Button> button_;
};
