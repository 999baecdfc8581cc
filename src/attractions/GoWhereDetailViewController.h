#pragma once
// The detail screen of one attraction or sub-attraction (layout "GoWhereDetailView"): one page of
// stacked sections: the picture strip with the favourite button, the basic facts (category,
// price, opening time, telephone, address and distance, the row of buttons), the media list panel
// when shown, the introduction as a web page sized to its content, the sub-attractions and the
// travel tips as a second sized web page. Its buttons call the telephone, show the point on the
// map, open the nearby map, the tour line, the booking page, the media and the favourite toggle.
//
// Openers set `ID` (and, for a sub-attraction, `liebie`) and push it. The detail request fills
// the screen and starts the sub-attraction request, whose answer lays the page out; each sized
// page reports its height once loaded and the page is stacked again. Everything runs on the main
// run loop; answers that arrive after the screen has gone are dropped.
//
// The buttons reach the other areas through what those register: the nearby map is the scene
// "SurroundingViewController" of storyboard "Main", a tour line the tour-line destination of
// ContentModelRouting, the tour-line list the home page's Tours screen, and the media part the
// maker registered with `registerMediaPart` (installed with the attraction screens). A button
// whose screen is not registered (a screen built alone, as in a test) opens nothing.

#include "platform/location/Location.h"
#include "platform/foundation/Value.h"
#include "platform/ui/controls/ActivityIndicatorView.h"
#include "platform/ui/controls/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/lists/TableView.h"
#include "platform/ui/controllers/ViewController.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/WebView.h"
#include "platform/foundation/Weak.h"
#include "src/store/BaseDomain.h"
#include "src/widgets/ImageScrollView.h"

#include <QString>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace pf {
class ProgressHUD;
}

class GoWhereDetailViewController;

// The media buttons' part of an attraction detail (audio guide, video, panorama, the list panel
// and the audio panel): made for each screen by the maker that the media screens register.
class AttractionMediaPart {
public:
    virtual ~AttractionMediaPart() = default;
    // The screen has loaded (its layout and the audio panel are in place).
    virtual void screenDidLoad() {}
    // A media button: tag 1 audio guide, 2 video, 3 panorama.
    virtual void mediaButtonPressed(pf::Button& button) {}
    virtual void screenDidDisappear() {}
};

