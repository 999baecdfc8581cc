/*
 * Small builders for the native rows: a label with a clear background, and a thin grey rule inset
 * from both sides.
 */
#include "src/tools/NativeRows.h"

namespace nativerows {

std::shared_ptr<pf::Label> label(const pf::Rect& frame, const pf::Font& font, const pf::Color& colour,
                                 const QString& text) {
    auto out = std::make_shared<pf::Label>(frame);
    out->setFont(font);
    out->setTextColor(colour);
    out->setBackgroundColor(pf::Color::clear());
    out->setText(text);
    return out;
}

std::shared_ptr<pf::View> line(double height) {
    // It sits at y height minus 1, so line(50) lies at y 49; at x 10 and 300 wide, it leaves 10
    // points clear on each side of a 320-point row.
    auto out = std::make_shared<pf::View>(pf::Rect{10, height - 1, 300, 1});
    out->setBackgroundColor(pf::Color::rgb(221, 221, 221));
    return out;
}

}  // namespace nativerows
