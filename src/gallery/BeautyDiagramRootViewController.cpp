#include "src/gallery/BeautyDiagramRootViewController.h"

#include "platform/foundation/Clock.h"
#include "platform/foundation/RunLoop.h"
#include "platform/foundation/Delivery.h"
#include "platform/ui/controllers/NavigationController.h"
#include "platform/ui/controllers/NavigationItem.h"
#include "platform/ui/lists/InfiniteScrollingTrigger.h"
#include "platform/ui/Screen.h"
#include "src/config/NSObject+NotNull.h"
#include "src/gallery/BeautyService.h"
#include "src/gallery/PhotoViewController.h"
#include "src/net/PagedList.h"
#include "src/widgets/AppTabBar.h"
#include "src/widgets/CustomNavigationTitleView.h"
#include "src/widgets/RequestWait.h"
#include "src/widgets/ScreenLayout.h"
#include "src/widgets/UIBarButtonItem+IW.h"
#include "src/widgets/UIViewController+Addons.h"

#include <algorithm>

namespace {

constexpr double kPanelSlideSeconds = 0.5;
constexpr double kPanelShift = 320;

}  // namespace

// The pictures of one answer being downloaded: the local path of each item of the answer's "list",
// in order; "" where the download failed or the result set ended first. Main thread only: each
// download hands its one path back to main, which writes it here.
struct BeautyDiagramRootViewController::Prepared {
    std::vector<size_t> items;  // the positions in the answer's "list" of the pictures asked for
    bool unusable = false;      // the page had records, and none was a picture
    QStringList addresses;
    QStringList paths;
    qsizetype next = 0;  // the next address to start
    qsizetype finished = 0;
};

namespace {

// Pictures downloaded at once for one answer.
constexpr int kPicturesAtOnce = 4;

}  // namespace

BeautyDiagramRootViewController::BeautyDiagramRootViewController() = default;

BeautyDiagramRootViewController::~BeautyDiagramRootViewController() {
    // Downloads still waiting for this screen need not happen.
    setOver_->store(true);
}

// ---- lifecycle ------------------------------------------------------------------------------

void BeautyDiagramRootViewController::viewDidLoad() {
    pf::ViewController::viewDidLoad();
    setAutomaticallyAdjustsScrollViewInsets(false);
    const QString filterImage = QStringLiteral("shaixuan");
    navigationItem()->setRightBarButtonItem(itemWithImage(filterImage, pf::EdgeInsets{10, 38, 8, -4}, filterImage,
                                                          this, &BeautyDiagramRootViewController::filter));
    regionalArray_.clear();
    arrayImage_.clear();
    pageNumber_ = 1;
    scenicNumber_ = 1;

    requestwait::overlay(page_, *this);

    apptabbar::hide(*this);

    // Just beyond the right edge of the screen; closed, it is hidden too, or its shadow would show
    // along the edge.
    filterView_ = std::make_shared<FilterView>(pf::Rect{320, kBarsHeight, 320, 0});
    filterView_->setDelegate(this);
    filterView_->setHidden(true);
    view()->addSubview(filterView_);

    reloadData();
}

void BeautyDiagramRootViewController::viewWillAppear(bool animated) {
    pf::ViewController::viewWillAppear(animated);
    if (pf::NavigationController* nav = navigationController()) nav->setNavigationBarHidden(false, false);
    navigationItem()->setTitleView(std::make_shared<CustomNavigationTitleView>(QStringLiteral("美图")));
    setBackItem(*this);
}

// ---- pages ----------------------------------------------------------------------------------

void BeautyDiagramRootViewController::startResultSet() {
    page_.cancel();
    setOver_->store(true);
    setOver_ = std::make_shared<std::atomic<bool>>(false);
}

void BeautyDiagramRootViewController::reloadData() {
    // One page at a time: a page on its way (or being prepared) is appended when it is ready.
    const std::optional<RequestToken::Ticket> ticket = page_.startUnlessBusy();
    if (!ticket) return;
    const bool spot = !ID_.isEmpty();
    const int page = spot ? scenicNumber_ : pageNumber_;
    BeautyService::requestBeautyPic(
        page, spot ? pf::Value(ID_) : pf::Value(),
        pf::deliveryTo(this, [ticket = *ticket](BeautyDiagramRootViewController& self, const pf::Value& answer) {
            if (self.page_.isCurrent(ticket)) self.received(ticket, answer);
        }),
        pf::deliveryTo(this, [ticket = *ticket](BeautyDiagramRootViewController& self, const pf::HttpError&) {
            // The wall keeps what it shows; the same page may be asked again.
            if (self.page_.finish(ticket)) requestwait::showFailure(self);
        }));
}

