#pragma once
// An item of the guide grids (layout "RaidersCollectionViewCell"): the guide's picture with its
// title below.

#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/lists/CollectionView.h"
#include "platform/ui/lists/CollectionViewCell.h"
#include "platform/foundation/Weak.h"

#include <memory>

class RaidersCollectionViewCell : public pf::CollectionViewCell {
public:
    static constexpr const char* layoutName = "RaidersCollectionViewCell";
    static constexpr double width = 146;
    static constexpr double height = 132;
    // Registers the layout (safe to repeat).
    static void registerLayout();

    // A cell of the identifier "RaidersCollectionViewCell" from the grid; when none comes back the
    // layout is registered under that identifier and nothing is answered.
    static std::shared_ptr<RaidersCollectionViewCell> cellWithCollectionView(pf::CollectionView& view,
                                                                             const pf::IndexPath& indexPath);

    RaidersCollectionViewCell();

    pf::ImageView* pic() const { return pic_.get(); }
    pf::Label* titleLabel() const { return titleLabel_.get(); }

private:
    pf::Weak<pf::ImageView> pic_;
    pf::Weak<pf::Label> titleLabel_;
};
