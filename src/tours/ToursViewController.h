#pragma once
// The list "推荐路线" of recommended tour lines (content channel 169, model 13): a row per line with
// its picture and title, at most two pages, and a filter panel with one section "日程" (trip
// length) that slides in from the right. A tapped row opens the line's detail.
//
// The first page goes out with the service's own default parameters; every later page, and every
// page after a change of the day filter, carries "channelIds" 169, "modelIds" 13 (numbers),
// "pageNo" and the chosen day's "tagIds". A change of the day filter starts a new result set at
// page 1 (a PagedQuery with a limit of two pages): answers of an earlier set are dropped. Every
// answer arrives on the main run loop; with no network nothing is sent and the indicator keeps
// turning. The home page opens it with the layout "ToursView".

#include "platform/foundation/Value.h"
#include "platform/ui/controllers/ViewController.h"
#include "platform/ui/controls/ActivityIndicatorView.h"
#include "platform/ui/lists/LoadMoreFooter.h"
#include "platform/ui/lists/TableView.h"
#include "platform/foundation/Weak.h"
#include "src/net/PagedQuery.h"
#include "src/widgets/FilterPanelSlide.h"
#include "src/widgets/FilterPanelSource.h"
#include "src/widgets/FilterView.h"

#include <QString>

#include <memory>
#include <optional>

class ToursViewController : public pf::ViewController, public pf::TableViewDataSource, public pf::TableViewDelegate {
public:
    static constexpr const char* layoutName = "ToursView";
    static constexpr int kChannelId = 169;
    static constexpr int kModelId = 13;
    // Registers the layouts "ToursView" and "TourViewCell"; safe to repeat.
    static void registerLayouts();

    explicit ToursViewController(const QString& nibName = QString::fromLatin1(layoutName));
    ~ToursViewController() override;

    // The next page to ask for (from 1) and the paging of the result set shown.
    int page() const { return paging_.pageNo(); }
    const PagedQuery& paging() const { return paging_; }
    // The parameters of the next page request after the first: the channel, the model, the
    // chosen day's "tagIds" when there is one, and "pageNo".
    pf::Dictionary param() const;
    // The tour-line items shown (raw items of the answers).
    const pf::Array& dataArray() const { return dataArray_; }
    // {"dayList": [{"name", "value"}, ...]}: "一日游" 1904, "二日游" 1024, "三日游" "3099".
    const pf::Value& dataOfFilter() const { return dataOfFilter_; }
    FilterView* filterView() const { return filterPanel_.panel(); }
    bool isShow() const { return filterPanel_.isShown(); }
    // The day list, whatever the position.
    pf::Value fetchedAndSortWithValid(int section) const;

    // Outlets of the layout.
    pf::TableView* table() const { return table_.get(); }
    pf::ActivityIndicatorView* mask() const { return mask_.get(); }
    pf::LoadMoreFooter* footer() const { return footer_.get(); }

    void viewDidLoad() override;
    // Title view "推荐路线", the tab bar hidden, the back and filter items, each time.
    void viewWillAppear(bool animated) override;

    // Actions: the footer's next page; the filter panel in or out (0.5 seconds); back.
    void loadData();
    void filter();

    // A tap on a day choice: a new result set with its value as "tagIds", or without once the
    // choice is deselected; the panel slides out.
    void filterViewDidSelectedAtIndexPathWithSelStatus(FilterView& view, const pf::IndexPath& indexPath,
                                                       bool selected);

    int tableViewNumberOfRowsInSection(pf::TableView& tableView, int section) override;
    std::shared_ptr<pf::TableViewCell> tableViewCellForRowAtIndexPath(pf::TableView& tableView,
                                                                      const pf::IndexPath& indexPath) override;
    std::optional<double> tableViewHeightForRowAtIndexPath(pf::TableView& tableView,
                                                           const pf::IndexPath& indexPath) override;
    void tableViewDidSelectRowAtIndexPath(pf::TableView& tableView, const pf::IndexPath& indexPath) override;

private:
    static std::vector<std::shared_ptr<pf::View>> buildLayout(pf::Responder* owner);
    // Sends a page; `serviceDefault`: without parameters, so the service posts its own.
    void request(const PagedQuery::Page& page, bool serviceDefault);
    void received(const PagedQuery::Page& page, const pf::Value& list);
    void setFilterItem(const QString& image);

    PagedQuery paging_{QStringLiteral("pageNo")};
    pf::Array dataArray_;
    pf::Value dataOfFilter_;
    FilterPanelSource filterSource_;
    FilterPanelSlide filterPanel_;
    std::shared_ptr<pf::LoadMoreFooter> footer_;

    pf::Weak<pf::TableView> table_;
    pf::Weak<pf::ActivityIndicatorView> mask_;
};
