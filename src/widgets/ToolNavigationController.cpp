#include "src/widgets/ToolNavigationController.h"

#include "src/widgets/UIBarButtonItem+IW.h"

void ToolNavigationController::pushViewController(std::shared_ptr<pf::ViewController> controller, bool animated) {
    pf::ViewController* pushed = controller.get();
    pf::NavigationController::pushViewController(std::move(controller), animated);
    if (!pushed || topViewController() != pushed) return;
    if (!pushed->navigationItem()->leftBarButtonItem() && viewControllers().size() >= 2) {
        pushed->navigationItem()->setLeftBarButtonItem(createBackButton());
        if (pf::GestureRecognizer* swipe = interactivePopGestureRecognizer()) swipe->setDelegate(nullptr);
    }
}

std::shared_ptr<pf::BarButtonItem> ToolNavigationController::createBackButton() {
    return itemWithImage(QStringLiteral("back"), pf::EdgeInsets{10, 0, 8, 10}, QStringLiteral("back"), this,
                         &ToolNavigationController::popself);
}

void ToolNavigationController::popself() {
    if (viewControllers().size() >= 2) popViewController(true);
    else dismissViewController(true);
}
