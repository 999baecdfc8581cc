#pragma once
// The panorama screen of one scenic area: the area's panoramas (web pages) in a full-screen web
// view, the first one (or the one of the attraction it was opened for) shown at once; a bottom bar
// with a back button, the locate control (the current panorama's title; opens the nearby map on
// it) and the panel button, which slides the panel of the area's panorama titles up and down.
// Choosing a title shows that panorama.
//
// Openers set the inputs and push it: the attraction detail gives the attraction's record and
// pictures, the panorama list the list item. Answers that arrive after the screen has gone are
// dropped. The indicator turns from the push, and again from a title chosen, until the page has
// finished or failed. Main run loop only.

#include "platform/foundation/Value.h"
#include "platform/ui/controls/ActivityIndicatorView.h"
#include "platform/ui/controls/Button.h"
#include "platform/ui/controls/Control.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/controllers/ViewController.h"
#include "platform/ui/WebView.h"
#include "platform/foundation/Weak.h"
#include "src/panorama/FullScreenTagView.h"
#include "src/store/BaseDomain.h"
#include "src/widgets/RequestWait.h"

#include <QStringList>

#include <memory>
#include <vector>

class FullScreenDetailViewController : public pf::ViewController,
                                       public pf::WebViewDelegate,
                                       public FullScreenTagViewDelegate {
public:
    static constexpr double barHeight = 47;

    FullScreenDetailViewController();
    ~FullScreenDetailViewController() override;

    // Inputs, set before the push. The id is sent as it was given ("jingquIds").
    const pf::Value& ID() const { return ID_; }
    void setID(const pf::Value& id) { ID_ = id; }
    const std::shared_ptr<BaseDomain>& hotspotData() const { return hotspotData_; }
    void setHotspotData(std::shared_ptr<BaseDomain> record) { hotspotData_ = std::move(record); }
    const std::vector<std::shared_ptr<BaseDomain>>& images() const { return images_; }
    void setImages(std::vector<std::shared_ptr<BaseDomain>> images) { images_ = std::move(images); }
    const pf::Value& scenicListDic() const { return scenicListDic_; }
    void setScenicListDic(const pf::Value& item) { scenicListDic_ = item; }

    // State.
    const pf::Array& dataList() const { return dataList_; }
    const QStringList& titleArray() const { return titleArray_; }
    FullScreenTagView* tagView() const { return tagView_.get(); }
    bool isXuanZeSelected() const { return isXuanZeSelected_; }
    int appearances() const { return i_; }

    // Outlets.
    pf::WebView* webView() const { return webView_.get(); }
    pf::ActivityIndicatorView* mask() const { return mask_.get(); }
    pf::Label* locationLabel() const { return locationLabel_.get(); }
    pf::Control* locationControl() const { return locationControl_.get(); }
    pf::ImageView* xuanzeImageView() const { return xuanzeImageView_.get(); }
    pf::Button* xuanzeButton() const { return xuanzeButton_.get(); }
    pf::Button* backButton() const { return backButton_.get(); }
    pf::View* barView() const { return barView_.get(); }

    void loadView() override;
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;

    // Requests the area's panoramas.
    void reloadData();
    // The panel button: shows or hides the title panel (nothing before the list is in).
    void xuanze();
    void changeStatus();
    void setStatusUnSelected();
    // Slides the panel up (shown) or down (hidden).
    void animationDidWithTags();
    // The distance the panel slides: its height and the bar below it.
    double slideDistance() const;
    // The locate control: the nearby map on the current panorama.
    void dingwei();
    void back();
    // The title given with `setTitle`.
    QString screenTitle();

    void didSelected(FullScreenTagView& view, int index, const QString& title) override;

    bool webViewShouldStartLoadWithRequest(pf::WebView& view, const QUrl& url, pf::WebViewNavigationType type) override;
    void webViewDidFinishLoad(pf::WebView& view) override;
    void webViewDidFailLoadWithError(pf::WebView& view, const QString& error) override;

private:
    void takeAnswer(const pf::Value& answer);

    pf::Value ID_;
    std::shared_ptr<BaseDomain> hotspotData_;
    std::vector<std::shared_ptr<BaseDomain>> images_;
    pf::Value scenicListDic_;

    pf::Array dataList_;
    QStringList titleArray_;
    std::shared_ptr<FullScreenTagView> tagView_;
    bool isXuanZeSelected_ = false;
    int i_ = 0;

    pf::Weak<pf::WebView> webView_;
    pf::Weak<pf::ActivityIndicatorView> mask_;
    pf::Weak<pf::Label> locationLabel_;
    pf::Weak<pf::Control> locationControl_;
    pf::Weak<pf::ImageView> xuanzeImageView_;
    pf::Weak<pf::Button> xuanzeButton_, backButton_;
    pf::Weak<pf::View> barView_;
    requestwait::Wait pageWait_;
};

// The panorama item as the nearby map takes it: a copy whose coordinates stand at the top level
// (taken from its "attr" when the item has none of its own).
pf::Value panoramaMapItem(const pf::Value& item);
