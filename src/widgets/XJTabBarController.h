#pragma once
// The tab bar controller of the app: it hides the platform's tab bar and shows the custom bar in
// its place; screens slide the custom bar off and on the bottom of the screen through
// `apptabbar` (src/widgets/AppTabBar.h), which finds it as their tab bar's host.

#include "platform/ui/controllers/TabBarController.h"
#include "src/widgets/XJTabBar.h"
#include "src/widgets/AppTabBar.h"

class XJTabBarController : public pf::TabBarController, public XJTabBarDelegate, public apptabbar::Host {
public:
    XJTabBarController() = default;

    void viewDidLoad() override;

    // Made on first access, centred at the bottom of the screen and added to the view.
    std::shared_ptr<XJTabBar> xjTabBar();
    bool isXJTabBarHidden() const { return hidden_; }

    void XJTabBarDidClickedAtIndex(XJTabBar& bar, int index) override;

    void hideXJTabBarWithDuration(double duration) override;
    void showXJTabBarWithDuration(double duration) override;
    void setXJTabBarSelectedIndex(int index) override;

private:
    std::shared_ptr<XJTabBar> xjTabBar_;
    bool hidden_ = false;
};
