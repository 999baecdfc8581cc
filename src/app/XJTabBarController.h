#pragma once
// The tab bar controller of the app: it hides the platform's tab bar and shows the custom bar in
// its place; screens slide the custom bar off and on the bottom of the screen.

#include "platform/ui/controllers/TabBarController.h"
#include "src/app/XJTabBar.h"

class XJTabBarController : public pf::TabBarController, public XJTabBarDelegate {
public:
    XJTabBarController() = default;

    void viewDidLoad() override;

    // Made on first access, centred at the bottom of the screen and added to the view.
    std::shared_ptr<XJTabBar> xjTabBar();
    bool isXJTabBarHidden() const { return hidden_; }

    void XJTabBarDidClickedAtIndex(XJTabBar& bar, int index) override;

    void hideXJTabBarWithDuration(double duration);
    void showXJTabBarWithDuration(double duration);
    void setXJTabBarSelectedIndex(int index);

    // The app's tab bar controller (the window's root), or null.
    static XJTabBarController* current();
    // The tab bar controller that holds the screen, else the app's; null when there is none.
    static XJTabBarController* of(pf::ViewController& screen);

private:
    std::shared_ptr<XJTabBar> xjTabBar_;
    bool hidden_ = false;
};
