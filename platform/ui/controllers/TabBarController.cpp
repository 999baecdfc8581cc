/*
 * Shows one child controller at a time in a content view above a tab bar, keeping the bar's items
 * in step with the children's tab bar items. Changing the list or the selection ends in
 * showSelected, which swaps the content view's subview. When this controller has appeared, it
 * wraps the swap in appearance transitions. Taps reach tabBarDidSelectItem because this controller
 * is the bar's delegate, and it consults its own delegate before selecting.
 */
#include "platform/ui/controllers/TabBarController.h"

#include "platform/ui/Screen.h"

#include <algorithm>

namespace pf {

TabBarController::TabBarController() = default;

TabBarController::~TabBarController() = default;

void TabBarController::loadView() {
    auto root = std::make_shared<View>(Screen::main().bounds());
    root->setBackgroundColor(Color::white());
    content_ = std::make_shared<View>(root->bounds());
    content_->setAutoresizingMask(AutoresizingFlexibleWidth | AutoresizingFlexibleHeight);
    root->addSubview(content_);
    // The flexible top margin keeps the bar at the bottom as the root view resizes, while the
    // content view fills the whole bounds beneath it.
    tabBar_ = std::make_shared<TabBar>(Rect{0, root->bounds().height - TabBar::height, root->bounds().width,
                                            TabBar::height});
    tabBar_->setAutoresizingMask(AutoresizingFlexibleWidth | AutoresizingFlexibleTopMargin);
    tabBar_->setDelegate(this);
    root->addSubview(tabBar_);
    setView(root);
    syncItems();
    showSelected(nullptr);
}

TabBar* TabBarController::tabBar() {
    // Forces the view to load, since the bar and the content view exist only after loadView.
    view();
    return tabBar_.get();
}

View* TabBarController::contentView() {
    view();
    return content_.get();
}

ViewController* TabBarController::selectedViewController() const {
    if (selected_ < 0 || selected_ >= static_cast<int>(controllers_.size())) return nullptr;
    return controllers_[selected_].get();
}

std::vector<ViewController*> TabBarController::childrenForAppearance() const {
    if (ViewController* c = selectedViewController()) return {c};
    return {};
}

unsigned TabBarController::supportedInterfaceOrientations() const {
    if (ViewController* c = selectedViewController()) return c->supportedInterfaceOrientations();
    return ViewController::supportedInterfaceOrientations();
}

void TabBarController::setViewControllers(std::vector<std::shared_ptr<ViewController>> controllers, bool) {
    ViewController* previous = selectedViewController();
    // Holds the previous selection alive while it may be dropped from the list, so the raw pointer
    // later handed to showSelected stays valid.
    auto keep = previous ? previous->shared() : nullptr;
    for (auto& c : controllers_) {
        if (std::find(controllers.begin(), controllers.end(), c) == controllers.end()) c->setParent(nullptr);
    }
    controllers_ = std::move(controllers);
    for (auto& c : controllers_) {
        // Only controllers not already parented here are detached from their old parent and
        // adopted.
        if (c->parentViewController() != this) {
            c->removeFromParentViewController();
            c->setParent(this);
        }
    }
    // Out of range falls back to 0; with an empty list, selectedViewController still returns null.
    if (selected_ >= static_cast<int>(controllers_.size())) selected_ = 0;
    if (isViewLoaded()) {
        syncItems();
        showSelected(previous);
    }
}

void TabBarController::syncItems() {
    if (!tabBar_) return;
    std::vector<std::shared_ptr<TabBarItem>> items;
    for (auto& c : controllers_) {
        // Called to create the item lazily; the shared member is then read directly, because the
        // bar takes shared ownership.
        c->tabBarItem();
        items.push_back(c->tabBarItem_);
    }
    tabBar_->setItems(items);
    if (ViewController* c = selectedViewController()) tabBar_->setSelectedItem(c->tabBarItem());
}

void TabBarController::showSelected(ViewController* previous) {
    ViewController* next = selectedViewController();
    if (!content_) return;
    const bool visible = appearanceState() == AppearanceState::Appeared;
    // Same controller: only make sure its view is in the content view, with no appearance calls.
    if (previous == next) {
        if (next && next->view()->superview() != content_.get()) {
            next->view()->setFrame(content_->bounds());
            content_->addSubview(next->viewShared());
        }
        return;
    }
    if (next) next->view();
    // Both transitions begin before the views swap and both end after it, the disappearing side
    // first, and only when this controller has appeared.
    if (visible && previous) previous->beginAppearanceTransition(false, false);
    if (visible && next) next->beginAppearanceTransition(true, false);
    if (previous && previous->isViewLoaded()) previous->view()->removeFromSuperview();
    if (next) {
        View* v = next->view();
        v->setFrame(content_->bounds());
        v->setAutoresizingMask(AutoresizingFlexibleWidth | AutoresizingFlexibleHeight);
        content_->addSubview(next->viewShared());
        if (tabBar_) tabBar_->setSelectedItem(next->tabBarItem());
    }
    if (visible && previous) previous->endAppearanceTransition();
    if (visible && next) next->endAppearanceTransition();
}

void TabBarController::setSelectedIndex(int index) {
    if (index < 0 || index >= static_cast<int>(controllers_.size())) return;
    ViewController* previous = selectedViewController();
    selected_ = index;
    if (isViewLoaded()) showSelected(previous);
}

void TabBarController::setSelectedViewController(ViewController* controller) {
    for (size_t i = 0; i < controllers_.size(); ++i) {
        if (controllers_[i].get() == controller) setSelectedIndex(static_cast<int>(i));
    }
}

void TabBarController::viewWillLayoutSubviews() {
    if (ViewController* c = selectedViewController(); c && content_) c->view()->setFrame(content_->bounds());
}

void TabBarController::tabBarDidSelectItem(TabBar&, TabBarItem& item) {
    for (size_t i = 0; i < controllers_.size(); ++i) {
        if (controllers_[i]->tabBarItem() != &item) continue;
        ViewController& c = *controllers_[i];
        // The bar has already selected the tapped item before calling here, so a veto puts the
        // bar's selection back on the current controller's item.
        if (TabBarControllerDelegate* d = delegate_.get(); d && !d->tabBarControllerShouldSelect(*this, c)) {
            if (ViewController* cur = selectedViewController()) tabBar_->setSelectedItem(cur->tabBarItem());
            return;
        }
        setSelectedIndex(static_cast<int>(i));
        if (TabBarControllerDelegate* d = delegate_.get()) d->tabBarControllerDidSelect(*this, c);
        return;
    }
}

}  // namespace pf
