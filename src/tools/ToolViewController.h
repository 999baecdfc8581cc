#pragma once
// The root of the tab "工具": a menu of nine rows that opens the travel tools (weather, flights,
// buses, coaches, trains, the enterprise directory), calls the tourism hotline and shows the
// official account and microblog pages.

#include "platform/ui/lists/TableView.h"
#include "platform/ui/controllers/ViewController.h"
#include "platform/foundation/Weak.h"

#include <QStringList>

class ToolViewController : public pf::ViewController,
                           public pf::TableViewDataSource,
                           public pf::TableViewDelegate {
public:
    ToolViewController();

    void loadView() override;
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;

    // Selects tab 0 (the home page).
    void back();

    int tableViewNumberOfRowsInSection(pf::TableView& tableView, int section) override;
    std::shared_ptr<pf::TableViewCell> tableViewCellForRowAtIndexPath(pf::TableView& tableView,
                                                                      const pf::IndexPath& indexPath) override;
    std::optional<double> tableViewHeightForRowAtIndexPath(pf::TableView& tableView,
                                                           const pf::IndexPath& indexPath) override;
    void tableViewDidSelectRowAtIndexPath(pf::TableView& tableView, const pf::IndexPath& indexPath) override;

    const QStringList& list() const { return list_; }
    const QStringList& imageList() const { return imageList_; }
    pf::TableView* tableView() const { return tableView_.get(); }

private:
    QStringList list_;
    QStringList imageList_;
    pf::Weak<pf::TableView> tableView_;
};