// The pictures of the answer are downloaded a few at once on the background queue; each job has
// only its own address and its own path, and does nothing once its result set is over.
void BeautyDiagramRootViewController::received(RequestToken::Ticket ticket, const pf::Value& answer) {
    if (!isNotEmpty(answer)) {
        // The server has nothing to show: said, and the same page may be asked again.
        (void)page_.finish(ticket);
        showAlertWIthMessage(*this, QStringLiteral("暂无数据"), QString());
        return;
    }
    // A record that is no picture (not an object, or without an address) is dropped; a page whose
    // records were all of that kind is a broken answer, said as a failure once its page is shown.
    auto out = std::make_shared<Prepared>();
    const pf::Array& items = answer["list"].toArray();
    for (size_t i = 0; i < items.size(); ++i) {
        if (!isPicture(items[i])) continue;
        out->items.push_back(i);
        out->addresses << items[i]["imgPath"].toString();
    }
    out->paths = QStringList(out->addresses.size(), QString());
    out->unusable = !items.empty() && out->addresses.isEmpty();
    if (out->addresses.isEmpty()) {
        if (page_.finish(ticket)) prepared(ticket, answer, *out);
        return;
    }
    for (int i = 0; i < kPicturesAtOnce; ++i) startPicture(ticket, answer, out);
}

bool BeautyDiagramRootViewController::isPicture(const pf::Value& item) {
    return item.isDictionary() && item["imgPath"].isString() && isNotEmpty(item["imgPath"]);
}

void BeautyDiagramRootViewController::startPicture(RequestToken::Ticket ticket, const pf::Value& answer,
                                                   const std::shared_ptr<Prepared>& out) {
    if (out->next >= out->addresses.size()) return;
    const qsizetype index = out->next++;
    const QString address = out->addresses[index];
    auto over = setOver_;
    auto path = std::make_shared<QString>();
    pf::runloop::background(
        [address, over, path] {
            if (!over->load()) *path = saveImage(address);
        },
        pf::deliveryTo(this, [ticket, answer, out, index, path](BeautyDiagramRootViewController& self) {
            if (!self.page_.isCurrent(ticket)) return;
            out->paths[index] = *path;
            if (++out->finished == out->addresses.size()) {
                if (self.page_.finish(ticket)) self.prepared(ticket, answer, *out);
                return;
            }
            self.startPicture(ticket, answer, out);
        }));
}

void BeautyDiagramRootViewController::prepared(RequestToken::Ticket, const pf::Value& answer, const Prepared& prepared) {
    ImageInfoList fresh;
    const pf::Array& items = answer["list"].toArray();
    for (size_t n = 0; n < prepared.items.size() && n < static_cast<size_t>(prepared.paths.size()); ++n) {
        // A picture that did not download (empty path) or that cannot be shown keeps its place:
        // its tile shows the "missing" picture under its name.
        const QString& path = prepared.paths[static_cast<qsizetype>(n)];
        const pf::Value& item = items[prepared.items[n]];
        auto info = ImageInfo::initWithDic(pf::Value(pf::Dictionary{{QStringLiteral("imgPath"), path},
                                                                    {QStringLiteral("name"), item["name"]},
                                                                    {QStringLiteral("tags"), item["mTag"]}}));
        fresh.push_back(info);
        arrayImage_.push_back(info);
    }
    if (!ID_.isEmpty()) {
        if (scenicNumber_ == 1 || !waterView_) {
            showWaterView();
        } else {
            waterView_->loadNextPage(fresh);
        }
        ++scenicNumber_;
    } else {
        if (pageNumber_ == 1 || !waterView_) {
            if (pageNumber_ == 1) buildFilterSections(answer["areaList"]);
            showWaterView();
        } else {
            waterView_->loadNextPage(fresh);
        }
        ++pageNumber_;
    }
    if (PagedList::isLastPage(answer) && waterView_) {
        if (auto* trigger = pf::InfiniteScrollingTrigger::triggerOf(waterView_.get())) {
            trigger->setShowsInfiniteScrolling(false);
        }
    }
    if (prepared.unusable) requestwait::showFailure(*this);
}

void BeautyDiagramRootViewController::showWaterView() {
    const pf::Rect frame{5, kBarsHeight, 310, pf::Screen::main().isFourInch() ? 568.0 : 480.0};
    if (waterView_) waterView_->removeFromSuperview();
    waterView_ = std::make_shared<ImageWaterView>(arrayImage_, frame);
    auto stopTrigger = pf::deliveryTo(waterView_.get(), [](ImageWaterView& wall) {
        if (auto* trigger = pf::InfiniteScrollingTrigger::triggerOf(&wall)) trigger->stopAnimating();
    });
    pf::InfiniteScrollingTrigger::attach(waterView_.get(), pf::deliveryTo(this, [stopTrigger](BeautyDiagramRootViewController& self) {
        self.reloadData();
        pf::Clock::schedule(kTriggerStopSeconds, stopTrigger);
    }));
    waterView_->setImageDelegate(this);
    view()->insertSubview(waterView_, 0);
}

