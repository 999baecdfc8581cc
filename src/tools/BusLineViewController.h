#pragma once
// The stops of one bus line ("公交查询", layout "BusLineViewController"): the line's name, the
// route line under it and a row per stop in order.

#include "platform/foundation/Value.h"
#include "platform/ui/Label.h"
#include "platform/ui/lists/TableView.h"
#include "platform/ui/controllers/ViewController.h"
#include "platform/foundation/Weak.h"

class BusLineViewController : public pf::ViewController,
                              public pf::TableViewDataSource,
                              public pf::TableViewDelegate {
public:
    static constexpr const char* layoutName = "BusLineViewController";
    static void registerLayouts();

    BusLineViewController();

    void viewDidLoad() override;
    void back();

    // The line: {"_id": its name, "stats": its stops, each {"_id": the stop's name}}.
    void setDataSource(const pf::Value& line) { dataSource_ = line; }
    const pf::Value& dataSource() const { return dataSource_; }
    const pf::Value& stations() const { return stations_; }

    pf::Label* xianlu() const { return xianlu_.get(); }
    pf::View* lineView() const { return lineView_.get(); }
    pf::TableView* table() const { return table_.get(); }

    int tableViewNumberOfRowsInSection(pf::TableView& tableView, int section) override;
    std::shared_ptr<pf::TableViewCell> tableViewCellForRowAtIndexPath(pf::TableView& tableView,
                                                                      const pf::IndexPath& indexPath) override;

private:
    static std::vector<std::shared_ptr<pf::View>> buildLayout(pf::Responder* owner);

    pf::Value dataSource_, stations_;
    pf::Weak<pf::Label> xianlu_;
    pf::Weak<pf::View> lineView_;
    pf::Weak<pf::TableView> table_;
};
