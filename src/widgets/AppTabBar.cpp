/*
 * Finds the tab bar host for a screen and forwards hide, show and home-tab selection to it; each
 * call does nothing when no host is found.
 */
#include "src/widgets/AppTabBar.h"

#include "platform/ui/Window.h"
#include "platform/ui/controllers/TabBarController.h"

namespace apptabbar {

Host* of(pf::ViewController& screen) {
    // The screen's own tab bar controller is used first, then the key window's root; without a key
    // window the result is null.
    if (auto* host = dynamic_cast<Host*>(screen.tabBarController())) return host;
    pf::Window* window = pf::Window::keyWindow();
    return window ? dynamic_cast<Host*>(window->rootViewController()) : nullptr;
}

void hide(pf::ViewController& screen) {
    if (Host* host = of(screen)) host->hideXJTabBarWithDuration(kSlideSeconds);
}

void show(pf::ViewController& screen) {
    if (Host* host = of(screen)) host->showXJTabBarWithDuration(kSlideSeconds);
}

void selectHome(pf::ViewController& screen) {
    if (Host* host = of(screen)) host->setXJTabBarSelectedIndex(0);
}

}  // namespace apptabbar
