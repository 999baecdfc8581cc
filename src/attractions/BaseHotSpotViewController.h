#pragma once
// The list screen of attractions and hotels: it waits for the first location fix (or its failure),
// then loads the content server's list page by page through a load-more footer, shows each record
// with its distance from the user, searches by keyword, filters by the three tag sections of
// TagFilterSections (set up by the subclasses), opens the nearby map with the loaded records and
// the detail screen of a tapped row.
//
// The search text and the filter keys make the query of a result set, which a PagedQuery holds
// with the paging: a search or a change of the filter starts a new result set (page 1, an empty
// table), every page request carries the whole query ("search", the filter keys and "pageNo"),
// answers of an earlier result set are dropped, and once the last page is in no page is asked.
// The screen keeps the table, the footer and the rows.

#include "platform/foundation/Value.h"
#include "platform/location/LocationManager.h"
#include "platform/ui/controls/ActivityIndicatorView.h"
#include "platform/ui/lists/LoadMoreFooter.h"
#include "platform/ui/lists/TableView.h"
#include "platform/ui/controls/TextField.h"
#include "platform/ui/controllers/ViewController.h"
#include "platform/foundation/Weak.h"
#include "src/content/HotspotService.h"
#include "src/attractions/TagFilterSections.h"
#include "src/net/PagedQuery.h"
#include "src/widgets/RequestWait.h"
#include "src/widgets/FilterPanelSlide.h"
#include "src/widgets/FilterPanelSource.h"
#include "src/widgets/FilterView.h"

#include <QString>

#include <memory>
#include <optional>
#include <vector>

class BaseHotSpotViewController : public pf::ViewController,
                                  public pf::TableViewDataSource,
                                  public pf::TableViewDelegate,
                                  public pf::TextFieldDelegate,
                                  public pf::LocationManagerDelegate {
public:
    static constexpr const char* layoutName = "BaseHotSpotView";
    // Registers the layouts "BaseHotSpotView", "GoWhereView" and "LiveWhereView" (all the same
    // screen layout) and the row layout; safe to repeat.
    static void registerLayouts();
    // The coordinate that distances are measured from when there is no fix: the configuration value
    // "Fallback Location" ("LAT LNG"), else a place outside the city.
    static pf::LocationCoordinate2D fallbackLocation();

    // Whatever the name, the layout "BaseHotSpotView" is loaded.
    explicit BaseHotSpotViewController(const QString& nibName = QString());
    ~BaseHotSpotViewController() override;

    // The content kind (2 attractions, 6 hotels); set before the view loads.
    int hotSpotType() const { return hotSpotType_; }
    void setHotSpotType(int type) { hotSpotType_ = type; }

    // The HotspotAll records shown, in arrival order.
    const pf::Array& dataSource() const { return dataSource_; }
    const pf::Array& dataSourceTp() const { return dataSourceTp_; }
    // The paging of the result set shown: its query, the next page, the pager of the last page.
    const PagedQuery& paging() const { return paging_; }
    int pageNo() const { return paging_.pageNo(); }
    const pf::Value& pager() const { return paging_.pager(); }
    // The search text and the filter keys of the result set shown.
    QString searchQuery() const;
    pf::Dictionary param() const;
    pf::LocationCoordinate2D userLocal() const { return userLocal_; }
    pf::LocationManager* locationManager() const { return locationManager_.get(); }
    HotspotService& iservice() { return iservice_; }

    // Outlets of the layout.
    pf::TableView* tableView() const { return tableView_.get(); }
    pf::TextField* searchText() const { return searchText_.get(); }
    pf::ActivityIndicatorView* activityIndicator() const { return activityIndicator_.get(); }
    pf::Button* searchButton() const { return searchButton_.get(); }
    pf::Button* mapButton() const { return mapButton_.get(); }
    // The load-more footer, once loading has started.
    pf::LoadMoreFooter* footer() const { return footer_.get(); }

    // The filter panel (subclasses set it up): the tag dictionary, the panel, whether it is shown.
    const pf::Value& dataOfFilter() const { return dataOfFilter_; }
    FilterView* filterView() const { return filterPanel_.panel(); }
    bool isShow() const { return filterPanel_.isShown(); }
    // The tag list of a filter position (0, 1, 2); nothing for other positions or without a filter.
    pf::Value fetchedAndSortWithValid(int section) const;

    void viewDidLoad() override;

    // Actions.
    void search();
    void mapShow();
    // Slides the filter panel in from the right edge, or out again (0.5 seconds).
    void filter();

    // Loading.
    void setupRefresh();
    void footerRereshing();
    void responseWithData(const pf::Value& list);
    void tableRefresh();
    // A new result set with the filter keys.
    virtual void reloadData(const pf::Dictionary& param);

    // Table.
    int tableViewNumberOfRowsInSection(pf::TableView& tableView, int section) override;
    std::shared_ptr<pf::TableViewCell> tableViewCellForRowAtIndexPath(pf::TableView& tableView,
                                                                      const pf::IndexPath& indexPath) override;
    std::optional<double> tableViewHeightForRowAtIndexPath(pf::TableView& tableView,
                                                           const pf::IndexPath& indexPath) override;
    void tableViewDidSelectRowAtIndexPath(pf::TableView& tableView, const pf::IndexPath& indexPath) override;

    bool textFieldShouldReturn(pf::TextField& field) override;

    void locationManagerDidUpdateLocations(pf::LocationManager& manager,
                                           const std::vector<pf::Location>& locations) override;
    void locationManagerDidFailWithError(pf::LocationManager& manager, const pf::LocationError& error) override;

    // A tap on a filter choice (the panel's source passes it on): a new result set with the
    // choice's value under its section's key, or without that key once deselected.
    void filterViewDidSelectedAtIndexPathWithSelStatus(FilterView& view, const pf::IndexPath& indexPath,
                                                       bool selected);

protected:
    // The subclasses' set-up: an empty filter, the filter item on the right, the tag file's
    // dictionary and the panel, just right of the screen.
    void setupFilter(const TagFilterSections& sections);
    // Whether rows are deselected after a tap.
    virtual bool deselectsTappedRow() const { return false; }

    // The activity indicator: it turns from the view's load, and again from a new result set that
    // the subclass starts, until the first page asked after it ends (a footer's later pages leave it
    // alone).
    requestwait::Spinner maskWait_;

private:
    static std::vector<std::shared_ptr<pf::View>> buildLayout(pf::Responder* owner);
    // Sets the query of the search text and the filter keys and starts a new result set.
    void startResultSet(const QString& search, const pf::Dictionary& filter);
    void setFilterItem(const QString& image);

    int hotSpotType_ = HotspotService::kAttractionType;
    pf::Array dataSource_;
    pf::Array dataSourceTp_;
    PagedQuery paging_{QStringLiteral("pageNo")};
    pf::LocationCoordinate2D userLocal_;
    std::unique_ptr<pf::LocationManager> locationManager_;
    HotspotService iservice_;
    std::shared_ptr<pf::LoadMoreFooter> footer_;

    pf::Weak<pf::TableView> tableView_;
    pf::Weak<pf::TextField> searchText_;
    pf::Weak<pf::ActivityIndicatorView> activityIndicator_;
    pf::Weak<pf::Button> searchButton_, mapButton_;

    FilterPanelSource filterSource_;
    pf::Value dataOfFilter_;
    FilterPanelSlide filterPanel_;
};
