#pragma once
// StepInfoCell: a row of the step list: the start or end icon, or the step's number, and the
// point's title. Rows come from the layout "StepInfoCell" and are not reused.

#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/lists/TableView.h"
#include "platform/ui/lists/TableViewCell.h"
#include "platform/foundation/Weak.h"

#include <memory>

class StepInfoCell : public pf::TableViewCell {
public:
    static constexpr const char* layoutName = "StepInfoCell";
    // Registers the layout "StepInfoCell"; safe to repeat.
    static void registerLayout();

    StepInfoCell();

    // A new row: the first view of the layout.
    static std::shared_ptr<StepInfoCell> cellWithTableView(pf::TableView& tableView);

    // Outlets of the layout.
    pf::Label* stepTitle() const { return stepTitle_.get(); }
    pf::Label* index() const { return index_.get(); }
    pf::ImageView* startFinishImage() const { return startFinishImage_.get(); }

private:
    pf::Weak<pf::Label> stepTitle_;
    pf::Weak<pf::Label> index_;
    pf::Weak<pf::ImageView> startFinishImage_;
};
