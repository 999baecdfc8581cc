/*
 * loadView builds the view tree in code, and viewDidLoad adds the title and the row layout. The
 * table shows fixed placeholder rows whatever the station.
 */
#pragma once
// A coach station's timetable (no screen opens it): the title given, a column header (layout
// "LongDistanceHeaderVeiw", so spelt) and twenty rows of the layout "LongDistanceInfoCell".

#include "platform/ui/lists/TableView.h"
#include "platform/ui/controllers/ViewController.h"
#include "platform/foundation/Weak.h"

class LongDistanceInfoViewController : public pf::ViewController,
                                       public pf::TableViewDataSource,
                                       public pf::TableViewDelegate {
public:
    LongDistanceInfoViewController();

    void loadView() override;
    void viewDidLoad() override;

    // Only stored; viewDidLoad copies it into the screen title, so a later change is not shown.
    void setTitleStr(const QString& title) { titleStr_ = title; }
    QString titleStr() const { return titleStr_; }
    pf::TableView* tableView() const { return tableView_.get(); }

    int tableViewNumberOfRowsInSection(pf::TableView& tableView, int section) override;
    std::shared_ptr<pf::TableViewCell> tableViewCellForRowAtIndexPath(pf::TableView& tableView,
                                                                      const pf::IndexPath& indexPath) override;
    std::optional<double> tableViewHeightForRowAtIndexPath(pf::TableView& tableView,
                                                           const pf::IndexPath& indexPath) override;
    std::optional<double> tableViewHeightForHeaderInSection(pf::TableView& tableView, int section) override;
    std::shared_ptr<pf::View> tableViewViewForHeaderInSection(pf::TableView& tableView, int section) override;

private:
    static void registerLayouts();

    QString titleStr_;
    // Weak, because the root view owns the table.
    pf::Weak<pf::TableView> tableView_;
};
