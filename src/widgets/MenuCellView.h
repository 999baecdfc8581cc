#pragma once
// MenuCellView: a cell of a menu on a translucent black ground: a white title at the left, an
// image at the right and a colour strip along the right edge whose colour is `showColor`.

#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/View.h"

#include <memory>

class MenuCellView : public pf::View {
public:
    explicit MenuCellView(const pf::Rect& frame);

    pf::Label* titleLabel() const { return titleLabel_.get(); }
    pf::ImageView* imageView() const { return imageView_.get(); }
    pf::View* colorView() const { return colorView_.get(); }
    pf::Color showColor() const { return showColor_; }
    // The strip follows every new colour.
    void setShowColor(const pf::Color& color);

private:
    std::shared_ptr<pf::Label> titleLabel_;
    std::shared_ptr<pf::ImageView> imageView_;
    std::shared_ptr<pf::View> colorView_;
    pf::Color showColor_;
};