// ---- filter ---------------------------------------------------------------------------------

void BeautyDiagramRootViewController::buildFilterSections(const pf::Value& areaList) {
    if (!filterView_) return;
    for (const auto& subview : std::vector<std::shared_ptr<pf::View>>(filterView_->subviews())) subview->removeFromSuperview();
    for (const pf::Value& area : areaList.toArray()) {
        pf::Dictionary entry;
        entry.set(QStringLiteral("name"), area["title"]);
        regionalArray_.emplace_back(std::move(entry));
    }
    allScenicArray_ = areaList;
    scenicArray_ = areaList.toArray().empty() ? pf::Value() : areaList.toArray().front()["list"];
    filterView_->setNeedsLayout();
}

void BeautyDiagramRootViewController::filter() {
    if (!filterView_) return;
    FilterView* panel = filterView_.get();
    const bool show = !isShow_;
    if (show) {
        view()->bringSubviewToFront(panel);
        panel->setHidden(false);
    }
    pf::View::animate(
        kPanelSlideSeconds,
        [panel, show] { panel->setTransform(pf::AffineTransform::translation(show ? -kPanelShift : kPanelShift, 0)); },
        pf::deliveryTo(this, [](BeautyDiagramRootViewController& self, bool) {
            if (!self.isShow_ && self.filterView_) self.filterView_->setHidden(true);
        }));
    isShow_ = show;
}

int BeautyDiagramRootViewController::numberOfSectionsInFilterView(FilterView&) { return 2; }

int BeautyDiagramRootViewController::filterViewNumberOfRowsInSections(FilterView&, int section) {
    if (section == 0) return static_cast<int>(regionalArray_.size());
    if (section == 1) return static_cast<int>(scenicArray_.toArray().size());
    return 0;
}

QString BeautyDiagramRootViewController::filterViewContentOfSectionAtSection(FilterView&, int section) {
    return section == 0 ? QStringLiteral("区域") : QStringLiteral("景点");
}

QString BeautyDiagramRootViewController::filterViewContentOfItemAtIndexPath(FilterView&,
                                                                            const pf::IndexPath& indexPath) {
    const size_t row = static_cast<size_t>(std::max(indexPath.row, 0));
    if (indexPath.section == 0) return row < regionalArray_.size() ? regionalArray_[row]["name"].toString() : QString();
    if (indexPath.section == 1) {
        const pf::Array& spots = scenicArray_.toArray();
        return row < spots.size() ? spots[row]["name"].toString() : QString();
    }
    return {};
}

void BeautyDiagramRootViewController::filterViewDidSelectedAtIndexPathWithSelStatus(FilterView& view,
                                                                                    const pf::IndexPath& indexPath,
                                                                                    bool) {
    if (indexPath.row < 0) return;
    const size_t row = static_cast<size_t>(indexPath.row);
    if (indexPath.section == 0) {
        // Another area: only the spot section changes, and no spot of it is chosen yet.
        if (SeletionButton* spot = view.itemLastSelected().value(QStringLiteral("1")).get()) spot->setIsSelected(false);
        for (const auto& subview : std::vector<std::shared_ptr<pf::View>>(view.subviews())) subview->removeFromSuperview();
        const pf::Array& areas = allScenicArray_.toArray();
        scenicArray_ = row < areas.size() ? areas[row]["list"] : pf::Value();
        view.setNeedsLayout();
        return;
    }
    if (indexPath.section != 1) return;
    const pf::Array& spots = scenicArray_.toArray();
    if (row >= spots.size()) return;
    ID_ = spots[row]["qid"].toString();
    scenicNumber_ = 1;
    if (waterView_) waterView_->removeFromSuperview();
    waterView_.reset();
    arrayImage_.clear();
    startResultSet();
    reloadData();
    if (isShow_) filter();
}

// ---- viewer ---------------------------------------------------------------------------------

void BeautyDiagramRootViewController::imageClicked(const std::shared_ptr<ImageInfo>& info) {
    const auto it = std::find(arrayImage_.begin(), arrayImage_.end(), info);
    if (it == arrayImage_.end()) return;
    ViewerInput input;
    input.pageIndex = static_cast<int>(it - arrayImage_.begin());
    for (const auto& picture : arrayImage_) {
        input.imgUrls << picture->thumbUrl;
        input.picTitles << picture->desc;
        input.regional.push_back(picture->tags);
    }
    lastViewerInput_ = input;

    auto viewer = std::make_shared<PhotoViewController>(input.imgUrls, this, input.pageIndex);
    viewer->setPicTitleArray(input.picTitles);
    viewer->setRegionalArray(input.regional);
    presentViewController(viewer, true);
}
