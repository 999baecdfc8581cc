#pragma once
// The navigation stack of modal flows (search, settings, login, result lists): a pushed screen
// without a left item gets the "back" item, which pops it, or at the stack's root dismisses the
// whole stack.

#include "platform/ui/controllers/NavigationController.h"

#include <memory>

class ToolNavigationController : public pf::NavigationController {
public:
    using pf::NavigationController::NavigationController;

    // Pushes as the platform does; then a screen without a left item on a stack of two or more
    // gets the back item, and the back swipe loses its delegate.
    void pushViewController(std::shared_ptr<pf::ViewController> controller, bool animated) override;

    // The "back" item (insets top 10, left 0, bottom 8, right 10) whose action is `popself`.
    std::shared_ptr<pf::BarButtonItem> createBackButton();
    // Pops the top screen (animated) on a stack of two or more; otherwise dismisses the stack.
    void popself();

    // Closes the whole modal stack that holds the screen (the screen alone when it has no stack),
    // with anything it still presents over it, animated.
    static void dismissStackOf(pf::ViewController& screen);
};
