#pragma once
// The older, smaller attraction detail (layout "GoToWhere"): the picture strip with the favourite
// button, the facts (category, price, opening time, telephone, address and distance), the
// introduction as a web page sized to its content, and the sub-attractions. No media, map or
// booking actions. No screen of the app opens it; its sub-attraction rows push a new one, and the
// scene "GoToWhereController" of storyboard "Main" makes one for the configured attraction.
//
// The page is laid out once: about one second after the introduction page has finished loading,
// when its height is read. A sub-attraction list that arrives later fills the table, but its
// section is only on the page if the list was there when the page was laid out. An introduction
// that fails to load is never measured, so the page is then never laid out. Everything runs on
// the main run loop; answers and timers that come after the screen has gone are dropped.

#include "platform/foundation/Clock.h"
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

#include <QString>

#include <memory>
#include <optional>
#include <vector>

namespace pf {
class ProgressHUD;
}

class GoToWhereController : public pf::ViewController,
                            public pf::TableViewDataSource,
                            public pf::TableViewDelegate,
                            public pf::WebViewDelegate {
public:
    static constexpr const char* layoutName = "GoToWhere";
    static constexpr double kPageWidth = 320;
    static constexpr double kChildRowHeight = 100;
    static constexpr double kChildSectionExtra = 74;  // the sub-attraction section beyond its rows
    static constexpr double kMeasureDelay = 1.0;      // seconds from the page's load to its measuring
    // Registers the layouts "GoToWhere" and "ZijingdianCell"; safe to repeat.
    static void registerLayouts();

    GoToWhereController();
    ~GoToWhereController() override;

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
    QString lvyoutieshiString() const { return lvyoutieshiString_; }  // never set
    pf::LocationCoordinate2D userLocal() const { return userLocal_; }
    double lastY() const { return lastY_; }
    // The tag names joined by "/".
    QString joinedTags() const;
    // Whether the page has been laid out (once the introduction was measured).
    bool laidOut() const { return laidOut_; }
    pf::ProgressHUD* hud() const { return hud_.get(); }

    // Outlets of the layout (sections held by the screen; a dropped section is null).
    pf::ScrollView* scrollView() const { return scrollView_.get(); }
    pf::View* photoShowView() const { return photoShowView_.get(); }
    pf::View* levelView() const { return levelView_.get(); }
    pf::View* priceView() const { return priceView_.get(); }
    pf::View* timeView() const { return timeView_.get(); }
    pf::View* phoneView() const { return phoneView_.get(); }
    pf::View* addressView() const { return addressView_.get(); }
    pf::View* buttonView() const { return buttonView_.get(); }
    pf::View* detailView() const { return detailView_.get(); }
    pf::View* zijingdianView() const { return zijingdianView_.get(); }
    pf::View* lvyoutieshiView() const { return lvyoutieshiView_.get(); }
    pf::View* audioView() const { return audioView_.get(); }
    pf::Label* levelLabel() const { return levelLabel_.get(); }
    pf::Label* priceLabel() const { return priceLabel_.get(); }
    pf::Label* priceDetail() const { return priceDetail_.get(); }
    pf::Label* timeLabel() const { return timeLabel_.get(); }
    pf::Label* phoneLabel() const { return phoneLabel_.get(); }
    pf::Label* addressLabel() const { return addressLabel_.get(); }
    pf::Label* distanceLabel() const { return distanceLabel_.get(); }
    pf::WebView* detailWebView() const { return detailWebView_.get(); }
    pf::WebView* lvyoutieshiWebView() const { return lvyoutieshiWebView_.get(); }
    pf::TableView* zitableView() const { return zitableView_.get(); }
    pf::ActivityIndicatorView* mask() const { return mask_.get(); }
    ImageScrollView* imageScrollView() const { return imageScrollView_.get(); }
    pf::Button* favorBtn() const { return favorBtn_.get(); }

    void viewDidLoad() override;
    void viewDidDisappear(bool animated) override;

    // Steps.
    void loadData();
    void initScrollView();
    void initWithPhotoShowView();
    void initWithLevelView();
    void initWithDetailView();
    void loadChildData();
    void initWithZijingdianView();
    void initWithLvyoutieshiView() {}
    void layouScrollView();
    // Adds the view to the page with its top at y; answers y plus its height.
    double currentYByAddView(pf::View& view, double lastY);
    // Reads the introduction's height and lays the page out.
    void delayedDidFinish(pf::WebView& view);

    // No audio player is ever made: these do nothing.
    void playProgress() {}
    void audioPlayerDidFinishPlaying(bool) {}

    // Actions.
    void didFavorBtnClicked();

    // Table of sub-attractions.
    int tableViewNumberOfRowsInSection(pf::TableView& tableView, int section) override;
    std::shared_ptr<pf::TableViewCell> tableViewCellForRowAtIndexPath(pf::TableView& tableView,
                                                                      const pf::IndexPath& indexPath) override;
    std::optional<double> tableViewHeightForRowAtIndexPath(pf::TableView& tableView,
                                                           const pf::IndexPath& indexPath) override;
    void tableViewDidSelectRowAtIndexPath(pf::TableView& tableView, const pf::IndexPath& indexPath) override;

    // The introduction page.
    bool webViewShouldStartLoadWithRequest(pf::WebView& view, const QUrl& url, pf::WebViewNavigationType type) override;
    void webViewDidFinishLoad(pf::WebView& view) override;
    // An introduction that cannot be loaded is not measured: a second later the page is laid out
    // without measuring it.
    void webViewDidFailLoadWithError(pf::WebView& view, const QString& error) override;

private:
    static std::vector<std::shared_ptr<pf::View>> buildLayout(pf::Responder* owner);
    pf::Value field(const QString& key) const;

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
    bool laidOut_ = false;
    std::shared_ptr<pf::ProgressHUD> hud_;
    pf::Clock::TimerId timer_ = 0;        // the audio progress timer
    pf::Clock::TimerId measureTimer_ = 0;  // the introduction's measuring, once scheduled

    std::shared_ptr<pf::View> photoShowView_, levelView_, priceView_, timeView_, phoneView_, addressView_, buttonView_,
        detailView_, zijingdianView_, lvyoutieshiView_, audioView_;
    std::shared_ptr<ImageScrollView> imageScrollView_;
    std::shared_ptr<pf::Button> favorBtn_;
    pf::Weak<pf::ScrollView> scrollView_;
    pf::Weak<pf::Label> levelLabel_, priceLabel_, priceDetail_, timeLabel_, phoneLabel_, addressLabel_, distanceLabel_;
    pf::Weak<pf::WebView> detailWebView_, lvyoutieshiWebView_;
    pf::Weak<pf::TableView> zitableView_;
    pf::Weak<pf::ActivityIndicatorView> mask_;
};
