#pragma once
// NavigationController: a stack of screens under a navigation bar. Pushing shows a new screen
// (with a back button unless it has a left item of its own), popping returns to the one below;
// an animated change finishes after its duration on the clock. The left-edge swipe pops.

#include "platform/ui/GestureRecognizer.h"
#include "platform/ui/controllers/NavigationBar.h"
#include "platform/ui/controllers/ViewController.h"

#include <functional>
#include <memory>
#include <vector>

namespace pf {

class NavigationController;

class NavigationControllerDelegate : public virtual Trackable {
public:
    virtual void navigationControllerWillShow(NavigationController& nav, ViewController& controller, bool animated) {}
    virtual void navigationControllerDidShow(NavigationController& nav, ViewController& controller, bool animated) {}
};

class NavigationController : public ViewController, public NavigationBarDelegate, public GestureRecognizerDelegate {
public:
    NavigationController();
    explicit NavigationController(std::shared_ptr<ViewController> root);
    ~NavigationController() override;

    const std::vector<std::shared_ptr<ViewController>>& viewControllers() const { return stack_; }
    void setViewControllers(std::vector<std::shared_ptr<ViewController>> controllers, bool animated = false);
    ViewController* topViewController() const { return stack_.empty() ? nullptr : stack_.back().get(); }
    // The top screen, or the screen it presents.
    ViewController* visibleViewController() const;

    virtual void pushViewController(std::shared_ptr<ViewController> controller, bool animated);
    virtual std::shared_ptr<ViewController> popViewController(bool animated);
    std::vector<std::shared_ptr<ViewController>> popToRootViewController(bool animated);
    std::vector<std::shared_ptr<ViewController>> popToViewController(ViewController* controller, bool animated);

    NavigationBar* navigationBar();
    // Makes the bar when the view is made (a bar class of the app's own); the platform's bar when
    // not set or when it answers nothing.
    using NavigationBarFactory = std::function<std::shared_ptr<NavigationBar>()>;
    void setNavigationBarFactory(NavigationBarFactory factory) { barFactory_ = std::move(factory); }
    bool isNavigationBarHidden() const { return barHidden_; }
    void setNavigationBarHidden(bool hidden, bool animated = false);
    GestureRecognizer* interactivePopGestureRecognizer() { return edgePan_.get(); }
    NavigationControllerDelegate* delegate() const { return delegate_.get(); }
    void setDelegate(NavigationControllerDelegate* delegate) { delegate_ = Weak<NavigationControllerDelegate>(delegate); }
    // Whether a push or pop is still running.
    bool isTransitioning() const { return transitioning_; }

    static constexpr double transitionDuration = 0.35;

    void loadView() override;
    void viewWillLayoutSubviews() override;
    unsigned supportedInterfaceOrientations() const override;

    void navigationBarBackButtonTapped(NavigationBar& bar) override;
    bool gestureRecognizerShouldBegin(GestureRecognizer& recognizer) override;

protected:
    std::vector<ViewController*> childrenForAppearance() const override;

private:
    void show(ViewController* from, ViewController* to, bool animated, std::vector<std::shared_ptr<ViewController>> removed);
    void completeTransition();
    void layoutChild(ViewController* controller);
    void syncBar();

    std::vector<std::shared_ptr<ViewController>> stack_;
    std::shared_ptr<View> container_;
    std::shared_ptr<NavigationBar> bar_;
    NavigationBarFactory barFactory_;
    std::shared_ptr<ScreenEdgePanGestureRecognizer> edgePan_;
    bool barHidden_ = false;
    bool transitioning_ = false;
    std::function<void()> pending_;
    uint64_t timer_ = 0;
    Weak<NavigationControllerDelegate> delegate_;
};

}  // namespace pf
