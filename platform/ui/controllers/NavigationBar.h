#pragma once
// NavigationBar: the 44-point bar at the top of a navigation stack. It shows the top item's title
// (or title view) in the middle, its left items (or a back button naming the item below) on the
// left and its right items on the right; its background reaches up under the status bar.

#include "platform/ui/controls/Button.h"
#include "platform/ui/controllers/NavigationItem.h"

#include <memory>
#include <vector>

namespace pf {

class NavigationBar;

class NavigationBarDelegate : public virtual Trackable {
public:
    // The back button was tapped.
    virtual void navigationBarBackButtonTapped(NavigationBar& bar) {}
};

class NavigationBar : public View {
public:
    static constexpr double height = 44.0;
    static constexpr double margin = 16.0;  // left and right edge to the first item
    static constexpr double spacing = 8.0;  // between items

    NavigationBar();
    explicit NavigationBar(const Rect& frame);

    const std::vector<std::shared_ptr<NavigationItem>>& items() const { return items_; }
    void setItems(std::vector<std::shared_ptr<NavigationItem>> items, bool animated = false);
    void pushNavigationItem(std::shared_ptr<NavigationItem> item, bool animated = false);
    void popNavigationItem(bool animated = false);
    NavigationItem* topItem() const { return items_.empty() ? nullptr : items_.back().get(); }
    NavigationItem* backItem() const { return items_.size() < 2 ? nullptr : items_[items_.size() - 2].get(); }

    Color barTintColor() const { return barTint_; }
    void setBarTintColor(const Color& color) {
        barTint_ = color;
        setNeedsDisplay();
    }
    std::shared_ptr<Image> backgroundImage() const { return background_; }
    void setBackgroundImage(std::shared_ptr<Image> image) {
        background_ = std::move(image);
        setNeedsDisplay();
    }
    std::shared_ptr<Image> shadowImage() const { return shadow_; }
    void setShadowImage(std::shared_ptr<Image> image) {
        shadow_ = std::move(image);
        setNeedsDisplay();
    }
    bool isTranslucent() const { return translucent_; }
    void setTranslucent(bool on) {
        translucent_ = on;
        setNeedsDisplay();
    }
    Font titleFont() const { return titleFont_; }
    void setTitleFont(const Font& font);
    Color titleColor() const { return titleColor_; }
    void setTitleColor(const Color& color);

    NavigationBarDelegate* delegate() const { return delegate_.get(); }
    void setDelegate(NavigationBarDelegate* delegate) { delegate_ = Weak<NavigationBarDelegate>(delegate); }

    // What the bar shows now (tests look at these).
    Button* backButton() const { return backButton_->superview() == this ? backButton_.get() : nullptr; }
    Label* titleLabel() const { return titleLabel_->superview() == this ? titleLabel_.get() : nullptr; }
    View* titleViewShown() const;
    std::vector<View*> leftViews() const;
    std::vector<View*> rightViews() const;

    void layoutSubviews() override;
    void draw(QPainter& painter, const Rect& rect) const override;
    // The background reaches up under the status bar and the shadow hangs below the bar.
    Rect drawingBounds() const override;
    Size sizeThatFits(Size size) const override { return {size.width, height}; }

private:
    void rebuild();
    void watch(NavigationItem* item);

    std::vector<std::shared_ptr<NavigationItem>> items_;
    std::shared_ptr<Label> titleLabel_;
    std::shared_ptr<Button> backButton_;
    std::vector<std::shared_ptr<View>> shown_;  // views placed by the last rebuild
    std::vector<std::shared_ptr<View>> left_, right_;
    std::shared_ptr<View> titleView_;
    Color barTint_;
    std::shared_ptr<Image> background_;
    std::shared_ptr<Image> shadow_;
    bool translucent_ = true;
    Font titleFont_ = Font::boldSystemFont(17);
    Color titleColor_ = Color::black();
    Weak<NavigationBarDelegate> delegate_;
};

}  // namespace pf
