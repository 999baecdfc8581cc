#pragma once
// The gallery pictures as a table of large rows (picture and name), page by page through a
// load-more footer; a row opens the gallery wall. Only the storyboard scene
// "BeautyDiagramViewController" of "Main" makes this screen.

#include "platform/foundation/Value.h"
#include "platform/ui/controllers/ViewController.h"
#include "platform/ui/controls/ActivityIndicatorView.h"
#include "platform/ui/lists/LoadMoreFooter.h"
#include "platform/ui/lists/TableView.h"
#include "platform/foundation/Weak.h"
#include "src/net/RequestToken.h"

#include <memory>
#include <optional>

class BeautyDiagramViewController : public pf::ViewController,
                                    public pf::TableViewDataSource,
                                    public pf::TableViewDelegate {
public:
    static constexpr const char* sceneName = "BeautyDiagramViewController";
    static constexpr double rowHeight = 190;

    BeautyDiagramViewController();
    ~BeautyDiagramViewController() override;

    void loadView() override;
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    // The footer's refresh: the next page of the whole gallery.
    void loadMore();

    const pf::Array& rows() const { return rows_; }
    int page() const { return page_; }
    pf::TableView* table() const { return table_.get(); }
    pf::ActivityIndicatorView* mask() const { return mask_.get(); }
    pf::LoadMoreFooter* footer() const { return footer_.get(); }

    int tableViewNumberOfRowsInSection(pf::TableView& tableView, int section) override;
    std::shared_ptr<pf::TableViewCell> tableViewCellForRowAtIndexPath(pf::TableView& tableView,
                                                                      const pf::IndexPath& indexPath) override;
    std::optional<double> tableViewHeightForRowAtIndexPath(pf::TableView& tableView,
                                                           const pf::IndexPath& indexPath) override;
    void tableViewDidSelectRowAtIndexPath(pf::TableView& tableView, const pf::IndexPath& indexPath) override;

private:
    pf::Array rows_;
    int page_ = 1;
    // The page on its way: one at a time; the footer and the spinner end with it.
    RequestToken loading_;
    std::shared_ptr<pf::TableView> tableView_;
    std::shared_ptr<pf::LoadMoreFooter> footer_;
    pf::Weak<pf::TableView> table_;
    pf::Weak<pf::ActivityIndicatorView> mask_;
};
