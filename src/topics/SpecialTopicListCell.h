#pragma once
// A row of a topic's section (layout "SpecialTopicListCell"): the item's title.

#include "platform/ui/Label.h"
#include "platform/ui/lists/TableView.h"
#include "platform/ui/lists/TableViewCell.h"
#include "platform/foundation/Weak.h"

#include <memory>

class SpecialTopicListCell : public pf::TableViewCell {
public:
    static constexpr const char* layoutName = "SpecialTopicListCell";
    static constexpr double rowHeight = 48;
    static void registerLayout();
    // A cell of the identifier "cell" from the table, else a new one from the layout.
    static std::shared_ptr<SpecialTopicListCell> cellWithTableView(pf::TableView& tableView);

    SpecialTopicListCell();

    pf::Label* titleText() const { return titleText_.get(); }

private:
    pf::Weak<pf::Label> titleText_;
};