class GoWhereDetailViewController : public pf::ViewController,
                                    public pf::TableViewDataSource,
                                    public pf::TableViewDelegate,
                                    public pf::WebViewDelegate,
                                    public ImageScrollViewDelegate {
public:
    static constexpr const char* layoutName = "GoWhereDetailView";
    static constexpr double kPageWidth = 320;
    static constexpr double kChildRowHeight = 100;
    static constexpr double kChildSectionExtra = 74;  // the sub-attraction section beyond its rows
    // Registers the layouts "GoWhereDetailView" and "ZijingdianCell"; safe to repeat.
    static void registerLayouts();

    using MediaPartMaker = std::function<std::unique_ptr<AttractionMediaPart>(GoWhereDetailViewController& screen)>;
    // The media part of every screen made from now on (none: the media buttons do nothing).
    static void registerMediaPart(MediaPartMaker maker);

    // Whatever the name, the layout "GoWhereDetailView" is loaded.
    explicit GoWhereDetailViewController(const QString& nibName = QString());
    ~GoWhereDetailViewController() override;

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
    // Non-zero while the media list panel is part of the page.
    int differentIndex() const { return differentIndex_; }
    void setDifferentIndex(int index) { differentIndex_ = index; }
    // Whether each sized page has reported its height.
    bool introductionMeasured() const { return introMeasured_; }
    bool tipsMeasured() const { return tipsMeasured_; }
    // The busy overlay while a page is being measured (null when none is up).
    pf::ProgressHUD* hud() const { return hud_.get(); }
    AttractionMediaPart* mediaPart() const { return mediaPart_.get(); }

    // Outlets of the layout: the page, its sections (held by the screen), and what they hold.
    pf::ScrollView* scrollView() const { return scrollView_.get(); }
    pf::View* photoShowView() const { return photoShowView_.get(); }
    pf::View* baseinfoView() const { return baseinfoView_.get(); }
    pf::View* jiebieView() const { return jiebieView_.get(); }
    pf::View* piaojiaView() const { return piaojiaView_.get(); }
    pf::View* shijianView() const { return shijianView_.get(); }
    pf::View* dianhuaView() const { return dianhuaView_.get(); }
    pf::View* dizhiView() const { return dizhiView_.get(); }
    pf::View* bottomView() const { return bottomView_.get(); }
    pf::View* allView() const { return allView_.get(); }
    pf::View* jingdianjieshaoView() const { return jingdianjieshaoView_.get(); }
    pf::View* tuijiejingdianView() const { return tuijiejingdianView_.get(); }
    pf::View* lvyoutieshiView() const { return lvyoutieshiView_.get(); }
    pf::View* voiceView() const { return voiceView_.get(); }
    pf::View* set() const { return set_.get(); }
    pf::Label* lbleibie() const { return lbleibie_.get(); }
    pf::Label* lbpiaoJia() const { return lbpiaoJia_.get(); }
    pf::Label* lbpiaoJiaDesc() const { return lbpiaoJiaDesc_.get(); }
    pf::Label* lbkaifangshijian() const { return lbkaifangshijian_.get(); }
    pf::Label* lblianxidianhua() const { return lblianxidianhua_.get(); }
    pf::Label* lbaddress() const { return lbaddress_.get(); }
    pf::Label* lbDistance() const { return lbDistance_.get(); }
    pf::Label* lbjingdianjieshao() const { return lbjingdianjieshao_.get(); }
    pf::Label* lbLvyouiteshi() const { return lbLvyouiteshi_.get(); }
    pf::Button* seeMore() const { return seeMore_.get(); }
    pf::WebView* lbjingdianjieshaoWebView() const { return introWeb_.get(); }
    pf::WebView* weblvyoutieshi() const { return tipsWeb_.get(); }
    pf::TableView* childTable() const { return childTable_.get(); }
    pf::ActivityIndicatorView* mask() const { return mask_.get(); }
    ImageScrollView* imageScrollView() const { return imageScrollView_.get(); }
    pf::Button* favorBtn() const { return favorBtn_.get(); }
    // The buttons of the bottom row.
    pf::Button* audio() const { return audio_.get(); }
    pf::Button* video() const { return video_.get(); }
    pf::Button* overall() const { return overall_.get(); }
    pf::Button* surroundingButton() const { return surroundingButton_.get(); }
    pf::Button* tourLineButton() const { return tourLineButton_.get(); }
    pf::Button* bookingButton() const { return bookingButton_.get(); }
    pf::Button* callButton() const { return callButton_.get(); }
    pf::Button* locationButton() const { return locationButton_.get(); }

    void viewDidLoad() override;
    void viewDidDisappear(bool animated) override;

    // Steps.
    void loadData();
    void showDetailWithHotspot();
    void loadChildData();
    void layoutbaseInfoView();
    void layoutScrollView();
    // Adds the view to the page with its top at y; answers y plus its height.
    double currentYByAddView(pf::View& view, double lastY);
    // The same inside the basic-facts block.
    double currentView(pf::View& view, double height);

    // Actions.
    void boDaAction();
    void location();
    void searchSurrounding();
    void tourLineBtnClick();
    void onLinebookingBtnClick();
    void seeMoreBtnClick();
    void didFavorBtnClicked();
    void ejectBtnChick(pf::Button* button);
    void showAlertWithMessage(const QString& message);
    // Kept for the layout's older wiring; does nothing.
    void isDisplay(pf::Button* sender) {}

    // Table of sub-attractions.
    int tableViewNumberOfRowsInSection(pf::TableView& tableView, int section) override;
    std::shared_ptr<pf::TableViewCell> tableViewCellForRowAtIndexPath(pf::TableView& tableView,
                                                                      const pf::IndexPath& indexPath) override;
    std::optional<double> tableViewHeightForRowAtIndexPath(pf::TableView& tableView,
                                                           const pf::IndexPath& indexPath) override;
    void tableViewDidSelectRowAtIndexPath(pf::TableView& tableView, const pf::IndexPath& indexPath) override;

    // The sized pages.
    bool webViewShouldStartLoadWithRequest(pf::WebView& view, const QUrl& url, pf::WebViewNavigationType type) override;
    void webViewDidFinishLoad(pf::WebView& view) override;
    void webViewDidFailLoadWithError(pf::WebView& view, const QString& error) override;

    // The picture strip: the photo browser on the tapped picture.
    void imageScrollViewDidImageClickedAtIndex(ImageScrollView& view, unsigned index) override;

private:
    static std::vector<std::shared_ptr<pf::View>> buildLayout(pf::Responder* owner);
    pf::Value field(const QString& key) const;
    void loadIntroduction();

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
    int differentIndex_ = 0;
    bool introMeasured_ = false;   // the introduction has reported its height (or failed)
    bool tipsMeasured_ = false;
    bool tipsDropped_ = false;     // the tips section has left the page for good
    std::shared_ptr<pf::ProgressHUD> hud_;
    std::unique_ptr<AttractionMediaPart> mediaPart_;

    // Sections and views that the screen holds.
    std::shared_ptr<pf::View> photoShowView_, baseinfoView_, jiebieView_, piaojiaView_, shijianView_, dianhuaView_,
        dizhiView_, bottomView_, allView_, jingdianjieshaoView_, tuijiejingdianView_, lvyoutieshiView_, voiceView_;
    std::shared_ptr<ImageScrollView> imageScrollView_;
    std::shared_ptr<pf::Button> favorBtn_;
    // Outlets inside them.
    pf::Weak<pf::ScrollView> scrollView_;
    pf::Weak<pf::View> set_;
    pf::Weak<pf::Label> lbleibie_, lbpiaoJia_, lbpiaoJiaDesc_, lbkaifangshijian_, lblianxidianhua_, lbaddress_,
        lbDistance_, lbjingdianjieshao_, lbLvyouiteshi_;
    pf::Weak<pf::Button> seeMore_, audio_, video_, overall_, surroundingButton_, tourLineButton_, bookingButton_,
        callButton_, locationButton_;
    pf::Weak<pf::WebView> introWeb_, tipsWeb_;
    pf::Weak<pf::TableView> childTable_;
    pf::Weak<pf::ActivityIndicatorView> mask_;
};
