/*
 * Keeps a stack of child view controllers and drives the view, bar and appearance calls when the
 * stack changes. Every push, pop or reset first finishes any running transition, edits stack_,
 * then calls show. show adds and lays out the new top view, refreshes the bar from every stacked
 * item, and stores the remaining work in pending_. That work runs at once, or after
 * transitionDuration on the clock when animated and visible. transitioning_ is true in between and
 * blocks the edge swipe. Until the view is loaded, show only detaches removed children and syncs
 * the bar.
 */
#include "platform/ui/controllers/NavigationController.h"

#include "platform/foundation/Clock.h"
#include "platform/ui/Screen.h"
#include "platform/ui/controllers/TabBarController.h"

#include <algorithm>

namespace pf {

NavigationController::NavigationController() = default;

// The root is taken from any earlier parent and parented here without will/didMove calls; its view
// is added only when loadView runs.
NavigationController::NavigationController(std::shared_ptr<ViewController> root) {
    if (root) {
        root->removeFromParentViewController();
        root->setParent(this);
        stack_.push_back(std::move(root));
    }
}

NavigationController::~NavigationController() {
    // Cancels a scheduled finish; whatever is left in pending_ is then dropped with the
    // controller, not run.
    if (timer_) Clock::cancel(timer_);
}

void NavigationController::loadView() {
    auto root = std::make_shared<View>(Screen::main().bounds());
    root->setBackgroundColor(Color::white());
    container_ = std::make_shared<View>(root->bounds());
    container_->setAutoresizingMask(AutoresizingFlexibleWidth | AutoresizingFlexibleHeight);
    root->addSubview(container_);
    // A factory that answers null falls back to the platform bar.
    if (barFactory_) bar_ = barFactory_();
    if (!bar_) bar_ = std::make_shared<NavigationBar>();
    bar_->setFrame({0, 20, root->bounds().width, NavigationBar::height});
    bar_->setAutoresizingMask(AutoresizingFlexibleWidth);
    bar_->setDelegate(this);
    root->addSubview(bar_);
    bar_->setHidden(barHidden_);
    edgePan_ = std::make_shared<ScreenEdgePanGestureRecognizer>();
    edgePan_->setDelegate(this);
    Weak<NavigationController> weak(this);
    edgePan_->addAction([weak](GestureRecognizer& r) {
        NavigationController* nav = weak.get();
        // Pops only when the swipe ends more than a third of the view's width in. On a 320-wide
        // view, for example, the finger must travel past about 106.7 points.
        if (!nav || r.state() != GestureState::Ended) return;
        auto& pan = static_cast<PanGestureRecognizer&>(r);
        if (pan.translationInView(nullptr).x > nav->view()->bounds().width / 3) nav->popViewController(true);
    });
    root->addGestureRecognizer(edgePan_);
    setView(root);
    // A stack set before loading is installed here, because show skipped all view work while the
    // view was unloaded.
    if (ViewController* top = topViewController()) {
        container_->addSubview(top->viewShared());
        layoutChild(top);
    }
    syncBar();
}

NavigationBar* NavigationController::navigationBar() {
    // Calling view() forces loadView, so the bar exists afterwards.
    view();
    return bar_.get();
}

void NavigationController::setNavigationBarHidden(bool hidden, bool) {
    barHidden_ = hidden;
    if (bar_) bar_->setHidden(hidden);
    if (ViewController* top = topViewController()) layoutChild(top);
}

ViewController* NavigationController::visibleViewController() const {
    ViewController* top = topViewController();
    if (!top) return nullptr;
    if (ViewController* p = top->presentedViewController()) return p;
    return top;
}

std::vector<ViewController*> NavigationController::childrenForAppearance() const {
    if (ViewController* top = topViewController()) return {top};
    return {};
}

unsigned NavigationController::supportedInterfaceOrientations() const {
    if (ViewController* top = topViewController()) return top->supportedInterfaceOrientations();
    return ViewController::supportedInterfaceOrientations();
}

void NavigationController::layoutChild(ViewController* c) {
    if (!c || !container_) return;
    View* v = c->view();
    const Rect b = container_->bounds();
    // A child extends under the bar only if it extends its top edge and the bar is translucent or
    // hidden. Otherwise its frame starts 64 points down (20 for the status bar plus 44 for the
    // bar). With the bar hidden, the child fills the container.
    const bool opaqueBar = !barHidden_ && bar_ && !bar_->isTranslucent();
    const bool extend = (c->edgesForExtendedLayout() & RectEdgeTop) != 0 && !opaqueBar;
    const double top = barHidden_ ? 0 : 20 + NavigationBar::height;
    if (extend || barHidden_) {
        v->setFrame(b);
    } else {
        v->setFrame({b.x, b.y + top, b.width, b.height - top});
    }
    double bottom = 0;
    if (TabBarController* tab = tabBarController()) {
        if (!tab->tabBar()->isHidden() && !c->hidesBottomBarWhenPushed()) bottom = TabBar::height;
    }
    // The top inset is 64 only when extended under a visible bar, else 0. The bottom inset is the
    // tab bar's height when a visible tab bar is present and the child does not hide it.
    c->adjustScrollViewInsets(extend && !barHidden_ ? top : 0, bottom);
}

void NavigationController::viewWillLayoutSubviews() {
    if (ViewController* top = topViewController()) layoutChild(top);
}

void NavigationController::syncBar() {
    if (!bar_) return;
    std::vector<std::shared_ptr<NavigationItem>> items;
    for (auto& c : stack_) {
        // The getter is called first so the item exists before the field is read directly.
        c->navigationItem();
        items.push_back(c->navigationItem_);
    }
    bar_->setItems(items);
}

void NavigationController::completeTransition() {
    // pending_ is moved out and cleared before it runs, so the stored finish runs at most once. A
    // second call, or one made from inside it, finds nothing to run.
    if (timer_) Clock::cancel(timer_);
    timer_ = 0;
    auto pending = std::move(pending_);
    pending_ = nullptr;
    transitioning_ = false;
    if (pending) pending();
}

void NavigationController::show(ViewController* from, ViewController* to, bool animated,
                                std::vector<std::shared_ptr<ViewController>> removed) {
    const bool visible = appearanceState() == AppearanceState::Appeared ||
                         appearanceState() == AppearanceState::Appearing;
    // While this controller is itself appearing, no begin/end appearance calls are made for the
    // children here or in the finish.
    const bool inFlightAppear = appearanceState() == AppearanceState::Appearing;
    if (!isViewLoaded()) {
        // Before the view exists, only parentage and the bar's items change; no delegate,
        // appearance or didMove calls are made.
        for (auto& r : removed) r->setParent(nullptr);
        syncBar();
        return;
    }
    if (to) {
        if (NavigationControllerDelegate* d = delegate_.get()) d->navigationControllerWillShow(*this, *to, animated);
    }
    if (to) to->view();
    if (visible && !inFlightAppear) {
        if (from && from != to) from->beginAppearanceTransition(false, animated);
        if (to && to != from) to->beginAppearanceTransition(true, animated);
    }
    if (to) {
        // The view is added, or brought to the front if already present, so the new top covers the
        // old one until the finish removes it.
        if (to->view()->superview() != container_.get()) container_->addSubview(to->viewShared());
        else container_->bringSubviewToFront(to->view());
        layoutChild(to);
    }
    syncBar();
    if (from && from != to) from->view()->endEditing(true);
    Weak<ViewController> weakFrom(from), weakTo(to);
    Weak<NavigationController> weakSelf(this);
    // from, to and self are captured weakly, so one freed before the finish is skipped. removed
    // holds strong references, which keep popped controllers alive until the finish.
    pending_ = [weakSelf, weakFrom, weakTo, visible, inFlightAppear, animated, removed] {
        NavigationController* self = weakSelf.get();
        ViewController* f = weakFrom.get();
        ViewController* t = weakTo.get();
        // Checking isViewLoaded avoids loading a view just to remove it.
        if (f && f != t && f->isViewLoaded()) f->view()->removeFromSuperview();
        if (visible && !inFlightAppear) {
            if (f && f != t) f->endAppearanceTransition();
            if (t && t != f) t->endAppearanceTransition();
        }
        for (auto& r : removed) {
            // A child already given another parent keeps it; didMove is still sent.
            if (r->parentViewController() == self) r->setParent(nullptr);
            r->didMoveToParentViewController(nullptr);
        }
        if (self && t) {
            if (NavigationControllerDelegate* d = self->delegate()) d->navigationControllerDidShow(*self, *t, animated);
        }
    };
    transitioning_ = true;
    // The finish is delayed only when the change is animated, visible and animations are on;
    // otherwise it runs before show returns.
    if (animated && visible && View::areAnimationsEnabled()) {
        timer_ = Clock::schedule(transitionDuration, [weakSelf] {
            if (NavigationController* self = weakSelf.get()) {
                // timer_ is cleared first so completeTransition does not cancel the timer that is
                // firing.
                self->timer_ = 0;
                self->completeTransition();
            }
        });
    } else {
        completeTransition();
    }
}

void NavigationController::pushViewController(std::shared_ptr<ViewController> controller, bool animated) {
    if (!controller) return;
    if (std::find(stack_.begin(), stack_.end(), controller) != stack_.end()) return;
    // The previous transition's view removal and delegate calls happen before this push starts.
    completeTransition();
    ViewController* from = topViewController();
    controller->removeFromParentViewController();
    controller->willMoveToParentViewController(this);
    controller->setParent(this);
    stack_.push_back(controller);
    show(from, controller.get(), animated, {});
    // When the push is not animated, didMove follows the completed transition.
    controller->didMoveToParentViewController(this);
}

std::shared_ptr<ViewController> NavigationController::popViewController(bool animated) {
    // The root is never popped.
    if (stack_.size() < 2) return nullptr;
    completeTransition();
    auto popped = stack_.back();
    popped->willMoveToParentViewController(nullptr);
    stack_.pop_back();
    // The popped controller is passed in removed, so it stays alive and is detached in the finish;
    // the caller also gets it back.
    show(popped.get(), topViewController(), animated, {popped});
    return popped;
}

std::vector<std::shared_ptr<ViewController>> NavigationController::popToViewController(ViewController* controller,
                                                                                       bool animated) {
    auto it = std::find_if(stack_.begin(), stack_.end(), [&](const auto& c) { return c.get() == controller; });
    // Nothing is popped when the controller is not on the stack or is already the top.
    if (it == stack_.end() || it + 1 == stack_.end()) return {};
    completeTransition();
    std::vector<std::shared_ptr<ViewController>> removed(it + 1, stack_.end());
    auto from = stack_.back();
    stack_.erase(it + 1, stack_.end());
    // The transition goes straight from the old top to the target; the controllers in between get
    // only the will/didMove calls.
    for (auto& r : removed) r->willMoveToParentViewController(nullptr);
    show(from.get(), topViewController(), animated, removed);
    return removed;
}

std::vector<std::shared_ptr<ViewController>> NavigationController::popToRootViewController(bool animated) {
    if (stack_.empty()) return {};
    return popToViewController(stack_.front().get(), animated);
}

void NavigationController::setViewControllers(std::vector<std::shared_ptr<ViewController>> controllers, bool animated) {
    completeTransition();
    ViewController* from = topViewController();
    std::vector<std::shared_ptr<ViewController>> removed;
    for (auto& c : stack_) {
        if (std::find(controllers.begin(), controllers.end(), c) == controllers.end()) removed.push_back(c);
    }
    auto keepFrom = from ? from->shared() : nullptr;
    for (auto& c : controllers) {
        // Controllers already parented here keep their parentage; the rest are detached from their
        // old parent first. Controllers left out of the new list are detached in the finish.
        if (c->parentViewController() != this) {
            c->removeFromParentViewController();
            c->setParent(this);
        }
    }
    stack_ = std::move(controllers);
    show(from, topViewController(), animated, removed);
}

// The bar's back button always pops with animation.
void NavigationController::navigationBarBackButtonTapped(NavigationBar&) { popViewController(true); }

bool NavigationController::gestureRecognizerShouldBegin(GestureRecognizer& recognizer) {
    if (&recognizer != edgePan_.get()) return true;
    // There is no swipe with a single screen or while a transition is running.
    if (stack_.size() < 2 || transitioning_) return false;
    // With its own delegate (the default), the swipe works only where the bar shows the back button.
    return topViewController()->navigationItem()->leftBarButtonItems().empty();
}

}  // namespace pf
