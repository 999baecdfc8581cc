/*
 * Builds and lays out the custom tab bar. setTabBarItems wraps each item in a clear control of
 * equal width and tags it with its index. A tap on a control goes through controlClicked to
 * setSelectedIndex, which clears the old item's selected flag, sets the new one and tells the
 * delegate. previousIndex_ holds the current selection; it starts at 0 to match the first item,
 * which setTabBarItems marks as selected. layoutSubviews reapplies the background pattern, the
 * horizontal insets and the title colours on every pass, so colour changes show after the next
 * layout.
 */
#include "src/widgets/XJTabBar.h"

#include "platform/ui/Screen.h"

XJTabBar::XJTabBar() : pf::View(constFrame()) { setUp(); }

// The frame argument is ignored; like the default constructor, this one always takes the full
// screen width and a height of 49 points.
XJTabBar::XJTabBar(const pf::Rect&) : pf::View(constFrame()) { setUp(); }

pf::Rect XJTabBar::constFrame() { return {0, 0, pf::Screen::main().bounds().width, 49.0}; }

void XJTabBar::setUp() {
    setFrame(constFrame());
    setUserInteractionEnabled(true);
    titleColor_ = pf::Color::white();
    previousIndex_ = 0;
}

// Gives each item an equal share of the bar's width. Both callers only reach it with at least one
// item, so n is never 0 here.
pf::Rect XJTabBar::controlBaseFrame() const {
    const double n = static_cast<double>(tabBarItems_.size());
    return {0, 0, bounds().width / n, bounds().height};
}

void XJTabBar::setTabBarItems(const std::vector<std::shared_ptr<XJTabBarItem>>& items) {
    // Passing the same list again keeps the existing controls. Any other list first removes every
    // old control from the bar.
    if (items == tabBarItems_) return;
    for (const auto& c : controls_) c->removeFromSuperview();
    controls_.clear();
    tabBarItems_ = items;
    if (items.empty()) return;

    const pf::Rect base = controlBaseFrame();
    for (size_t i = 0; i < items.size(); ++i) {
        auto control = std::make_shared<pf::Control>(base);
        control->setBackgroundColor(pf::Color::clear());
        // Centres control i in slot i. With a 375-point bar and 3 items, each slot is 125 wide, so
        // item 1 is centred at x = 62.5 + 125 = 187.5.
        control->setCenter({base.width * 0.5 + static_cast<double>(i) * base.width, base.height * 0.5});
        // The tag is the item's index, which controlClicked reads back as the index to select.
        control->setTag(static_cast<int>(i));
        control->addTarget(this, &XJTabBar::controlClicked, pf::ControlEventTouchUpInside);
        items[i]->setFrame(base);
        control->addSubview(items[i]);
        controls_.push_back(control);
        addSubview(control);
    }
    // Only the item's flag is set here; previousIndex_ is not changed and the delegate is not
    // called.
    items.front()->setSelected(true);
}

void XJTabBar::setBackGroundImage(std::shared_ptr<pf::Image> image) {
    if (image == backGroundImage_) return;
    backGroundImage_ = std::move(image);
    setBackgroundPatternImage(backGroundImage_);
}

// Keeps only the left and right insets and sets top and bottom to 0, so layoutSubviews narrows the
// controls but never shortens them.
void XJTabBar::setItemsInsets(const pf::EdgeInsets& insets) { itemsInsets_ = {0, insets.left, 0, insets.right}; }

void XJTabBar::setSelectedIndex(int index) {
    // Selecting the index that is already selected does nothing and sends no delegate call.
    if (index == previousIndex_) return;
    // changeSelected reads previousIndex_ to find the item to deselect, so it must run before
    // previousIndex_ is overwritten.
    changeSelected(index);
    previousIndex_ = index;
}

void XJTabBar::controlClicked(pf::Control* control) {
    if (control) setSelectedIndex(control->tag());
}

void XJTabBar::changeSelected(int index) {
    const int count = static_cast<int>(tabBarItems_.size());
    // Indices outside the item list skip the item update, but the delegate is still called with
    // the index as given.
    if (previousIndex_ >= 0 && previousIndex_ < count) tabBarItems_[static_cast<size_t>(previousIndex_)]->setSelected(false);
    if (index >= 0 && index < count) tabBarItems_[static_cast<size_t>(index)]->setSelected(true);
    if (XJTabBarDelegate* d = delegate_.get()) d->XJTabBarDidClickedAtIndex(*this, index);
}

void XJTabBar::layoutSubviews() {
    pf::View::layoutSubviews();
    if (backGroundImage_) setBackgroundPatternImage(backGroundImage_);
    if (!tabBarItems_.empty()) {
        // Each control's place from its slot, so repeated passes do not shrink it further.
        const pf::Rect base = controlBaseFrame();
        const pf::EdgeInsets& in = itemsInsets_;
        for (size_t i = 0; i < controls_.size(); ++i) {
            // For example, with a slot width of 125 and insets of left 10 and right 5, control 1
            // gets x = 125 + 10 = 135 and width 125 - 15 = 110.
            const pf::Rect slot = base.offsetBy(static_cast<double>(i) * base.width, 0);
            controls_[i]->setFrame(
                {slot.x + in.left, slot.y + in.top, slot.width - in.left - in.right, slot.height - in.top - in.bottom});
        }
    }
    // Pushes the bar's colours down to every item on each pass, overwriting whatever the items
    // held.
    for (const auto& item : tabBarItems_) {
        item->setTitleColor(titleColor_);
        item->setSelectedTitleColor(selectedTitleColor_);
    }
}
