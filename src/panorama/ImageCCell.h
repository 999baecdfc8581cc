#pragma once
// An item of the panorama list (layout "ImageCCell"): the panorama's picture with its title over
// the bottom edge.

#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/lists/CollectionView.h"
#include "platform/ui/lists/CollectionViewCell.h"
#include "platform/foundation/Weak.h"

#include <memory>

class ImageCCell : public pf::CollectionViewCell {
public:
    static constexpr const char* layoutName = "ImageCCell";
    static constexpr double width = 300;
    static constexpr double height = 170;
    // Registers the layout (safe to repeat).
    static void registerLayout();

    // A cell of the identifier "cell" from the view, else a new one from the layout.
    static std::shared_ptr<ImageCCell> cellWithTableView(pf::CollectionView& view, const pf::IndexPath& indexPath);

    ImageCCell();

    pf::ImageView* imageShow() const { return imageShow_.get(); }
    pf::Label* name() const { return name_.get(); }

private:
    pf::Weak<pf::ImageView> imageShow_;
    pf::Weak<pf::Label> name_;
};
