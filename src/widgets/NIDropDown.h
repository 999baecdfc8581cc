#pragma once
// NIDropDown: a list that drops down under a control (at least 110 points wide, else its widest
// title + 30), growing to its height over 0.2 seconds. Choosing a row shrinks and removes it, then
// calls the handler with the row.

#include "platform/ui/lists/TableView.h"
#include "platform/ui/View.h"

#include <QStringList>

#include <functional>
#include <memory>

class NIDropDown : public pf::View, public pf::TableViewDataSource, public pf::TableViewDelegate {
public:
    using ClickHandle = std::function<void(int row)>;

    NIDropDown();

    static std::shared_ptr<NIDropDown> showMenuInView(pf::View* anchor, double height, const QStringList& dataArray,
                                                      ClickHandle clickHandle);
    void showMenuView(pf::View* anchor, double height, const QStringList& dataArray, ClickHandle clickHandle);
    // Shrinks over 0.3 seconds and goes, without calling the handler.
    void hideMenu();

    const QStringList& list() const { return list_; }
    pf::TableView* dataView() const { return dataView_.get(); }

    int tableViewNumberOfRowsInSection(pf::TableView& tableView, int section) override;
    std::shared_ptr<pf::TableViewCell> tableViewCellForRowAtIndexPath(pf::TableView& tableView,
                                                                      const pf::IndexPath& indexPath) override;
    std::optional<double> tableViewHeightForRowAtIndexPath(pf::TableView& tableView, const pf::IndexPath& indexPath) override;
    void tableViewDidSelectRowAtIndexPath(pf::TableView& tableView, const pf::IndexPath& indexPath) override;

private:
    void shrink(double duration, std::function<void()> then);

    QStringList list_;
    ClickHandle clickHandle_;
    std::shared_ptr<pf::TableView> dataView_;
};
