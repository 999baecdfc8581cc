/*
 * Gives a button the two favourite images, one for the normal state and one for the selected
 * state, from each constructor and from buttonWithType.
 */
#include "src/widgets/CollectButton.h"

#include "src/widgets/UIImage+WB.h"

CollectButton::CollectButton() { initO(); }

CollectButton::CollectButton(const pf::Rect& frame) : pf::Button(frame) { initO(); }

// The requested type is ignored, and the result is always a default-constructed CollectButton.
std::shared_ptr<CollectButton> CollectButton::buttonWithType(pf::ButtonType) { return std::make_shared<CollectButton>(); }

void CollectButton::initO() {
    setImage(imageWithNamed(QStringLiteral("hotspot_btn_favor")), pf::ControlStateNormal);
    setImage(imageWithNamed(QStringLiteral("hotspot_btn_favorselect")), pf::ControlStateSelected);
}
