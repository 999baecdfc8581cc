/*
 * Slides a tab bar controller's bar below the window's bottom edge or back onto it inside one
 * platform animation. The window is found two levels up from the bar; with no bar or no window
 * either call does nothing, and hiding also needs the bar's parent.
 */
#include "src/widgets/UITabBarController+Extend.h"

#include "platform/ui/controllers/TabBar.h"

namespace {

// The window is the parent of the tab bar's parent; the content view is the parent's first subview.
pf::View* windowOf(pf::View& bar) {
    pf::View* parent = bar.superview();
    return parent ? parent->superview() : nullptr;
}

}  // namespace

void hideTabBarWithAnimationDuration(pf::TabBarController& controller, double duration) {
    pf::TabBar* bar = controller.tabBar();
    pf::View* parent = bar ? bar->superview() : nullptr;
    pf::View* window = bar ? windowOf(*bar) : nullptr;
    if (!bar || !parent || !window) return;
    pf::View::animate(duration, [bar, parent, window] {
        pf::Rect f = bar->frame();
        f.y = window->bounds().height;
        bar->setFrame(f);
        // Only hiding resizes the content view; showing leaves it at the window's full bounds, so
        // the shown bar lies over its bottom.
        if (!parent->subviews().empty()) parent->subviews().front()->setFrame(window->bounds());
    });
}

void showTabBarWithAnimationDuration(pf::TabBarController& controller, double duration) {
    pf::TabBar* bar = controller.tabBar();
    pf::View* window = bar ? windowOf(*bar) : nullptr;
    if (!bar || !window) return;
    pf::View::animate(duration, [bar, window] {
        pf::Rect f = bar->frame();
        f.y = window->bounds().height - f.height;
        bar->setFrame(f);
    });
}
