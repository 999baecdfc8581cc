/*
 * Declares the tab container together with a delegate that can veto a selection and is told after
 * one succeeds. The controller is itself the tab bar's delegate, which is how taps reach it. It
 * exposes the bar and the content view, which it owns, as raw pointers.
 */
#pragma once
// TabBarController: screens side by side, one shown at a time above the platform's tab bar. Its
// view holds the content view (first subview, the whole bounds) and the tab bar (the bottom 49
// points).

#include "platform/ui/controllers/TabBar.h"
#include "platform/ui/controllers/ViewController.h"

#include <memory>
#include <vector>

namespace pf {

class TabBarController;

class TabBarControllerDelegate : public virtual Trackable {
public:
    // Returning false leaves the selection unchanged.
    virtual bool tabBarControllerShouldSelect(TabBarController& tab, ViewController& controller) { return true; }
    virtual void tabBarControllerDidSelect(TabBarController& tab, ViewController& controller) {}
};

class TabBarController : public ViewController, public TabBarDelegate {
public:
    TabBarController();
    ~TabBarController() override;

    const std::vector<std::shared_ptr<ViewController>>& viewControllers() const { return controllers_; }
    void setViewControllers(std::vector<std::shared_ptr<ViewController>> controllers, bool animated = false);
    int selectedIndex() const { return selected_; }
    // Ignores indexes outside the list.
    virtual void setSelectedIndex(int index);
    ViewController* selectedViewController() const;
    void setSelectedViewController(ViewController* controller);

    TabBar* tabBar();
    View* contentView();
    TabBarControllerDelegate* delegate() const { return delegate_.get(); }
    void setDelegate(TabBarControllerDelegate* delegate) { delegate_ = Weak<TabBarControllerDelegate>(delegate); }

    void loadView() override;
    void viewWillLayoutSubviews() override;
    unsigned supportedInterfaceOrientations() const override;
    void tabBarDidSelectItem(TabBar& bar, TabBarItem& item) override;

protected:
    std::vector<ViewController*> childrenForAppearance() const override;

private:
    void showSelected(ViewController* previous);
    void syncItems();

    std::vector<std::shared_ptr<ViewController>> controllers_;
    // Index into controllers_; it is 0 by default, even before there are any controllers.
    int selected_ = 0;
    // Both are null until loadView runs; the private helpers check for this.
    std::shared_ptr<View> content_;
    std::shared_ptr<TabBar> tabBar_;
    Weak<TabBarControllerDelegate> delegate_;
};

}  // namespace pf
