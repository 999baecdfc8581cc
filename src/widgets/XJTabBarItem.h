/*
 * Holds an item's two looks, a normal and a selected image and title, plus the selected flag that
 * picks between them. Changing the flag through setSelected updates the image view and label at
 * once. The image and selected-title setters only store values, which are used at the next state
 * change or layout. setTitle also writes the label's text directly.
 */
#pragma once
// One item of the custom tab bar: an image above a title. It does not take touches itself; the
// bar puts it inside a transparent control.

#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/View.h"

#include <optional>

class XJTabBarItem : public pf::View {
public:
    XJTabBarItem();
    explicit XJTabBarItem(const pf::Rect& frame);

    std::shared_ptr<pf::ImageView> imageView() const { return imageView_; }
    std::shared_ptr<pf::Label> titleLabel() const { return titleLabel_; }

    std::shared_ptr<pf::Image> imageItem() const { return imageItem_; }
    void setImageItem(std::shared_ptr<pf::Image> image) { imageItem_ = std::move(image); }
    std::shared_ptr<pf::Image> selectedImage() const { return selectedImage_; }
    void setSelectedImage(std::shared_ptr<pf::Image> image) { selectedImage_ = std::move(image); }
    QString title() const { return title_; }
    void setTitle(const QString& title);
    QString selectedtitle() const { return selectedtitle_; }
    void setSelectedtitle(const QString& title) { selectedtitle_ = title; }
    std::optional<pf::Color> titleColor() const { return titleColor_; }
    // The bar overwrites both colours on each of its own layout passes.
    void setTitleColor(std::optional<pf::Color> color) { titleColor_ = color; }
    std::optional<pf::Color> selectedTitleColor() const { return selectedTitleColor_; }
    void setSelectedTitleColor(std::optional<pf::Color> color) { selectedTitleColor_ = color; }
    pf::EdgeInsets imageInsets() const { return imageInsets_; }
    // Applied in layoutSubviews to the image view, within a height 10 points shorter than the
    // item.
    void setImageInsets(const pf::EdgeInsets& insets) { imageInsets_ = insets; }
    QString badgeValue() const { return badgeValue_; }
    void setBadgeValue(const QString& value) { badgeValue_ = value; }
    bool selected() const { return selected_; }
    void setSelected(bool selected);

    // Public so the state can be reapplied from outside; the item also calls it from setSelected
    // and from every layout pass.
    void changetheSelectedStatus();
    void layoutSubviews() override;

private:
    void setUp();

    std::shared_ptr<pf::ImageView> imageView_;
    std::shared_ptr<pf::Label> titleLabel_;
    std::shared_ptr<pf::Image> imageItem_;
    std::shared_ptr<pf::Image> selectedImage_;
    QString title_;
    QString selectedtitle_;
    std::optional<pf::Color> titleColor_;
    std::optional<pf::Color> selectedTitleColor_;
    pf::EdgeInsets imageInsets_;
    QString badgeValue_;
    bool selected_ = false;
};
