#pragma once
// The root of the tab "专题": the special topics as large banner rows (page 1 of the topic list);
// a tap opens the topic. Its "back" item selects the home tab.

#include "platform/foundation/Value.h"
#include "platform/ui/controls/ActivityIndicatorView.h"
#include "platform/ui/lists/TableView.h"
#include "platform/ui/controllers/ViewController.h"
#include "platform/foundation/Weak.h"
#include "src/net/RequestToken.h"

class SpecialTopicViewController : public pf::ViewController,
                                   public pf::TableViewDataSource,
                                   public pf::TableViewDelegate {
public:
    SpecialTopicViewController();

    void loadView() override;
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    // Selects tab 0 (the home page).
    void back();

    // The SpecialTopic records shown.
    const pf::Array& list() const { return list_; }
    pf::TableView* tableView() const { return tableView_.get(); }
    pf::ActivityIndicatorView* mask() const { return mask_.get(); }

    int tableViewNumberOfRowsInSection(pf::TableView& tableView, int section) override;
    std::shared_ptr<pf::TableViewCell> tableViewCellForRowAtIndexPath(pf::TableView& tableView,
                                                                      const pf::IndexPath& indexPath) override;
    std::optional<double> tableViewHeightForRowAtIndexPath(pf::TableView& tableView,
                                                           const pf::IndexPath& indexPath) override;
    void tableViewDidSelectRowAtIndexPath(pf::TableView& tableView, const pf::IndexPath& indexPath) override;

private:
    pf::Array list_;
    pf::Weak<pf::TableView> tableView_;
    pf::Weak<pf::ActivityIndicatorView> mask_;
    // The list's request; the spinner follows it.
    RequestToken loading_;
};
