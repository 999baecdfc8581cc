#pragma once
// TourLineCell: the stop row of the tour-line detail's day table (320 × 260, layout
// "TourLineCell", reuse identifier "cell"): the line of stops continuing at the left, and a framed
// box (border 1 point in RGB 211, 210, 210, corner radius 5) with the stop's numbered name, its
// picture and its note.

#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/lists/TableView.h"
#include "platform/ui/lists/TableViewCell.h"
#include "platform/foundation/Weak.h"

#include <memory>

class TourLineCell : public pf::TableViewCell {
public:
    static constexpr const char* layoutName = "TourLineCell";
    static constexpr const char* reuseIdentifierName = "cell";
    static constexpr double rowHeight = 260;
    // Registers the layout "TourLineCell"; safe to repeat.
    static void registerLayout();

    // A reused cell of the table with the identifier "cell", else the first view of the layout.
    static std::shared_ptr<TourLineCell> cellWithTableView(pf::TableView& tableView);

    TourLineCell();

    // Outlets of the layout.
    pf::Label* title() const { return title_.get(); }
    pf::ImageView* imageShow() const { return imageShow_.get(); }
    pf::Label* introduction() const { return introduction_.get(); }
    pf::View* contentBorderView() const { return contentBorderView_.get(); }

    // The frame of the content box.
    void awakeFromNib() override;

private:
    pf::Weak<pf::Label> title_;
    pf::Weak<pf::ImageView> imageShow_;
    pf::Weak<pf::Label> introduction_;
    pf::Weak<pf::View> contentBorderView_;
};
