#pragma once
// The row of the member centre and the settings: an icon and a name. Rows come from the layout
// "SettingCell" (reuse identifier "cell").

#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/lists/TableView.h"
#include "platform/ui/lists/TableViewCell.h"
#include "platform/foundation/Weak.h"

#include <memory>

class SettingCell : public pf::TableViewCell {
public:
    static constexpr const char* layoutName = "SettingCell";
    static constexpr const char* reuseIdentifier = "cell";
    // Registers the layout "SettingCell"; safe to repeat.
    static void registerLayout();

    SettingCell();

    // A row dequeued from the table with the identifier "cell", or the first view of the layout.
    static std::shared_ptr<SettingCell> cellWithTableView(pf::TableView& tableView);

    // Outlets of the layout.
    pf::ImageView* icon() const { return icon_.get(); }
    pf::Label* name() const { return name_.get(); }

private:
    pf::Weak<pf::ImageView> icon_;
    pf::Weak<pf::Label> name_;
};
