#pragma once
// The detail screen of one hotel (layout "LiveWhereDetailView"): the picture slideshow with the
// star rating and the favourite button, the address, the booking telephone and the distance, the
// buttons for the map point, the call, the booking page and the nearby map, and the hotel's
// description as a web page sized to its content.
//
// Openers set `ID` and push it. The detail request fills the screen and stacks its three blocks;
// the description's page reports its height once loaded and the page is stacked again. Stars
// follow the hotel list's rule (class 1–4 shows 6 − class stars, any other class none). The
// spinner turns until the detail is in or failed, and from "see more" until its page is in; the
// overlay "正在加载..." shows until the description has been measured or failed. Everything runs on the main run loop; answers after the screen has gone are dropped.

#include "platform/foundation/Value.h"
#include "platform/location/Location.h"
#include "platform/ui/controls/ActivityIndicatorView.h"
#include "platform/ui/controls/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/WebView.h"
#include "platform/foundation/Weak.h"
#include "src/widgets/RequestWait.h"
#include "platform/ui/controllers/ViewController.h"
#include "src/store/BaseDomain.h"
#include "src/widgets/ImageScrollView.h"
#include "src/widgets/OStart.h"

#include <QString>

#include <memory>
#include <vector>

namespace pf {
class ProgressHUD;
}

class LiveWhereDetailViewController : public pf::ViewController,
                                      public pf::WebViewDelegate,
                                      public ImageScrollViewDelegate {
public:
    static constexpr const char* layoutName = "LiveWhereDetailView";
    static constexpr double kBlockGap = 10;  // between the stacked blocks
    static void registerLayout();

    // Whatever the name, the layout "LiveWhereDetailView" is loaded.
    explicit LiveWhereDetailViewController(const QString& nibName = QString());
    ~LiveWhereDetailViewController() override;

    QString ID() const { return ID_; }
    void setID(const QString& id) { ID_ = id; }

    std::shared_ptr<BaseDomain> hotspotData() const { return hotspotData_; }
    const std::vector<std::shared_ptr<BaseDomain>>& images() const { return images_; }
    pf::LocationCoordinate2D userLocal() const { return userLocal_; }
    double lastY() const { return lastY_; }
    bool descriptionMeasured() const { return measured_; }
    pf::ProgressHUD* hud() { return requestwait::shownOverlay(*this); }

    // Outlets of the layout.
    pf::ScrollView* scrollView() const { return scrollView_.get(); }
    pf::View* tupianlunboView() const { return tupianlunboView_.get(); }
    pf::View* baseinfoView() const { return baseinfoView_.get(); }
    pf::View* xiangqingjieshaoView() const { return xiangqingjieshaoView_.get(); }
    pf::WebView* lbjingdianjieshao() const { return web_.get(); }
    pf::Label* lbTel() const { return lbTel_.get(); }
    pf::Label* lbAddress() const { return lbAddress_.get(); }
    pf::Label* lbDistance() const { return lbDistance_.get(); }
    pf::Label* lbDetail() const { return lbDetail_.get(); }
    pf::ImageView* detailImage() const { return detailImage_.get(); }
    pf::ActivityIndicatorView* loadActive() const { return loadActive_.get(); }
    pf::Button* seeMore() const { return seeMore_.get(); }
    pf::Button* locationButton() const { return locationButton_.get(); }
    pf::Button* telButton() const { return telButton_.get(); }
    pf::Button* bookingButton() const { return bookingButton_.get(); }
    pf::Button* surroundingButton() const { return surroundingButton_.get(); }
    // Made with the detail.
    ImageScrollView* imageScrollView() const { return imageScrollView_.get(); }
    OStart* stars() const { return stars_.get(); }
    pf::Button* favorBtn() const { return favorBtn_.get(); }

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;

    void loadData();
    void showDetailWithImageList();
    void layoutScrollView();
    // Adds the block to the page at y; answers y plus its height plus the gap.
    double currentYByAddView(pf::View& view, double lastY);

    // Actions.
    void location();
    void searchSurrounding();
    void tel();
    void onLineBookingbtnClick();
    void seeMoreBtnClick();
    void didFavorBtnClicked();
    void showAlertWithMessage(const QString& message);

    bool webViewShouldStartLoadWithRequest(pf::WebView& view, const QUrl& url, pf::WebViewNavigationType type) override;
    void webViewDidFinishLoad(pf::WebView& view) override;
    void webViewDidFailLoadWithError(pf::WebView& view, const QString& error) override;
    void imageScrollViewDidImageClickedAtIndex(ImageScrollView& view, unsigned index) override;

private:
    void stopPageSpinner();
    static std::vector<std::shared_ptr<pf::View>> buildLayout(pf::Responder* owner);
    pf::Value field(const QString& key) const;
    QString description() const;
    void showDescriptionPage();

    QString ID_;
    std::shared_ptr<BaseDomain> hotspotData_;
    std::vector<std::shared_ptr<BaseDomain>> images_;
    pf::LocationCoordinate2D userLocal_;
    double lastY_ = 0;
    bool measured_ = false;  // the description has reported its height (or failed)
    requestwait::Wait loadWait_;     // the detail, or the page "see more" shows: the spinner turns
    requestwait::Wait measureWait_;  // the description being measured: the overlay shows

    std::shared_ptr<pf::View> tupianlunboView_, baseinfoView_, xiangqingjieshaoView_;
    std::shared_ptr<ImageScrollView> imageScrollView_;
    std::shared_ptr<OStart> stars_;
    std::shared_ptr<pf::Button> favorBtn_;
    pf::Weak<pf::ScrollView> scrollView_;
    pf::Weak<pf::WebView> web_;
    pf::Weak<pf::Label> lbTel_, lbAddress_, lbDistance_, lbDetail_;
    pf::Weak<pf::ImageView> detailImage_;
    pf::Weak<pf::ActivityIndicatorView> loadActive_;
    pf::Weak<pf::Button> seeMore_, locationButton_, telButton_, bookingButton_, surroundingButton_;
};
