/*
 * Implements the base screen controller: lazy view loading, appearance state that spreads to
 * visible children, rotation callbacks, and titles passed on to the navigation and tab bar items.
 * It also handles parent-child containment, scroll insets under bars and modal presentation. For
 * present and dismiss, the host stores the finishing step in pendingTransition_, and runTransition
 * runs it at once or after modalTransitionDuration. Each later present or dismiss first calls
 * finishTransition on the hosts, so an unfinished transition completes before the next one starts.
 */
#include "platform/ui/controllers/ViewController.h"
#include "platform/foundation/Delivery.h"

#include "platform/foundation/Clock.h"
#include "platform/foundation/Log.h"
#include "platform/ui/Application.h"
#include "platform/ui/controllers/NavigationController.h"
#include "platform/ui/Nib.h"
#include "platform/ui/Screen.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/WebView.h"
#include "platform/ui/controllers/TabBarController.h"
#include "platform/ui/Window.h"

#include <algorithm>

namespace pf {

namespace {
// One hook for the whole process, shared by every controller; empty until setTitleHook installs
// one.
ViewController::TitleHook& titleHook() {
    static ViewController::TitleHook h;
    return h;
}
}  // namespace

ViewController::ViewController() = default;

ViewController::ViewController(const QString& nibName) : nibName_(nibName) {}

ViewController::~ViewController() {
    // Cancels any scheduled transition finish still aimed at this controller; the view is unlinked
    // only if it still points here.
    if (transitionTimer_) Clock::cancel(transitionTimer_);
    if (view_ && view_->viewController() == this) view_->setViewController(nullptr);
}

// ---- view -----------------------------------------------------------------------------------

View* ViewController::view() {
    // loading_ guards against re-entry, so a call to view() while loadView runs returns the
    // still-null view instead of recursing. viewDidLoad runs after the flag is cleared, so it can
    // call view() normally.
    if (!view_ && !loading_) {
        loading_ = true;
        loadView();
        if (!view_) setView(std::make_shared<View>(Screen::main().bounds()));
        loading_ = false;
        viewDidLoad();
    }
    return view_.get();
}

std::shared_ptr<View> ViewController::viewShared() {
    view();
    return view_;
}

void ViewController::setView(std::shared_ptr<View> view) {
    // A view already taken over by another controller keeps its new owner; only a back pointer to
    // this controller is cleared.
    if (view_ && view_->viewController() == this) view_->setViewController(nullptr);
    view_ = std::move(view);
    if (view_) view_->setViewController(this);
}

void ViewController::loadView() {
    if (!nibName_.isEmpty()) {
        if (auto nib = Nib::named(nibName_)) {
            // This controller is passed to the nib; if instantiating it did not set a view, its
            // first top-level view is used.
            auto tops = nib->instantiate(this);
            if (!view_ && !tops.empty()) setView(tops.front());
        } else {
            log(QStringLiteral("Could not load the layout \"%1\"").arg(nibName_));
        }
    }
    // A missing layout or one with no views still ends with a clear full-screen view.
    if (!view_) {
        auto v = std::make_shared<View>(Screen::main().bounds());
        v->setBackgroundColor(Color::clear());
        setView(v);
    }
}

// ---- appearance -----------------------------------------------------------------------------

std::vector<ViewController*> ViewController::childrenForAppearance() const {
    std::vector<ViewController*> out;
    for (auto& c : children_) {
        // Only children whose views are loaded and inside this view's tree follow this
        // controller's appearance.
        if (c->isViewLoaded() && view_ && c->view_->isDescendantOfView(view_.get())) out.push_back(c.get());
    }
    return out;
}

void ViewController::beginAppearanceTransition(bool appearing, bool animated) {
    if (appearing) {
        // Repeated calls in the same direction are ignored, so a controller reached twice is told
        // once; appearing also loads the view before viewWillAppear.
        if (appearance_ == AppearanceState::Appearing || appearance_ == AppearanceState::Appeared) return;
        appearance_ = AppearanceState::Appearing;
        appearanceAnimated_ = animated;
        view();
        viewWillAppear(animated);
    } else {
        if (appearance_ == AppearanceState::Disappearing || appearance_ == AppearanceState::Disappeared) return;
        appearance_ = AppearanceState::Disappearing;
        appearanceAnimated_ = animated;
        viewWillDisappear(animated);
    }
    // Children start after this controller, and endAppearanceTransition visits them the same way.
    for (ViewController* c : childrenForAppearance()) c->beginAppearanceTransition(appearing, animated);
}

void ViewController::endAppearanceTransition() {
    if (appearance_ == AppearanceState::Appearing) {
        appearance_ = AppearanceState::Appeared;
        viewDidAppear(appearanceAnimated_);
    } else if (appearance_ == AppearanceState::Disappearing) {
        appearance_ = AppearanceState::Disappeared;
        viewDidDisappear(appearanceAnimated_);
    } else {
        // Ending with no transition in progress does nothing and does not reach the children.
        return;
    }
    for (ViewController* c : childrenForAppearance()) c->endAppearanceTransition();
}

// ---- rotation -------------------------------------------------------------------------------

InterfaceOrientation ViewController::interfaceOrientation() const { return Application::shared().statusBarOrientation(); }

void ViewController::dispatchRotation(RotationStep step, InterfaceOrientation orientation, double duration) {
    // A rotation callback may destroy this controller, so it is checked through a Weak reference
    // before its members are used.
    Weak<ViewController> self(this);
    switch (step) {
        case RotationStep::Will: willRotateToInterfaceOrientation(orientation, duration); break;
        case RotationStep::WillAnimate: willAnimateRotationToInterfaceOrientation(orientation, duration); break;
        case RotationStep::Did: didRotateFromInterfaceOrientation(orientation); break;
    }
    if (!self) return;
    // Targets are collected weakly before dispatch, so a callback that removes a child or
    // dismisses a modal cannot break the loop; the presented controller gets the step after the
    // children.
    std::vector<Weak<ViewController>> next;
    for (ViewController* c : childrenForAppearance()) next.emplace_back(c);
    if (presented_) next.emplace_back(presented_.get());
    for (auto& c : next)
        if (ViewController* v = c.get()) v->dispatchRotation(step, orientation, duration);
}

// ---- title and items ------------------------------------------------------------------------

void ViewController::setTitle(const QString& title) {
    // inHook makes a setTitle call from inside the hook fall through to platformSetTitle, so a
    // hook can wrap the normal behaviour without recursing.
    static bool inHook = false;
    if (titleHook() && !inHook) {
        inHook = true;
        titleHook()(*this, title);
        inHook = false;
        return;
    }
    platformSetTitle(title);
}

void ViewController::platformSetTitle(const QString& title) {
    title_ = title;
    navigationItem()->setTitle(title);
    // The navigation item is created if needed, but the tab bar item is updated only if it exists
    // already; a later tabBarItem() call seeds it from title_.
    if (tabBarItem_) tabBarItem_->setTitle(title);
}

void ViewController::setTitleHook(TitleHook hook) { titleHook() = std::move(hook); }

NavigationItem* ViewController::navigationItem() {
    if (!navigationItem_) navigationItem_ = std::make_shared<NavigationItem>(title_);
    return navigationItem_.get();
}

TabBarItem* ViewController::tabBarItem() {
    if (!tabBarItem_) tabBarItem_ = std::make_shared<TabBarItem>(title_, nullptr);
    return tabBarItem_.get();
}

// ---- containment ----------------------------------------------------------------------------

void ViewController::addChildViewController(std::shared_ptr<ViewController> child) {
    // Null, self and current children are ignored; a child of another controller is removed from
    // it first and told before it is linked here.
    if (!child || child.get() == this) return;
    if (child->parent_.get() == this) return;
    child->removeFromParentViewController();
    child->willMoveToParentViewController(this);
    child->setParent(this);
    children_.push_back(std::move(child));
}

void ViewController::removeFromParentViewController() {
    ViewController* p = parent_.get();
    if (!p) return;
    // Keeps this controller alive through the erase, which may drop the parent's last reference to
    // it.
    auto keep = shared();
    auto& list = p->children_;
    list.erase(std::remove_if(list.begin(), list.end(), [&](const auto& c) { return c.get() == this; }), list.end());
    parent_.reset();
    didMoveToParentViewController(nullptr);
}

NavigationController* ViewController::navigationController() const {
    // Walks parent links only, so a modally presented screen does not find its presenter's
    // container.
    for (ViewController* p = parent_.get(); p; p = p->parent_.get()) {
        if (auto* nav = dynamic_cast<NavigationController*>(p)) return nav;
    }
    return nullptr;
}

TabBarController* ViewController::tabBarController() const {
    for (ViewController* p = parent_.get(); p; p = p->parent_.get()) {
        if (auto* tab = dynamic_cast<TabBarController*>(p)) return tab;
    }
    return nullptr;
}

Responder* ViewController::nextResponder() const {
    if (view_ && view_->superview()) return view_->superview();
    return parent_.get();
}

// The bars' heights become the content insets of the scroll view that is the screen's view or its
// first subview, or of the page of a web view that is the screen's view, or its first subview
// starting at the top of the screen (under the bar), so the content starts below the bars.
void ViewController::adjustScrollViewInsets(double top, double bottom) {
    if (!adjustsInsets_ || !view_) return;
    ScrollView* scroll = dynamic_cast<ScrollView*>(view_.get());
    View* first = view_->subviews().empty() ? nullptr : view_->subviews().front().get();
    if (!scroll && first) scroll = dynamic_cast<ScrollView*>(first);
    if (!scroll) {
        if (auto* web = dynamic_cast<WebView*>(view_.get())) scroll = web->scrollView();
    }
    if (!scroll && first && first->frame().y <= 0) {
        if (auto* web = dynamic_cast<WebView*>(first)) scroll = web->scrollView();
    }
    if (!scroll) return;
    EdgeInsets in = scroll->contentInset();
    // Records whether the content sat at its top before the change, so it can be kept at the new
    // top afterwards.
    const bool atTop = scroll->contentOffset().y == -in.top;
    // Only the difference from the last applied value is added, so calls don't stack: from an
    // inset of 0, top 64 gives 64, and a later call with top 44 gives 64+44-64=44.
    in.top += top - appliedTopInset_;
    in.bottom += bottom - appliedBottomInset_;
    appliedTopInset_ = top;
    appliedBottomInset_ = bottom;
    scroll->setContentInset(in);
    scroll->setScrollIndicatorInsets(in);
    if (atTop) scroll->setContentOffset({scroll->contentOffset().x, -in.top});
}

// ---- modal presentation ---------------------------------------------------------------------

ViewController* ViewController::presentedViewController() const {
    for (const ViewController* c = this; c; c = c->parent_.get()) {
        if (c->presented_) return c->presented_.get();
    }
    return nullptr;
}

ViewController* ViewController::presentingViewController() const {
    for (const ViewController* c = this; c; c = c->parent_.get()) {
        if (ViewController* p = c->presenting_.get()) return p;
    }
    return nullptr;
}

void ViewController::finishTransition() {
    if (transitionTimer_) Clock::cancel(transitionTimer_);
    transitionTimer_ = 0;
    // The closure is moved out and the slot is cleared before it runs, so a completion that starts
    // a new transition can store its own pending step.
    auto pending = std::move(pendingTransition_);
    pendingTransition_ = nullptr;
    if (pending) pending();
}

void ViewController::presentViewController(std::shared_ptr<ViewController> controller, bool animated,
                                           std::function<void()> completion) {
    if (!controller || controller->presenting_.get()) return;
    // The host is the root of the parent chain, then the topmost controller already presented
    // above it, with each pending transition on the way finished.
    ViewController* host = this;
    while (host->parent_.get()) host = host->parent_.get();
    while (host->presented_) {
        host->finishTransition();
        host = host->presented_.get();
    }
    host->finishTransition();
    Window* window = host->isViewLoaded() ? host->view_->window() : nullptr;
    // With no loaded view in a window, the key window is used; with no window at all, the view is
    // sized to the screen and added nowhere.
    if (!window) window = Window::keyWindow();
    host->presented_ = controller;
    controller->presenting_ = Weak<ViewController>(host);
    View* v = controller->view();
    v->setFrame(window ? window->bounds() : Screen::main().bounds());
    v->setAutoresizingMask(AutoresizingFlexibleWidth | AutoresizingFlexibleHeight);
    // Appearance callbacks run only while the window is shown; the pending step ends them
    // presented side first.
    const bool visible = window && !window->isHidden();
    if (visible) {
        host->beginAppearanceTransition(false, animated);
        controller->beginAppearanceTransition(true, animated);
    }
    if (window) {
        window->addSubview(controller->viewShared());
        window->layoutIfNeeded();
    }
    Weak<ViewController> weakHost(host), weakPresented(controller.get());
    // The Weak captures let the finish step skip either controller if it has been destroyed by
    // then.
    host->pendingTransition_ = [weakHost, weakPresented, visible, completion = std::move(completion)] {
        if (visible) {
            if (ViewController* p = weakPresented.get()) p->endAppearanceTransition();
            if (ViewController* h = weakHost.get()) h->endAppearanceTransition();
        }
        if (completion) completion();
    };
    host->runTransition(animated);
}

// Finishes the pending modal transition after its duration on the clock, or at once.
void ViewController::runTransition(bool animated) {
    if (!animated || !View::areAnimationsEnabled()) {
        finishTransition();
        return;
    }
    transitionTimer_ = Clock::schedule(modalTransitionDuration, deliveryTo(this, [](ViewController& self) {
        // Cleared first, so finishTransition does not cancel a timer that has already fired.
        self.transitionTimer_ = 0;
        self.finishTransition();
    }));
}

void ViewController::dismissViewController(bool animated, std::function<void()> completion) {
    ViewController* host = nullptr;
    // The host is the nearest controller in the parent chain that presents something, so
    // dismissing a presenter dismisses its modal; otherwise it is the controller's presenter. If A
    // presents B, B's dismiss finds nothing presented by B and uses A, which removes B.
    for (ViewController* c = this; c; c = c->parent_.get()) {
        if (c->presented_) {
            host = c;
            break;
        }
    }
    if (!host) {
        ViewController* presenter = presentingViewController();
        if (!presenter) return;
        host = presenter;
    }
    host->finishTransition();
    std::shared_ptr<ViewController> target = host->presented_;
    if (!target) return;
    // Screens presented over the one dismissed go with it.
    while (target->presented_) target->dismissViewController(false);
    target->finishTransition();
    Window* window = target->isViewLoaded() ? target->view_->window() : nullptr;
    const bool visible = window && !window->isHidden();
    if (visible) {
        // Editing in the departing view is ended before it starts to disappear.
        if (target->isViewLoaded()) target->view_->endEditing(true);
        target->beginAppearanceTransition(false, animated);
        host->beginAppearanceTransition(true, animated);
    }
    Weak<ViewController> weakHost(host);
    // target is captured strongly, so it outlives the host's reference until its view is removed;
    // presented_ is reset only if the host still shows this same target.
    host->pendingTransition_ = [weakHost, target, visible, completion = std::move(completion)] {
        if (target->isViewLoaded()) target->view_->removeFromSuperview();
        ViewController* h = weakHost.get();
        if (h && h->presented_ == target) h->presented_.reset();
        target->presenting_.reset();
        if (visible) {
            target->endAppearanceTransition();
            if (h) h->endAppearanceTransition();
        }
        if (completion) completion();
    };
    host->runTransition(animated);
}

}  // namespace pf
