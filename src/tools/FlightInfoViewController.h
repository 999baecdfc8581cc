#pragma once
// The flight details screen ("航班查询", layout "FlightInfoViewController"): two sections of one
// row each, every section under a "HeaderView" and every row a "FlightInfoCell". Nothing in the
// app opens it; it is the scene "FlightInfoViewController" of the storyboard "Main".

#include "platform/ui/controllers/ViewController.h"
#include "platform/ui/lists/TableView.h"

#include <memory>

class FlightInfoViewController : public pf::ViewController,
                                 public pf::TableViewDataSource,
                                 public pf::TableViewDelegate {
public:
    static constexpr const char* layoutName = "FlightInfoViewController";
    // Registers the screen's layout, its rows' and its header's (safe to repeat).
    static void registerLayouts();

    FlightInfoViewController();

    void viewDidLoad() override;

    // The table of the layout, held by the screen.
    pf::TableView* tableView() const { return tableView_.get(); }

    int numberOfSectionsInTableView(pf::TableView& tableView) override;
    int tableViewNumberOfRowsInSection(pf::TableView& tableView, int section) override;
    std::shared_ptr<pf::TableViewCell> tableViewCellForRowAtIndexPath(pf::TableView& tableView,
                                                                      const pf::IndexPath& indexPath) override;
    std::optional<double> tableViewHeightForRowAtIndexPath(pf::TableView& tableView,
                                                           const pf::IndexPath& indexPath) override;
    std::optional<double> tableViewHeightForHeaderInSection(pf::TableView& tableView, int section) override;
    std::shared_ptr<pf::View> tableViewViewForHeaderInSection(pf::TableView& tableView, int section) override;

private:
    static std::vector<std::shared_ptr<pf::View>> buildLayout(pf::Responder* owner);

    std::shared_ptr<pf::TableView> tableView_;
};
