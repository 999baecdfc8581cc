/*
 * Holds the state of one tab: the tab bar reads the title, images and badge when it draws and the
 * enabled flag when the item is tapped. No setter here asks for a redraw itself.
 */
#pragma once
// TabBarItem: a tab's title, image, selected image and badge.

#include "platform/ui/Image.h"
#include "platform/foundation/Weak.h"

#include <memory>

namespace pf {

class TabBarItem : public Object, public virtual Trackable {
public:
    TabBarItem() = default;
    TabBarItem(const QString& title, std::shared_ptr<Image> image, int tag = 0)
        : title_(title), image_(std::move(image)), tag_(tag) {}
    TabBarItem(const QString& title, std::shared_ptr<Image> image, std::shared_ptr<Image> selectedImage)
        : title_(title), image_(std::move(image)), selectedImage_(std::move(selectedImage)) {}

    QString title() const { return title_; }
    void setTitle(const QString& title) { title_ = title; }
    std::shared_ptr<Image> image() const { return image_; }
    void setImage(std::shared_ptr<Image> image) { image_ = std::move(image); }
    // Falls back to the normal image when no selected image is set.
    std::shared_ptr<Image> selectedImage() const { return selectedImage_ ? selectedImage_ : image_; }
    void setSelectedImage(std::shared_ptr<Image> image) { selectedImage_ = std::move(image); }
    QString badgeValue() const { return badge_; }
    void setBadgeValue(const QString& badge) { badge_ = badge; }
    int tag() const { return tag_; }
    void setTag(int tag) { tag_ = tag; }
    bool isEnabled() const { return enabled_; }
    void setEnabled(bool on) { enabled_ = on; }

private:
    QString title_;
    std::shared_ptr<Image> image_;
    std::shared_ptr<Image> selectedImage_;
    // Empty means no badge is drawn.
    QString badge_;
    int tag_ = 0;
    // A disabled item is still drawn but ignores taps.
    bool enabled_ = true;
};

}  // namespace pf
