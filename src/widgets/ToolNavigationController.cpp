/*
 * Extends the platform push so that pushed screens get a back item wired to `popself`. `popself`
 * pops while the stack holds at least two screens and dismisses it otherwise. `dismissStackOf`
 * closes a screen's modal stack from outside.
 */
#include "src/widgets/ToolNavigationController.h"

#include "src/widgets/UIBarButtonItem+IW.h"

void ToolNavigationController::pushViewController(std::shared_ptr<pf::ViewController> controller, bool animated) {
    // The raw pointer is taken before the move, because `controller` is empty afterwards.
    pf::ViewController* pushed = controller.get();
    pf::NavigationController::pushViewController(std::move(controller), animated);
    // Stops when the push did not make this controller the top one, for example with a null
    // controller.
    if (!pushed || topViewController() != pushed) return;
    if (!pushed->navigationItem()->leftBarButtonItem() && viewControllers().size() >= 2) {
        pushed->navigationItem()->setLeftBarButtonItem(createBackButton());
        // The back swipe's delegate is cleared only when the back item is added here.
        if (pf::GestureRecognizer* swipe = interactivePopGestureRecognizer()) swipe->setDelegate(nullptr);
    }
}

std::shared_ptr<pf::BarButtonItem> ToolNavigationController::createBackButton() {
    return backItem(weakAction(this, &ToolNavigationController::popself));
}

void ToolNavigationController::popself() {
    if (viewControllers().size() >= 2) popViewController(true);
    else dismissViewController(true);
}

void ToolNavigationController::dismissStackOf(pf::ViewController& screen) {
    // A screen inside a navigation stack is closed through that stack, so the presenter is asked
    // of the navigation controller, not of the screen.
    pf::ViewController* stack = screen.navigationController() ? static_cast<pf::ViewController*>(screen.navigationController())
                                                              : &screen;
    if (pf::ViewController* presenter = stack->presentingViewController()) {
        // The presenter dismisses what it presents, which is the whole stack. Without a presenter,
        // the screen dismisses whatever it presents itself.
        presenter->dismissViewController(true);
    } else {
        screen.dismissViewController(true);
    }
}
