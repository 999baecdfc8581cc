#pragma once
// A button that draws a thin grey line along its bottom edge (the rows of a text list).

#include "platform/ui/controls/Button.h"

class BottomLineButton : public pf::Button {
public:
    using pf::Button::Button;

    void draw(QPainter& painter, const pf::Rect& rect) const override;
};
