/*
 * Resizes a label to the bounding size of its text at a fixed width, keeping its origin.
 */
#include "src/widgets/UILabel+Align.h"

pf::Size alignTopWithWidth(pf::Label& label, double width) {
    const pf::Size size = label.font().boundingSize(label.text(), {width, 0}, label.lineBreakMode());
    const pf::Rect f = label.frame();
    label.setFrame({f.x, f.y, size.width, size.height});
    return size;
}
