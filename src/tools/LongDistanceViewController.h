/*
 * The table is built in loadView and the list is requested in viewDidLoad. Rows are counted and
 * filled from list_, which holds the last answer received.
 */
#pragma once
// The long-distance coach stations ("长途客运"): the stations of channel 363 with address and
// telephone.

#include "platform/foundation/Value.h"
#include "platform/ui/lists/TableView.h"
#include "platform/ui/controllers/ViewController.h"
#include "platform/foundation/Weak.h"

class LongDistanceViewController : public pf::ViewController,
                                   public pf::TableViewDataSource,
                                   public pf::TableViewDelegate {
public:
    LongDistanceViewController();

    void loadView() override;
    void viewDidLoad() override;

    int tableViewNumberOfRowsInSection(pf::TableView& tableView, int section) override;
    std::shared_ptr<pf::TableViewCell> tableViewCellForRowAtIndexPath(pf::TableView& tableView,
                                                                      const pf::IndexPath& indexPath) override;
    std::optional<double> tableViewHeightForRowAtIndexPath(pf::TableView& tableView,
                                                           const pf::IndexPath& indexPath) override;

    pf::TableView* tableView() const { return tableView_.get(); }
    // An empty array from viewDidLoad until an answer arrives, then the answer as received.
    const pf::Value& list() const { return list_; }

private:
    pf::Weak<pf::TableView> tableView_;
    // Read by the row count and the row filling; it is replaced whole by each successful answer.
    pf::Value list_;
};
