#pragma once
// A row of the nearby result list (layout "SurroundingDataListCell", reuse identifier
// "surroundingDataList"): the item's name, its distance and address, and the buttons "导航"
// (navigate) and "电话" (call), which tell the delegate (held weakly) when it implements them.

#include "platform/foundation/Value.h"
#include "platform/ui/Label.h"
#include "platform/ui/controls/Button.h"
#include "platform/ui/lists/TableView.h"
#include "platform/ui/lists/TableViewCell.h"
#include "platform/foundation/Weak.h"

#include <QString>

#include <memory>

class SurroundingDataListCell;

class SurroundingDataListCellDelegate : public virtual pf::Trackable {
public:
    // `coordinateArray`: latitude, longitude (numbers) and the title.
    virtual void navWithSurroundingDataListCell(SurroundingDataListCell& cell, const pf::Array& coordinateArray) {}
    virtual void telWithSurroundingDataListCell(SurroundingDataListCell& cell, const QString& tel) {}
};

class SurroundingDataListCell : public pf::TableViewCell {
public:
    static constexpr const char* layoutName = "SurroundingDataListCell";
    static constexpr const char* reuseIdentifier = "surroundingDataList";
    static constexpr double rowHeightPoints = 104;
    static void registerLayout();
    // A queued row of the table, else a new one from the layout.
    static std::shared_ptr<SurroundingDataListCell> cellWithTableView(pf::TableView& tableView);

    SurroundingDataListCell();

    pf::Label* name() const { return name_.get(); }
    pf::Label* distance() const { return distance_.get(); }
    pf::Label* address() const { return address_.get(); }
    pf::Button* navButton() const { return nav_.get(); }
    pf::Button* telButton() const { return tel_.get(); }
    QString telString;
    pf::Array coordinateArray;
    SurroundingDataListCellDelegate* delegate() const { return delegate_.get(); }
    void setDelegate(SurroundingDataListCellDelegate* delegate) {
        delegate_ = pf::Weak<SurroundingDataListCellDelegate>(delegate);
    }

    // Actions of the layout's buttons.
    void navChick();
    void telChick();

private:
    pf::Weak<pf::Label> name_, distance_, address_;
    pf::Weak<pf::Button> nav_, tel_;
    pf::Weak<SurroundingDataListCellDelegate> delegate_;
};
