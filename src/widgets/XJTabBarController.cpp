/*
 * Puts the custom bar in place of the platform tab bar. viewDidLoad hides the platform bar and
 * makes this controller the custom bar's delegate, so a tapped item selects that tab. Hiding and
 * showing slide the bar by 49 points, its own height, off or back onto the bottom edge. hidden_
 * stops either call from repeating the move.
 */
#include "src/widgets/XJTabBarController.h"

#include "platform/ui/Screen.h"
#include "platform/ui/controllers/TabBar.h"
#include "src/widgets/UITabBarController+Extend.h"

void XJTabBarController::viewDidLoad() {
    pf::TabBarController::viewDidLoad();
    tabBar()->setAlpha(0);
    tabBar()->setHidden(true);
    xjTabBar()->setDelegate(this);
}

std::shared_ptr<XJTabBar> XJTabBarController::xjTabBar() {
    if (!xjTabBar_) {
        xjTabBar_ = std::make_shared<XJTabBar>();
        const pf::Rect screen = pf::Screen::main().bounds();
        // The centre sits 24 points above the screen's bottom, so the 49-point bar ends half a
        // point below the edge.
        xjTabBar_->setCenter({screen.width * 0.5, screen.height - 24.0});
        view()->addSubview(xjTabBar_);
    }
    return xjTabBar_;
}

void XJTabBarController::XJTabBarDidClickedAtIndex(XJTabBar&, int index) { setSelectedIndex(index); }

void XJTabBarController::hideXJTabBarWithDuration(double duration) {
    if (hidden_) return;
    hideTabBarWithAnimationDuration(*this, 0);
    auto bar = xjTabBar();
    pf::View::animate(duration, [bar] {
        const pf::Point c = bar->center();
        bar->setCenter({c.x, c.y + 49.0});
    });
    hidden_ = true;
}

void XJTabBarController::showXJTabBarWithDuration(double duration) {
    if (!hidden_) return;
    showTabBarWithAnimationDuration(*this, 0);
    auto bar = xjTabBar();
    pf::View::animate(duration, [bar] {
        const pf::Point c = bar->center();
        bar->setCenter({c.x, c.y - 49.0});
    });
    hidden_ = false;
}

void XJTabBarController::setXJTabBarSelectedIndex(int index) { xjTabBar()->setSelectedIndex(index); }
