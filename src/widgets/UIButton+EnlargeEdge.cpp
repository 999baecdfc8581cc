/*
 * Stores a button's extra touch margins as four associated numeric values. `enlargeRect` turns
 * them into a rectangle around the bounds. A hit-test hook set on `pf::Button` then makes that
 * rectangle answer touches, and defers to the platform's own hit test when the rectangle is just
 * the bounds.
 */
#include "src/widgets/UIButton+EnlargeEdge.h"

#include "platform/foundation/Value.h"

#include <QString>

#include <optional>

namespace {

const QString kTop = QStringLiteral("UIButton+EnlargeEdge.top");
const QString kRight = QStringLiteral("UIButton+EnlargeEdge.right");
const QString kBottom = QStringLiteral("UIButton+EnlargeEdge.bottom");
const QString kLeft = QStringLiteral("UIButton+EnlargeEdge.left");

std::optional<double> edge(const pf::Button& button, const QString& key) {
    if (!button.hasAssociated(key)) return std::nullopt;
    // Reading must not add an empty entry, so look through a const view of the value.
    const auto* value = std::any_cast<pf::Value>(&const_cast<pf::Button&>(button).associated(key));
    // A value that is missing or not a number counts as unset.
    if (!value || !value->isNumber()) return std::nullopt;
    return value->toDouble();
}

}  // namespace

// Gives all four sides the same margin.
void setEnlargeEdge(pf::Button& button, double size) { setEnlargeEdgeWithTop(button, size, size, size, size); }

void setEnlargeEdgeWithTop(pf::Button& button, double top, double right, double bottom, double left) {
    button.associated(kTop) = pf::Value(top);
    button.associated(kRight) = pf::Value(right);
    button.associated(kBottom) = pf::Value(bottom);
    button.associated(kLeft) = pf::Value(left);
}

pf::Rect enlargeRect(const pf::Button& button) {
    const pf::Rect b = button.bounds();
    const auto top = edge(button, kTop), right = edge(button, kRight);
    const auto bottom = edge(button, kBottom), left = edge(button, kLeft);
    // All four sides must be set; if any one is unset, the plain bounds come back and nothing is
    // enlarged.
    if (!top || !right || !bottom || !left) return b;
    // Example: bounds {0, 0, 44, 30} with 10 on every side give {−10, −10, 64, 50}.
    return {b.x - *left, b.y - *top, b.width + *left + *right, b.height + *top + *bottom};
}

void installEnlargeEdgeHitTest() {
    pf::Button::setHitTestHook([](pf::Button& button, pf::Point point, const std::function<pf::View*()>& platform) {
        const pf::Rect rect = enlargeRect(button);
        // With no margins set, or all of them 0, the rectangle equals the bounds and the platform
        // decides as usual.
        if (rect == button.bounds()) return platform();
        // A button that cannot take touches stays out of the way, enlarged or not.
        if (button.isHidden() || !button.isUserInteractionEnabled() || button.alpha() < 0.01) {
            return static_cast<pf::View*>(nullptr);
        }
        // The left and top edges are inclusive, the right and bottom exclusive. A point in the
        // margin outside the bounds still hits the button, even where the platform's test would
        // not.
        const bool inside = point.x >= rect.x && point.y >= rect.y && point.x < rect.maxX() && point.y < rect.maxY();
        return inside ? static_cast<pf::View*>(&button) : nullptr;
    });
}
