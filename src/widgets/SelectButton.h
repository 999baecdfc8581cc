#pragma once
// SelectButton: a button configured by image names (as a layout sets them): one for the selected
// state, one for the normal state.

#include "platform/ui/controls/Button.h"

#include <QString>

class SelectButton : public pf::Button {
public:
    using pf::Button::Button;

    void setSelImageName(const QString& name);
    void setUnSelImageName(const QString& name);
};
