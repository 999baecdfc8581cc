#pragma once
// The photo gallery "美图": the pictures of the content server as a two-column waterfall wall that
// loads the next page when the user scrolls to its end, with a filter panel (areas, then the
// scenic spots of the chosen area) that narrows the wall to one spot. A tap on a picture opens the
// photo viewer on every picture loaded so far.
//
// Every picture of an answer is first downloaded into Documents on the background queue (a few at
// once, each job working only on its own address and path); the page comes back to the main run
// loop once all have ended, which builds the wall or appends to it. A picture that could not be
// downloaded or cannot be shown keeps its tile, a square with the "missing" picture under its
// name (the viewer shows it empty); a record that names no picture is dropped, and a page whose
// records were all of that kind is said as a failure. An empty list is a page of no pictures (the
// first one still builds the filter and the wall); an answer empty as a whole shows "暂无数据" and
// leaves the page to be asked again. Each mode (the whole gallery, one spot) has its own page
// counter; choosing a spot starts a new result set: answers and downloads of the older set are
// dropped. One page is asked at a time.

#include "platform/foundation/Value.h"
#include "platform/ui/controllers/ViewController.h"
#include "platform/ui/overlays/ProgressHUD.h"
#include "src/gallery/ImageInfo.h"
#include "src/gallery/ImageWaterView.h"
#include "src/net/RequestToken.h"
#include "src/widgets/RequestWait.h"
#include "src/widgets/FilterView.h"

#include <QString>
#include <QStringList>

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

class BeautyDiagramRootViewController : public pf::ViewController,
                                        public FilterViewDelegate,
                                        public ImageClickDelegate {
public:
    // What the photo viewer gets for a tapped picture: the local paths, the names and the tags of
    // every picture loaded so far, and the tapped picture's index among them.
    struct ViewerInput {
        QStringList imgUrls;
        QStringList picTitles;
        pf::Array regional;
        int pageIndex = -1;
    };
    // The seconds after which the wall's infinite-scrolling indicator stops.
    static constexpr double kTriggerStopSeconds = 1.0;

    BeautyDiagramRootViewController();
    ~BeautyDiagramRootViewController() override;

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;

    // Asks for the next page of the current mode (nothing while a page is on its way).
    void reloadData();
    // Builds a new wall from the pictures loaded so far and puts it below the filter panel.
    void showWaterView();
    // Shows or hides the filter panel (0.5 seconds).
    void filter();

    void imageClicked(const std::shared_ptr<ImageInfo>& info) override;

    int numberOfSectionsInFilterView(FilterView& view) override;
    int filterViewNumberOfRowsInSections(FilterView& view, int section) override;
    QString filterViewContentOfSectionAtSection(FilterView& view, int section) override;
    QString filterViewContentOfItemAtIndexPath(FilterView& view, const pf::IndexPath& indexPath) override;
    void filterViewDidSelectedAtIndexPathWithSelStatus(FilterView& view, const pf::IndexPath& indexPath,
                                                       bool selected) override;

    const ImageInfoList& arrayImage() const { return arrayImage_; }
    int pageNumber() const { return pageNumber_; }
    int scenicNumber() const { return scenicNumber_; }
    const QString& ID() const { return ID_; }
    const pf::Array& regionalArray() const { return regionalArray_; }
    const pf::Value& allScenicArray() const { return allScenicArray_; }
    const pf::Value& scenicArray() const { return scenicArray_; }
    FilterView* filterView() const { return filterView_.get(); }
    bool isShow() const { return isShow_; }
    // The overlay "正在加载..." while a page is on its way; nothing otherwise.
    pf::ProgressHUD* hud() { return requestwait::shownOverlay(*this); }
    ImageWaterView* waterView() const { return waterView_.get(); }
    // A page of the current result set is on its way or being prepared.
    bool isLoading() const { return page_.isBusy(); }
    // What the last tap on a picture handed to the viewer (presented modally, animated).
    const ViewerInput& lastViewerInput() const { return lastViewerInput_; }

private:
    struct Prepared;
    void received(RequestToken::Ticket ticket, const pf::Value& answer);
    // Starts the next picture of the answer on the background queue, if one is left.
    void startPicture(RequestToken::Ticket ticket, const pf::Value& answer, const std::shared_ptr<Prepared>& out);
    void prepared(RequestToken::Ticket ticket, const pf::Value& answer, const Prepared& prepared);
    // A record of the answer's "list" that names a picture to download.
    static bool isPicture(const pf::Value& item);
    void buildFilterSections(const pf::Value& areaList);
    // A new result set: answers and downloads of earlier sets are dropped.
    void startResultSet();

    ImageInfoList arrayImage_;
    int pageNumber_ = 1;
    int scenicNumber_ = 1;
    QString ID_;
    pf::Array regionalArray_;
    pf::Value allScenicArray_;
    pf::Value scenicArray_;
    std::shared_ptr<FilterView> filterView_;
    bool isShow_ = false;
    std::shared_ptr<ImageWaterView> waterView_;

    // The page on its way (asked, then its pictures prepared): one at a time; a new result set
    // drops it. The overlay follows it.
    RequestToken page_;
    // Set when the result set a download job belongs to is over: the job stops downloading.
    std::shared_ptr<std::atomic<bool>> setOver_ = std::make_shared<std::atomic<bool>>(false);
    ViewerInput lastViewerInput_;
};
