#pragma once
// The row of a push message: its title, its text and when it was sent. Rows come from the layout
// "MyMessageCell" (reuse identifier "MyMessageCell"), 180 points high.

#include "platform/ui/Label.h"
#include "platform/foundation/Weak.h"
#include "platform/ui/lists/TableView.h"
#include "platform/ui/lists/TableViewCell.h"

#include <memory>

class MyMessageCell : public pf::TableViewCell {
public:
    static constexpr const char* layoutName = "MyMessageCell";
    static constexpr const char* reuseIdentifier = "MyMessageCell";
    static void registerLayout();

    MyMessageCell();
    static std::shared_ptr<MyMessageCell> cellWithTableView(pf::TableView& tableView);

    pf::Label* MessageTitle() const { return title_.get(); }
    pf::Label* MessgeContent() const { return content_.get(); }
    pf::Label* MessageTime() const { return time_.get(); }

private:
    pf::Weak<pf::Label> title_, content_, time_;
};
