#pragma once
// ViewController: a screen. It makes its view on first use (from the layout named by its nib
// name, or a plain view), runs the lifecycle callbacks (load, will/did appear, will/did
// disappear, layout), carries the navigation item and tab item that the bars show, holds child
// controllers, and presents other screens modally over the window.

#include "platform/ui/Device.h"
#include "platform/ui/controllers/NavigationItem.h"
#include "platform/ui/Responder.h"
#include "platform/ui/controllers/TabBarItem.h"
#include "platform/ui/View.h"

#include <functional>
#include <memory>
#include <vector>

namespace pf {

class NavigationController;
class TabBarController;
class Storyboard;

enum class ModalTransitionStyle { CoverVertical, FlipHorizontal, CrossDissolve, PartialCurl };
enum class ModalPresentationStyle { FullScreen, PageSheet, FormSheet, CurrentContext, Custom };
enum class AppearanceState { Disappeared, Appearing, Appeared, Disappearing };
enum RectEdge : unsigned { RectEdgeNone = 0, RectEdgeTop = 1, RectEdgeLeft = 2, RectEdgeBottom = 4, RectEdgeRight = 8,
                           RectEdgeAll = 15 };

class ViewController : public Responder {
public:
    ViewController();
    explicit ViewController(const QString& nibName);
    ~ViewController() override;

    // The view, made (loadView, then viewDidLoad) on first use.
    View* view();
    std::shared_ptr<View> viewShared();
    void setView(std::shared_ptr<View> view);
    bool isViewLoaded() const { return view_ != nullptr; }
    void loadViewIfNeeded() { view(); }
    QString nibName() const { return nibName_; }
    Storyboard* storyboard() const { return storyboard_.get(); }
    void setStoryboard(std::shared_ptr<Storyboard> storyboard) { storyboard_ = std::move(storyboard); }

    // Lifecycle.
    virtual void loadView();
    virtual void viewDidLoad() {}
    virtual void viewWillAppear(bool animated) {}
    virtual void viewDidAppear(bool animated) {}
    virtual void viewWillDisappear(bool animated) {}
    virtual void viewDidDisappear(bool animated) {}
    virtual void viewWillLayoutSubviews() {}
    virtual void viewDidLayoutSubviews() {}
    virtual void didReceiveMemoryWarning() {}
    AppearanceState appearanceState() const { return appearance_; }
    bool isVisible() const { return appearance_ == AppearanceState::Appeared; }
    // Drives the appearance callbacks (containers call these for their children).
    void beginAppearanceTransition(bool appearing, bool animated);
    void endAppearanceTransition();

    // Title: the setter goes through the title hook when one is set.
    QString title() const { return title_; }
    virtual void setTitle(const QString& title);
    // The platform's own title setter: the title, the navigation item's title and the tab title.
    void platformSetTitle(const QString& title);
    using TitleHook = std::function<void(ViewController& controller, const QString& title)>;
    static void setTitleHook(TitleHook hook);

    NavigationItem* navigationItem();
    TabBarItem* tabBarItem();
    void setTabBarItem(std::shared_ptr<TabBarItem> item) { tabBarItem_ = std::move(item); }

    // Containment.
    ViewController* parentViewController() const { return parent_.get(); }
    const std::vector<std::shared_ptr<ViewController>>& childViewControllers() const { return children_; }
    void addChildViewController(std::shared_ptr<ViewController> child);
    void removeFromParentViewController();
    virtual void willMoveToParentViewController(ViewController* parent) {}
    virtual void didMoveToParentViewController(ViewController* parent) {}
    NavigationController* navigationController() const;
    TabBarController* tabBarController() const;
    std::shared_ptr<ViewController> shared() { return sharedAs<ViewController>(); }

    // Modal presentation over the window.
    void presentViewController(std::shared_ptr<ViewController> controller, bool animated,
                               std::function<void()> completion = {});
    // Dismisses the screen this one presented, or this one (or its container) when it was presented.
    void dismissViewController(bool animated, std::function<void()> completion = {});
    ViewController* presentedViewController() const;
    ViewController* presentingViewController() const;
    ModalTransitionStyle modalTransitionStyle() const { return transitionStyle_; }
    void setModalTransitionStyle(ModalTransitionStyle style) { transitionStyle_ = style; }
    ModalPresentationStyle modalPresentationStyle() const { return presentationStyle_; }
    void setModalPresentationStyle(ModalPresentationStyle style) { presentationStyle_ = style; }
    static constexpr double modalTransitionDuration = 0.4;

    bool automaticallyAdjustsScrollViewInsets() const { return adjustsInsets_; }
    void setAutomaticallyAdjustsScrollViewInsets(bool on) { adjustsInsets_ = on; }
    bool hidesBottomBarWhenPushed() const { return hidesBottomBar_; }
    void setHidesBottomBarWhenPushed(bool on) { hidesBottomBar_ = on; }
    unsigned edgesForExtendedLayout() const { return edges_; }
    void setEdgesForExtendedLayout(unsigned edges) { edges_ = edges; }

    virtual unsigned supportedInterfaceOrientations() const { return OrientationMaskPortrait; }
    // Rotation of the interface (Application::rotate): before it, inside its animation once the
    // view has its new size, and after it (with the orientation it came from).
    virtual void willRotateToInterfaceOrientation(InterfaceOrientation orientation, double duration) {}
    virtual void willAnimateRotationToInterfaceOrientation(InterfaceOrientation orientation, double duration) {}
    virtual void didRotateFromInterfaceOrientation(InterfaceOrientation fromOrientation) {}
    InterfaceOrientation interfaceOrientation() const;
    // Tells this controller, its visible children and the screen it presents.
    enum class RotationStep { Will, WillAnimate, Did };
    void dispatchRotation(RotationStep step, InterfaceOrientation orientation, double duration);
    virtual bool shouldAutorotate() const { return true; }
    virtual bool prefersStatusBarHidden() const { return false; }

    Responder* nextResponder() const override;

protected:
    // The children that appear and disappear with this controller.
    virtual std::vector<ViewController*> childrenForAppearance() const;
    // Insets for a scroll view that fills the screen under the bars (containers refine).
    void adjustScrollViewInsets(double top, double bottom);

private:
    friend class NavigationController;
    friend class TabBarController;
    void setParent(ViewController* parent) { parent_ = Weak<ViewController>(parent); }
    void finishTransition();
    void runTransition(bool animated);

    QString nibName_;
    std::shared_ptr<View> view_;
    bool loading_ = false;
    std::shared_ptr<Storyboard> storyboard_;
    QString title_;
    std::shared_ptr<NavigationItem> navigationItem_;
    std::shared_ptr<TabBarItem> tabBarItem_;
    Weak<ViewController> parent_;
    std::vector<std::shared_ptr<ViewController>> children_;
    std::shared_ptr<ViewController> presented_;
    Weak<ViewController> presenting_;
    std::function<void()> pendingTransition_;
    uint64_t transitionTimer_ = 0;
    AppearanceState appearance_ = AppearanceState::Disappeared;
    bool appearanceAnimated_ = false;
    ModalTransitionStyle transitionStyle_ = ModalTransitionStyle::CoverVertical;
    ModalPresentationStyle presentationStyle_ = ModalPresentationStyle::FullScreen;
    bool adjustsInsets_ = true;
    bool hidesBottomBar_ = false;
    unsigned edges_ = RectEdgeAll;
    double appliedTopInset_ = 0;
    double appliedBottomInset_ = 0;
};

}  // namespace pf
