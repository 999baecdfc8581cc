#pragma once
// A row of the enterprise directory (layout "EnterpriseCell"): name, address, telephone and a
// call button whose tag is the row.

#include "platform/ui/controls/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/lists/TableView.h"
#include "platform/ui/lists/TableViewCell.h"
#include "platform/foundation/Weak.h"

#include <memory>

class EnterpriseCell : public pf::TableViewCell {
public:
    static constexpr const char* layoutName = "EnterpriseCell";
    static void registerLayout();

    EnterpriseCell();
    // A reused row with the identifier "cell", else the first view of the layout.
    static std::shared_ptr<EnterpriseCell> cellWithTableView(pf::TableView& tableView);

    pf::Label* title() const { return title_.get(); }
    pf::Label* addr() const { return addr_.get(); }
    pf::Label* tel() const { return tel_.get(); }
    pf::Label* phonelabel() const { return phonelabel_.get(); }
    pf::Button* telButton() const { return telButton_.get(); }

private:
    pf::Weak<pf::Label> title_, addr_, tel_, phonelabel_;
    pf::Weak<pf::Button> telButton_;
};
