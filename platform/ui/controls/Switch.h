#pragma once
// Switch: an on/off control; a tap flips it and sends "value changed".

#include "platform/ui/controls/Control.h"

namespace pf {

class Switch : public Control {
public:
    Switch();
    explicit Switch(const Rect& frame);

    bool isOn() const { return on_; }
    void setOn(bool on, bool animated = false);
    Color onTintColor() const { return onTint_; }
    void setOnTintColor(const Color& color) {
        onTint_ = color;
        setNeedsDisplay();
    }

    void endTracking(const Touch& touch) override;
    Size sizeThatFits(Size size) const override { return {51, 31}; }
    void draw(QPainter& painter, const Rect& rect) const override;

private:
    bool on_ = false;
    Color onTint_ = Color::rgb(76, 217, 100);
};

}  // namespace pf
