#pragma once
// The list row of attractions, hotels, search results and favourites: picture, name, telephone,
// address, distance and an optional star rating. Rows come from the layout
// "ImageTitleContentCell", which screens register under that reuse identifier.

#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/lists/TableViewCell.h"
#include "src/widgets/OStart.h"

#include <memory>

class ImageTitleContentCell : public pf::TableViewCell {
public:
    static constexpr const char* layoutName = "ImageTitleContentCell";
    // Registers the layout "ImageTitleContentCell" (again after an unregister; safe to repeat).
    static void registerLayout();

    ImageTitleContentCell();

    // Outlets of the layout.
    pf::ImageView* imageShow() const { return imageShow_.get(); }
    pf::Label* lbName() const { return lbName_.get(); }
    pf::Label* lbTel() const { return lbTel_.get(); }
    pf::Label* lbAddress() const { return lbAddress_.get(); }
    pf::Label* lbDistance() const { return lbDistance_.get(); }
    pf::View* starView() const { return starView_.get(); }
    pf::View* mask() const { return mask_.get(); }

    OStart* oStar() const { return oStar_.get(); }
    int star() const { return star_; }
    // Keeps the rating and shows it in the stars.
    void setStar(int star);
    bool showStar() const { return showStar_; }
    // On a change: shown makes the stars opaque and shows the mask; not shown makes the stars
    // transparent (the mask stays as it is).
    void setShowStar(bool showStar);

    // Makes the stars (empty "meixin", filled "youxin") inside the star area.
    void awakeFromNib() override;
    // The stars take the star area's bounds.
    void layoutSubviews() override;

private:
    pf::Weak<pf::ImageView> imageShow_;
    pf::Weak<pf::Label> lbName_, lbTel_, lbAddress_, lbDistance_;
    pf::Weak<pf::View> starView_, mask_;
    std::shared_ptr<OStart> oStar_;
    int star_ = 0;
    bool showStar_ = false;
};
