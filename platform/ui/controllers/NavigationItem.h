/*
 * Holds the per-screen state that a navigation bar reads, linked to the bar by a single optional
 * change handler. Each out-of-line setter ends in notify(), so the handler runs synchronously
 * inside the setter after the value is stored. Copying is deleted, so an item keeps one identity
 * that bars and handlers can refer to.
 */
#pragma once
// NavigationItem: what a screen shows in the navigation bar: a title or title view, bar button
// items on the left and right, and the back item that the next screen shows.

#include "platform/ui/controllers/BarButtonItem.h"

#include <functional>
#include <memory>
#include <vector>

namespace pf {

class NavigationItem : public Object, public virtual Trackable {
public:
    NavigationItem() = default;
    // Seeds the title, as ViewController::navigationItem does with the screen's current title when
    // it creates the item lazily.
    explicit NavigationItem(const QString& title) : title_(title) {}
    NavigationItem(const NavigationItem&) = delete;
    NavigationItem& operator=(const NavigationItem&) = delete;

    QString title() const { return title_; }
    void setTitle(const QString& title);
    std::shared_ptr<View> titleView() const { return titleView_; }
    void setTitleView(std::shared_ptr<View> view);
    QString prompt() const { return prompt_; }
    void setPrompt(const QString& prompt) { prompt_ = prompt; }

    std::shared_ptr<BarButtonItem> leftBarButtonItem() const;
    void setLeftBarButtonItem(std::shared_ptr<BarButtonItem> item, bool animated = false);
    std::shared_ptr<BarButtonItem> rightBarButtonItem() const;
    void setRightBarButtonItem(std::shared_ptr<BarButtonItem> item, bool animated = false);
    const std::vector<std::shared_ptr<BarButtonItem>>& leftBarButtonItems() const { return left_; }
    void setLeftBarButtonItems(std::vector<std::shared_ptr<BarButtonItem>> items, bool animated = false);
    const std::vector<std::shared_ptr<BarButtonItem>>& rightBarButtonItems() const { return right_; }
    void setRightBarButtonItems(std::vector<std::shared_ptr<BarButtonItem>> items, bool animated = false);
    std::shared_ptr<BarButtonItem> backBarButtonItem() const { return back_; }
    void setBackBarButtonItem(std::shared_ptr<BarButtonItem> item);
    bool hidesBackButton() const { return hidesBackButton_; }
    void setHidesBackButton(bool hides, bool animated = false);
    bool leftItemsSupplementBackButton() const { return supplementBack_; }
    void setLeftItemsSupplementBackButton(bool on);

    // Called on every change (the bar showing the item redraws).
    void setChangeHandler(std::function<void()> handler) { changed_ = std::move(handler); }

private:
    // Does nothing when no handler is installed, so items can be changed before any bar shows
    // them.
    void notify() {
        if (changed_) changed_();
    }
    QString title_;
    QString prompt_;
    std::shared_ptr<View> titleView_;
    // Kept in the order given; the single-item accessors read element 0.
    std::vector<std::shared_ptr<BarButtonItem>> left_, right_;
    std::shared_ptr<BarButtonItem> back_;
    bool hidesBackButton_ = false;
    bool supplementBack_ = false;
    // At most one handler; setChangeHandler replaces any previous one.
    std::function<void()> changed_;
};

}  // namespace pf
