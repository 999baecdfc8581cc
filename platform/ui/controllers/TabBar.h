/*
 * Declares the tab bar view and the delegate it reports taps to. The bar keeps its items and their
 * controls strongly, and refers to the selected item and the delegate only through Weak
 * references.
 */
#pragma once
// TabBar: the platform's 49-point bar of tab items at the bottom of a tab bar controller. A tap on
// an item selects it and tells the delegate.

#include "platform/ui/controls/Control.h"
#include "platform/ui/controllers/TabBarItem.h"

#include <memory>
#include <vector>

namespace pf {

class TabBar;

class TabBarDelegate : public virtual Trackable {
public:
    // Does nothing by default, so a delegate overrides only what it needs.
    virtual void tabBarDidSelectItem(TabBar& bar, TabBarItem& item) {}
};

class TabBar : public View {
public:
    // Used by the default frame, by sizeThatFits and by TabBarController to place the bar at the
    // bottom.
    static constexpr double height = 49.0;

    TabBar();
    explicit TabBar(const Rect& frame);

    const std::vector<std::shared_ptr<TabBarItem>>& items() const { return items_; }
    void setItems(std::vector<std::shared_ptr<TabBarItem>> items, bool animated = false);
    TabBarItem* selectedItem() const { return selected_.get(); }
    void setSelectedItem(TabBarItem* item);
    Color barTintColor() const { return barTint_; }
    void setBarTintColor(const Color& color) {
        barTint_ = color;
        setNeedsDisplay();
    }
    Color selectedImageTintColor() const { return selectedTint_; }
    void setSelectedImageTintColor(const Color& color) {
        selectedTint_ = color;
        // Item controls read this color when they draw, so the whole subtree is redrawn, not only
        // the bar.
        setNeedsDisplayOfSubtree();
    }
    std::shared_ptr<Image> backgroundImage() const { return background_; }
    void setBackgroundImage(std::shared_ptr<Image> image) {
        background_ = std::move(image);
        setNeedsDisplay();
    }
    bool isTranslucent() const { return translucent_; }
    void setTranslucent(bool on) { translucent_ = on; }
    TabBarDelegate* delegate() const { return delegate_.get(); }
    void setDelegate(TabBarDelegate* delegate) { delegate_ = Weak<TabBarDelegate>(delegate); }

    // The control of item `index` (tests tap it).
    Control* itemControl(int index) const;

    void layoutSubviews() override;
    void draw(QPainter& painter, const Rect& rect) const override;
    // Keeps the offered width and always asks for the fixed height.
    Size sizeThatFits(Size size) const override { return {size.width, height}; }

private:
    class ItemControl;
    std::vector<std::shared_ptr<TabBarItem>> items_;
    // Parallel to items_: entry i draws and receives taps for items_[i].
    std::vector<std::shared_ptr<ItemControl>> controls_;
    Weak<TabBarItem> selected_;
    Color barTint_;
    Color selectedTint_;
    std::shared_ptr<Image> background_;
    bool translucent_ = true;
    Weak<TabBarDelegate> delegate_;
};

}  // namespace pf
