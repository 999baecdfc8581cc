#pragma once
// The row of the tour-line list: the line's picture across the row and its title below it. Rows
// come from the layout "TourViewCell" (320 × 180), which the list registers under that reuse
// identifier. The three tag labels and `lineId` are part of the layout; the list fills only the
// picture and the title.

#include "platform/foundation/Value.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/lists/TableViewCell.h"
#include "platform/foundation/Weak.h"

class TourViewCell : public pf::TableViewCell {
public:
    static constexpr const char* layoutName = "TourViewCell";
    static constexpr double rowHeight = 180;
    // Registers the layout "TourViewCell"; safe to repeat.
    static void registerLayout();

    TourViewCell();

    // Outlets of the layout.
    pf::ImageView* picView() const { return picView_.get(); }
    pf::Label* titleLabel() const { return titleLabel_.get(); }
    pf::Label* tag1() const { return tag1_.get(); }
    pf::Label* tag2() const { return tag2_.get(); }
    pf::Label* tag3() const { return tag3_.get(); }

    const pf::Value& lineId() const { return lineId_; }
    void setLineId(pf::Value lineId) { lineId_ = std::move(lineId); }

private:
    pf::Weak<pf::ImageView> picView_;
    pf::Weak<pf::Label> titleLabel_, tag1_, tag2_, tag3_;
    pf::Value lineId_;
};
