#pragma once
// AdjustableUILable: a label whose characters stand `characterSpacing` points further apart than
// the font sets them.

#include "platform/ui/Label.h"

class AdjustableUILable : public pf::Label {
public:
    using pf::Label::Label;

    double characterSpacing() const { return characterSpacing_; }
    void setCharacterSpacing(double spacing);

    pf::Size sizeThatFits(pf::Size size) const override;
    void draw(QPainter& painter, const pf::Rect& rect) const override;

private:
    double characterSpacing_ = 0;
};
