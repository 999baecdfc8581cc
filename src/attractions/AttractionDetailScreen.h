#pragma once
// What the two attraction detail screens (GoWhereDetailViewController and the older
// GoToWhereController) share: their inputs (`ID`, `liebie`), the detail request and the
// sub-attraction request with what they keep, the picture strip with the favourite button, the
// facts' texts and which fact rows show, the page's stacking step and the sub-attraction table,
// whose rows push a new screen of the same kind. Each screen lays its page out in its own way
// through two hooks: `detailDidLoad` (the record is in) and `childrenDidLoad` (the
// sub-attractions are in, the table and its section sized; a sub-attraction request that failed
// counts as none). The spinner turns from the start until the sub-attractions are in or either
// request failed; the overlay "正在加载..." shows while
// a page is being measured (`measureWait_`). Everything runs on the main run loop; answers that
// arrive after the screen has gone are dropped.

#include "platform/foundation/Value.h"
#include "platform/location/Location.h"
#include "platform/ui/controllers/ViewController.h"
#include "platform/ui/controls/ActivityIndicatorView.h"
#include "platform/ui/controls/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/lists/TableView.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/WebView.h"
#include "platform/foundation/Weak.h"
#include "src/store/BaseDomain.h"
#include "src/widgets/ImageScrollView.h"
#include "src/widgets/RequestWait.h"

#include <QString>

#include <memory>
#include <optional>
#include <vector>

namespace pf {
class ProgressHUD;
}

class AttractionDetailScreen : public pf::ViewController,
                               public pf::TableViewDataSource,
                               public pf::TableViewDelegate,
                               public pf::WebViewDelegate {
public:
    static constexpr double kPageWidth = 320;
    static constexpr double kChildRowHeight = 100;
    static constexpr double kChildSectionExtra = 74;  // the sub-attraction section beyond its rows
    static constexpr double kPriceRowHeight = 58;     // the price row with a note of one line

    // Inputs, set before the screen loads.
    QString ID() const { return ID_; }
    void setID(const QString& id) { ID_ = id; }
    QString liebie() const { return liebie_; }
    void setLiebie(const QString& liebie) { liebie_ = liebie; }

    // The data of the screen.
    std::shared_ptr<BaseDomain> hotspotData() const { return hotspotData_; }
    const pf::Value& tags() const { return tags_; }
    const pf::Value& strokeLines() const { return strokeLines_; }
    const std::vector<std::shared_ptr<BaseDomain>>& imageList() const { return imageList_; }
    const pf::Array& childAttractionData() const { return childAttractionData_; }
    QString lvyoutieshiString() const { return lvyoutieshiString_; }
    pf::LocationCoordinate2D userLocal() const { return userLocal_; }
    double lastY() const { return lastY_; }
    // The tag names joined by "/".
    QString joinedTags() const;
    // The busy overlay while a page is being measured (null when none is up).
    pf::ProgressHUD* hud() { return requestwait::shownOverlay(*this); }

    // Outlets shared by both layouts.
    pf::ScrollView* scrollView() const { return scrollView_.get(); }
    pf::View* photoShowView() const { return photoShowView_.get(); }
    pf::TableView* childTable() const { return childTable_.get(); }
    pf::ActivityIndicatorView* mask() const { return mask_.get(); }
    ImageScrollView* imageScrollView() const { return imageScrollView_.get(); }
    pf::Button* favorBtn() const { return favorBtn_.get(); }

    // The last stored location, the back item and the detail request.
    void viewDidLoad() override;

    // The detail request; its record calls `detailDidLoad`.
    void loadData();
    // The sub-attraction request; its list stops the spinner, fills and sizes the table and its
    // section, then calls `childrenDidLoad`. A request that fails says so once and goes on as an
    // empty list, so the page is still laid out.
    void loadChildData();
    // Adds the view to the page with its top at y; answers y plus its height.
    double currentYByAddView(pf::View& view, double lastY);

    void didFavorBtnClicked();

    // Table of sub-attractions: a tap pushes a screen of the same kind with the row's id and this
    // screen's tags as its category.
    int tableViewNumberOfRowsInSection(pf::TableView& tableView, int section) override;
    std::shared_ptr<pf::TableViewCell> tableViewCellForRowAtIndexPath(pf::TableView& tableView,
                                                                      const pf::IndexPath& indexPath) override;
    std::optional<double> tableViewHeightForRowAtIndexPath(pf::TableView& tableView,
                                                           const pf::IndexPath& indexPath) override;
    void tableViewDidSelectRowAtIndexPath(pf::TableView& tableView, const pf::IndexPath& indexPath) override;

    bool webViewShouldStartLoadWithRequest(pf::WebView& view, const QUrl& url, pf::WebViewNavigationType type) override;

protected:
    explicit AttractionDetailScreen(const QString& nibName);

    virtual void detailDidLoad() = 0;
    virtual void childrenDidLoad() = 0;
    // A new screen of the same kind, for a sub-attraction.
    virtual std::shared_ptr<AttractionDetailScreen> makeChild() const = 0;

    pf::Value field(const QString& key) const;

    // The labels of the facts; a missing one is passed over.
    struct FactLabels {
        pf::Label* category = nullptr;
        pf::Label* price = nullptr;
        pf::Label* priceNote = nullptr;
        pf::View* priceRow = nullptr;
        pf::Label* time = nullptr;
        pf::Label* phone = nullptr;
        pf::Label* address = nullptr;
        pf::Label* distance = nullptr;
    };
    // The facts' texts ("无" for a missing price, note, telephone or address).
    void showFacts(const FactLabels& labels);
    // Which fact rows have content to show.
    struct FactRows {
        bool category = false, price = false, time = false, phone = false, address = false;
    };
    FactRows factRowsShown() const;
    // A new picture strip of the detail's pictures in the strip's section, the favourite button on
    // it, and the screen's title; a tap on a picture goes to `delegate` (none: nowhere).
    void showPictureStrip(ImageScrollViewDelegate* delegate);
    // Keeps the sub-attractions, sizes the table and its section to them and calls `childrenDidLoad`.
    void showChildren(const pf::Array& list);
    // Puts a panel just below the bottom of the screen, where nothing shows it yet.
    void placeBelowScreen(const std::shared_ptr<pf::View>& panel);

    QString ID_;
    QString liebie_;
    std::shared_ptr<BaseDomain> hotspotData_;
    pf::Value tags_;
    pf::Value strokeLines_;
    std::vector<std::shared_ptr<BaseDomain>> imageList_;
    pf::Array childAttractionData_;
    QString lvyoutieshiString_;
    pf::LocationCoordinate2D userLocal_;
    double lastY_ = 0;
    requestwait::Wait measureWait_;  // a page being measured: the overlay shows

    std::shared_ptr<pf::View> photoShowView_;
    // The sub-attractions' section (its title band and the table).
    std::shared_ptr<pf::View> childSection_;
    std::shared_ptr<ImageScrollView> imageScrollView_;
    std::shared_ptr<pf::Button> favorBtn_;
    pf::Weak<pf::ScrollView> scrollView_;
    pf::Weak<pf::TableView> childTable_;
    pf::Weak<pf::ActivityIndicatorView> mask_;
    requestwait::Wait detailWait_;  // the detail and then its sub-attractions: the spinner turns
};
