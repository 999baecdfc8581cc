/*
 * Declares the bar, its tap delegate and the state the bar keeps. That state is the item list and
 * a parallel list of wrapping controls (control i holds item i), the background image, optional
 * title colours passed down to the items at layout, the horizontal insets and the selected index.
 * The delegate is held through pf::Weak and is read with get() before each call.
 */
#pragma once
// The custom tab bar: a row of items, each inside a transparent touch control, on a coloured or
// patterned background. Tapping an item selects it and tells the delegate.

#include "platform/ui/controls/Control.h"
#include "platform/ui/Image.h"
#include "platform/ui/View.h"
#include "platform/foundation/Weak.h"
#include "src/widgets/XJTabBarItem.h"

#include <optional>
#include <vector>

class XJTabBar;

class XJTabBarDelegate : public virtual pf::Trackable {
public:
    virtual ~XJTabBarDelegate() = default;
    // Called by changeSelected with the new index after the items' flags are updated, including an
    // index outside the item list.
    virtual void XJTabBarDidClickedAtIndex(XJTabBar& bar, int index) = 0;
};

class XJTabBar : public pf::View {
public:
    XJTabBar();
    explicit XJTabBar(const pf::Rect& frame);

    // Full screen width by 49 points, read from the main screen's bounds when it is called.
    static pf::Rect constFrame();

    const std::vector<std::shared_ptr<XJTabBarItem>>& tabBarItems() const { return tabBarItems_; }
    void setTabBarItems(const std::vector<std::shared_ptr<XJTabBarItem>>& items);
    const std::vector<std::shared_ptr<pf::Control>>& controls() const { return controls_; }

    std::shared_ptr<pf::Image> backGroundImage() const { return backGroundImage_; }
    void setBackGroundImage(std::shared_ptr<pf::Image> image);
    std::optional<pf::Color> titleColor() const { return titleColor_; }
    void setTitleColor(std::optional<pf::Color> color) { titleColor_ = color; }
    std::optional<pf::Color> selectedTitleColor() const { return selectedTitleColor_; }
    void setSelectedTitleColor(std::optional<pf::Color> color) { selectedTitleColor_ = color; }
    pf::EdgeInsets itemsInsets() const { return itemsInsets_; }
    void setItemsInsets(const pf::EdgeInsets& insets);

    XJTabBarDelegate* delegate() const { return delegate_.get(); }
    void setDelegate(XJTabBarDelegate* delegate) { delegate_ = pf::Weak<XJTabBarDelegate>(delegate); }

    // Returns previousIndex_, which holds the current selection despite its name.
    int selectedIndex() const { return previousIndex_; }
    void setSelectedIndex(int index);
    // Touch-up-inside target of every control; the control's tag is used as the index.
    void controlClicked(pf::Control* control);
    // Unlike setSelectedIndex, it neither compares nor stores the index. It only moves the
    // selected flags and calls the delegate.
    void changeSelected(int index);

    void layoutSubviews() override;

private:
    void setUp();
    pf::Rect controlBaseFrame() const;

    std::vector<std::shared_ptr<XJTabBarItem>> tabBarItems_;
    std::vector<std::shared_ptr<pf::Control>> controls_;
    std::shared_ptr<pf::Image> backGroundImage_;
    std::optional<pf::Color> titleColor_;
    std::optional<pf::Color> selectedTitleColor_;
    pf::EdgeInsets itemsInsets_;
    pf::Weak<XJTabBarDelegate> delegate_;
    // Starts at 0, matching the first item that setTabBarItems marks as selected.
    int previousIndex_ = 0;
};
