#pragma once
// A row of the site search (layout "SearchCell", reuse identifier "cell"): the result's name and
// its description, in which the searched keyword is picked out.

#include "platform/ui/Label.h"
#include "platform/ui/lists/TableView.h"
#include "platform/ui/lists/TableViewCell.h"
#include "platform/foundation/Weak.h"

#include <memory>

class SearchCell : public pf::TableViewCell {
public:
    static constexpr const char* layoutName = "SearchCell";
    static constexpr double rowHeight = 120;
    static void registerLayout();
    // A cell of the identifier "cell" from the table, else a new one from the layout.
    static std::shared_ptr<SearchCell> cellWithTableView(pf::TableView& tableView);

    // The description with the first occurrence of the keyword (matched exactly) in red and the
    // system font of 15 points; no keyword, or one it does not hold, picks out nothing.
    static pf::AttributedString highlighted(const QString& text, const QString& keyword);

    SearchCell();

    pf::Label* name() const { return name_.get(); }
    pf::Label* desc() const { return desc_.get(); }

private:
    pf::Weak<pf::Label> name_, desc_;
};
