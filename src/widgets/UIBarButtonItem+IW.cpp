/*
 * Builds custom-type buttons whose touch-up-inside runs a stored action, optionally with normal
 * and highlighted images and image insets, and wraps each button in a bar button item. Sizing
 * differs by factory: the frameless image form takes the normal image's size, and the other forms
 * take the frame passed in. `backItem` and `setBackItem` are built on the frameless
 * `itemWithImage`.
 */
#include "src/widgets/UIBarButtonItem+IW.h"

#include "platform/foundation/Delivery.h"
#include "platform/ui/controllers/NavigationController.h"
#include "platform/ui/controllers/NavigationItem.h"
#include "src/widgets/UIImage+WB.h"

namespace {

std::shared_ptr<pf::Button> actionButton(BarItemAction action) {
    auto button = std::make_shared<pf::Button>(pf::ButtonType::Custom);
    button->addAction(pf::ControlEventTouchUpInside, [action = std::move(action)](pf::Control&) {
        // An empty action is allowed; the tap then does nothing.
        if (action) action();
    });
    return button;
}

std::shared_ptr<pf::Button> imageButton(const QString& image, const pf::EdgeInsets& edgeInsets,
                                        const QString& highlightedImage, BarItemAction action) {
    auto button = actionButton(std::move(action));
    button->setImage(imageWithNamed(image), pf::ControlStateNormal);
    button->setImage(imageWithNamed(highlightedImage), pf::ControlStateHighlighted);
    button->setImageEdgeInsets(edgeInsets);
    return button;
}

}  // namespace

std::shared_ptr<pf::BarButtonItem> itemWithImage(const QString& image, const pf::EdgeInsets& edgeInsets,
                                                 const QString& highlightedImage, BarItemAction action) {
    auto button = imageButton(image, edgeInsets, highlightedImage, std::move(action));
    // The normal image is read back from the button after being set, so its size is whatever
    // `imageWithNamed` produced.
    const auto normal = button->image(pf::ControlStateNormal);
    const pf::Size size = normal ? normal->size() : pf::Size{0, 0};
    button->setBounds({0, 0, size.width, size.height});
    return std::make_shared<pf::BarButtonItem>(button);
}

std::shared_ptr<pf::BarButtonItem> itemWithImage(const QString& image, const pf::EdgeInsets& edgeInsets,
                                                 const pf::Rect& bounds, const QString& highlightedImage,
                                                 BarItemAction action) {
    auto button = imageButton(image, edgeInsets, highlightedImage, std::move(action));
    button->setFrame(bounds);
    return std::make_shared<pf::BarButtonItem>(button);
}

std::shared_ptr<pf::BarButtonItem> itemWithTitle(const QString& title, const pf::Rect& bounds, BarItemAction action) {
    auto button = actionButton(std::move(action));
    button->setTitle(title, pf::ControlStateNormal);
    button->setTitleColor(pf::Color::rgb(89, 167, 58), pf::ControlStateNormal);
    button->setFrame(bounds);
    return std::make_shared<pf::BarButtonItem>(button);
}

// Null when the item's custom view is missing or is not a button.
pf::Button* itemButton(const pf::BarButtonItem& item) { return dynamic_cast<pf::Button*>(item.customView().get()); }

std::shared_ptr<pf::BarButtonItem> backItem(BarItemAction action) {
    const QString image = QStringLiteral("back");
    // One name serves both the normal and the highlighted image, so the item looks the same when
    // pressed.
    return itemWithImage(image, pf::EdgeInsets{10, 0, 8, 10}, image, std::move(action));
}

void setBackItem(pf::ViewController& screen, BarItemAction action) {
    if (!action) {
        // With no action given, the default looks up the screen's navigation controller at tap
        // time rather than now. It does nothing if the screen is no longer on a navigation stack.
        action = pf::deliveryTo(&screen, [](pf::ViewController& self) {
            if (pf::NavigationController* nav = self.navigationController()) nav->popViewController(true);
        });
    }
    // Replaces any left item the screen already has.
    screen.navigationItem()->setLeftBarButtonItem(backItem(std::move(action)));
}
