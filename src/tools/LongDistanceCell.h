#pragma once
// A row of the coach stations (layout "LongDistanceCell"): name, address and telephone.

#include "platform/ui/Label.h"
#include "platform/ui/lists/TableView.h"
#include "platform/ui/lists/TableViewCell.h"
#include "platform/foundation/Weak.h"

#include <memory>

class LongDistanceCell : public pf::TableViewCell {
public:
    static constexpr const char* layoutName = "LongDistanceCell";
    static void registerLayout();

    LongDistanceCell();
    // A reused row with the identifier "cell", else the first view of the layout.
    static std::shared_ptr<LongDistanceCell> cellWithTableView(pf::TableView& tableView);

    pf::Label* title() const { return title_.get(); }
    pf::Label* addr() const { return addr_.get(); }
    pf::Label* tel() const { return tel_.get(); }

private:
    pf::Weak<pf::Label> title_, addr_, tel_;
};
