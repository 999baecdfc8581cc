#pragma once
// A row of the tool menu (layout "ToolCell"): the tool's icon button and its name.

#include "platform/ui/controls/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/lists/TableViewCell.h"
#include "platform/foundation/Weak.h"

class ToolCell : public pf::TableViewCell {
public:
    static constexpr const char* layoutName = "ToolCell";
    // Registers the layout "ToolCell" (safe to repeat).
    static void registerLayout();

    ToolCell();

    pf::Label* toolName() const { return toolName_.get(); }
    // The icon, drawn within the button's image insets. The button stands taller than the row,
    // centred on it, so that each row's insets leave its icon room.
    pf::Button* toolIcon() const { return toolIcon_.get(); }

private:
    pf::Weak<pf::Label> toolName_;
    pf::Weak<pf::Button> toolIcon_;
};
