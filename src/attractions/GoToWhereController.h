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
#include "src/attractions/AttractionDetailScreen.h"

#include <memory>

class GoToWhereController : public AttractionDetailScreen {
public:
    static constexpr const char* layoutName = "GoToWhere";
    static constexpr double kMeasureDelay = 1.0;      // seconds from the page's load to its measuring
    // Registers the layouts "GoToWhere" and "ZijingdianCell"; safe to repeat.
    static void registerLayouts();

    GoToWhereController();
    ~GoToWhereController() override;

    // Whether the page has been laid out (once the introduction was measured). The travel tips
    // (`lvyoutieshiString`) are never set on this screen.
    bool laidOut() const { return laidOut_; }

    // Outlets of the layout (sections held by the screen; a dropped section is null).
    pf::View* levelView() const { return levelView_.get(); }
    pf::View* priceView() const { return priceView_.get(); }
    pf::View* timeView() const { return timeView_.get(); }
    pf::View* phoneView() const { return phoneView_.get(); }
    pf::View* addressView() const { return addressView_.get(); }
    pf::View* buttonView() const { return buttonView_.get(); }
    pf::View* detailView() const { return detailView_.get(); }
    pf::View* zijingdianView() const { return childSection_.get(); }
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
    pf::TableView* zitableView() const { return childTable(); }

    void viewDidLoad() override;
    void viewDidDisappear(bool animated) override;

    // Steps.
    void initScrollView();
    void initWithPhotoShowView();
    void initWithLevelView();
    void initWithDetailView();
    void initWithZijingdianView();
    void initWithLvyoutieshiView() {}
    void layouScrollView();
    // Reads the introduction's height and lays the page out.
    void delayedDidFinish(pf::WebView& view);

    // No audio player is ever made: these do nothing, and no progress timer runs for it, so the
    // screen at rest lets the run loop rest.
    void playProgress() {}
    void audioPlayerDidFinishPlaying(bool) {}

    // The introduction page.
    void webViewDidFinishLoad(pf::WebView& view) override;
    // An introduction that cannot be loaded is not measured: a second later the page is laid out
    // without measuring it.
    void webViewDidFailLoadWithError(pf::WebView& view, const QString& error) override;

protected:
    void detailDidLoad() override { initScrollView(); }
    void childrenDidLoad() override { initWithZijingdianView(); }
    std::shared_ptr<AttractionDetailScreen> makeChild() const override;

private:
    static std::vector<std::shared_ptr<pf::View>> buildLayout(pf::Responder* owner);

    bool laidOut_ = false;
    pf::Clock::TimerId measureTimer_ = 0;  // the introduction's measuring, once scheduled

    std::shared_ptr<pf::View> levelView_, priceView_, timeView_, phoneView_, addressView_, buttonView_, detailView_,
        lvyoutieshiView_, audioView_;
    pf::Weak<pf::Label> levelLabel_, priceLabel_, priceDetail_, timeLabel_, phoneLabel_, addressLabel_, distanceLabel_;
    pf::Weak<pf::WebView> detailWebView_, lvyoutieshiWebView_;
};
