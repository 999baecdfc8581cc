/*
 * Maps each image name to the button's image for one control state: selected or normal.
 */
#include "src/widgets/SelectButton.h"

#include "platform/ui/Image.h"

void SelectButton::setSelImageName(const QString& name) { setImage(pf::Image::named(name), pf::ControlStateSelected); }

void SelectButton::setUnSelImageName(const QString& name) { setImage(pf::Image::named(name), pf::ControlStateNormal); }
