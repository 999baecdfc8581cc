#pragma once
// CollectButton: the favourite toggle: the image "hotspot_btn_favor" normally and
// "hotspot_btn_favorselect" when selected.

#include "platform/ui/controls/Button.h"

class CollectButton : public pf::Button {
public:
    CollectButton();
    explicit CollectButton(const pf::Rect& frame);
    static std::shared_ptr<CollectButton> buttonWithType(pf::ButtonType type);

private:
    void initO();
};
