#pragma once
// Toolbar: a 44-point bar of bar button items in a row; flexible spaces share the room left.

#include "platform/ui/controllers/BarButtonItem.h"

#include <memory>
#include <vector>

namespace pf {

class Toolbar : public View {
public:
    Toolbar();
    explicit Toolbar(const Rect& frame);

    const std::vector<std::shared_ptr<BarButtonItem>>& items() const { return items_; }
    void setItems(std::vector<std::shared_ptr<BarButtonItem>> items, bool animated = false);
    Color barTintColor() const { return barTint_; }
    void setBarTintColor(const Color& color) {
        barTint_ = color;
        setNeedsDisplay();
    }

    void layoutSubviews() override;
    Size sizeThatFits(Size size) const override { return {size.width, 44}; }
    void draw(QPainter& painter, const Rect& rect) const override;

private:
    std::vector<std::shared_ptr<BarButtonItem>> items_;
    std::vector<std::shared_ptr<View>> views_;
    Color barTint_;
};

}  // namespace pf
