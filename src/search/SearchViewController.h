#pragma once
// The site search "搜索", shown modally in a ToolNavigationController: a keyword field, a row of
// filter buttons (全部, 资讯, 景点, 酒店, 攻略) and the results page by page, each opening its
// detail screen through ContentModelRouting (tour lines excepted).
//
// The keyword and the filter make the result set, which a PagedQuery holds: they are taken when a
// search starts (the search button, a filter button, and the first request with the empty field as
// the screen opens), so editing the field does not change the search the footer pages through; a
// new search starts at page 1 with an empty table and the footer shown again, and answers of an
// earlier search are dropped. One page is on its way at a time, and the overlay "正在加载..."
// follows it (it ends with the page's answer or failure, or when a new search starts). A page that
// brings no results shows "搜索关键字有误" and is asked again by the next pull; so is a page that
// failed, which says "网络异常，请稍后再试". Each page is ordered by distance from the last stored
// location.

#include "platform/foundation/Value.h"
#include "platform/location/Location.h"
#include "platform/ui/controls/Button.h"
#include "platform/ui/controls/TextField.h"
#include "platform/ui/lists/LoadMoreFooter.h"
#include "platform/ui/lists/TableView.h"
#include "platform/ui/controllers/ViewController.h"
#include "platform/foundation/Weak.h"
#include "src/net/PagedQuery.h"

#include <memory>
#include <optional>
#include <vector>

class SearchViewController : public pf::ViewController,
                             public pf::TableViewDataSource,
                             public pf::TableViewDelegate,
                             public pf::TextFieldDelegate {
public:
    // The filter buttons' tags.
    enum FilterTag { All = 1, Channel = 2, Attractions = 3, Hotels = 4, Guides = 5 };
    static constexpr int searchChannelId = 103;

    SearchViewController();
    ~SearchViewController() override;

    void loadView() override;
    void viewDidLoad() override;

    // Actions.
    void search();
    void filterBtnClick(pf::Button* sender);
    void back();
    // The load-more footer, started at once.
    void getMoreData();
    void footerRereshing();
    // A new search for the keyword with the selected filter.
    void pushToResultController(const QString& keyword);
    // Asks for the next page of the search shown.
    void reloadData();

    // The extra request key and value of a filter button's tag ("channelId" 103, "modelId" 10, 11,
    // 12); none for "all".
    static std::optional<std::pair<QString, int>> filterOf(int tag);
    // The records ordered by distance from the coordinate, nearest first; each record's "distance"
    // (metres) is set.
    static pf::Array sortedByDistance(const pf::Array& records, pf::LocationCoordinate2D from);

    // Outlets and state.
    pf::TextField* inputView() const { return inputView_.get(); }
    pf::View* filterView() const { return filterView_.get(); }
    pf::Button* allDataBtn() const { return allDataBtn_.get(); }
    pf::Button* searchButton() const { return searchButton_.get(); }
    pf::Button* selectedButton() const { return selected_.get(); }
    pf::TableView* tableView() const { return tableView_.get(); }
    pf::LoadMoreFooter* footer() const { return footer_.get(); }
    // The HotspotAll records shown, in the order shown.
    const pf::Array& results() const { return results_; }
    const PagedQuery& paging() const { return paging_; }
    // The keyword of the search shown.
    QString keyword() const;
    pf::LocationCoordinate2D lastCl() const { return lastCl_; }

    int tableViewNumberOfRowsInSection(pf::TableView& tableView, int section) override;
    std::shared_ptr<pf::TableViewCell> tableViewCellForRowAtIndexPath(pf::TableView& tableView,
                                                                      const pf::IndexPath& indexPath) override;
    std::optional<double> tableViewHeightForRowAtIndexPath(pf::TableView& tableView,
                                                           const pf::IndexPath& indexPath) override;
    void tableViewDidSelectRowAtIndexPath(pf::TableView& tableView, const pf::IndexPath& indexPath) override;
    bool textFieldShouldReturn(pf::TextField& field) override;

    void touchesBegan(const pf::Touch& touch) override;

private:
    // A new result set of the keyword and the selected filter, into an empty table.
    void startSearch(const QString& keyword);
    void takePage(const PagedQuery::Page& page, const pf::Value& result);

    pf::Weak<pf::TextField> inputView_;
    pf::Weak<pf::View> filterView_;
    pf::Weak<pf::Button> allDataBtn_, searchButton_;
    pf::Weak<pf::Button> selected_;
    pf::Weak<pf::TableView> tableView_;
    std::shared_ptr<pf::LoadMoreFooter> footer_;
    pf::Array results_;
    PagedQuery paging_{QStringLiteral("pageNo")};
    pf::LocationCoordinate2D lastCl_;
};
