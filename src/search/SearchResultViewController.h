#pragma once
// The results of one given keyword "搜索结果" as list rows with picture, address, telephone, the
// hotels' stars and the distance from the last stored location; a tap opens the result's detail
// screen as the search does. No screen of the app opens it.

#include "platform/foundation/Value.h"
#include "platform/location/Location.h"
#include "platform/ui/controls/ActivityIndicatorView.h"
#include "platform/ui/lists/TableView.h"
#include "platform/ui/controllers/ViewController.h"
#include "platform/foundation/Weak.h"
#include "src/net/RequestToken.h"

class ImageTitleContentCell;

class SearchResultViewController : public pf::ViewController,
                                   public pf::TableViewDataSource,
                                   public pf::TableViewDelegate {
public:
    QString keyword() const { return keyword_; }
    void setKeyword(const QString& keyword) { keyword_ = keyword; }

    void loadView() override;
    void viewDidLoad() override;
    // Asks for the keyword's results.
    void reloadData();

    const pf::Array& results() const { return results_; }
    pf::TableView* tableView() const { return tableView_.get(); }
    pf::ActivityIndicatorView* mask() const { return mask_.get(); }

    // Fills a row from a result record.
    static void fill(ImageTitleContentCell& cell, const pf::Value& record);

    int tableViewNumberOfRowsInSection(pf::TableView& tableView, int section) override;
    std::shared_ptr<pf::TableViewCell> tableViewCellForRowAtIndexPath(pf::TableView& tableView,
                                                                      const pf::IndexPath& indexPath) override;
    std::optional<double> tableViewHeightForRowAtIndexPath(pf::TableView& tableView,
                                                           const pf::IndexPath& indexPath) override;
    void tableViewDidSelectRowAtIndexPath(pf::TableView& tableView, const pf::IndexPath& indexPath) override;

private:
    QString keyword_;
    pf::Array results_;
    pf::LocationCoordinate2D lastCl_;
    RequestToken request_;
    pf::Weak<pf::TableView> tableView_;
    pf::Weak<pf::ActivityIndicatorView> mask_;
};
