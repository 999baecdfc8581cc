/*
 * Shows the clip list. The layout registered here builds a grey root view holding a table and,
 * when its owner is this controller, points the table's data source and delegate at it.
 * viewDidLoad asks AudioService for the list; the answer's "list" replaces dataList_ and the table
 * reloads, while a failed request shows the wait widget's failure. Rows are drawn from dataList_
 * by index through AudioRootCell, each 175 points high, and a tap pushes a
 * VedioDetailViewController for that row's "videoPath".
 */
#include "src/media/AudioRootViewController.h"

#include "platform/net/RemoteImageLoader.h"
#include "platform/foundation/Delivery.h"
#include "platform/ui/Image.h"
#include "platform/ui/Nib.h"
#include "platform/ui/Screen.h"
#include "platform/ui/controllers/NavigationController.h"
#include "platform/ui/controllers/TabBar.h"
#include "platform/ui/controllers/TabBarController.h"
#include "src/config/NSObject+NotNull.h"
#include "src/media/AudioRootCell.h"
#include "src/media/AudioService.h"
#include "src/media/VedioDetailViewController.h"
#include "src/widgets/AppTabBar.h"
#include "src/widgets/RequestWait.h"
#include "src/widgets/ScreenLayout.h"
#include "src/widgets/UIBarButtonItem+IW.h"
#include "src/widgets/UIViewController+Addons.h"

// The builder runs with the controller that loads the layout as owner; the root view keeps the
// table in its subviews, while tableView_ only points at it weakly.
void AudioRootViewController::registerLayout() {
    pf::Nib::registerNib(QString::fromLatin1(layoutName), [](pf::Responder* owner) {
        const pf::Rect screen = pf::Screen::main().bounds();
        auto root = std::make_shared<pf::View>(screen);
        root->setBackgroundColor(pf::Color::rgb(236, 236, 236));
        auto table = std::make_shared<pf::TableView>(belowBars());
        table->setAutoresizingMask(pf::AutoresizingFlexibleWidth | pf::AutoresizingFlexibleHeight);
        root->addSubview(table);
        // Only an AudioRootViewController owner gets the table wired; for any other owner the
        // table has no data source and shows no rows.
        if (auto* self = dynamic_cast<AudioRootViewController*>(owner)) {
            self->tableView_ = table.get();
            table->setDataSource(self);
            table->setDelegate(self);
        }
        return std::vector<std::shared_ptr<pf::View>>{root};
    });
}

// Both layouts are registered on every construction so that they exist before the view and the
// first cell are loaded.
AudioRootViewController::AudioRootViewController() : pf::ViewController(QString::fromLatin1(layoutName)) {
    registerLayout();
    AudioRootCell::registerLayout();
}

void AudioRootViewController::viewDidLoad() {
    pf::ViewController::viewDidLoad();
    setAutomaticallyAdjustsScrollViewInsets(false);
    setTitle(QStringLiteral("视频"));
    // Until the answer arrives the table has no rows, even when the view is loaded again.
    dataList_.clear();
    if (pf::TableView* t = tableView()) {
        t->setSeparatorStyle(pf::TableViewCellSeparatorStyle::None);
        t->setBackgroundColor(pf::Color::rgb(236, 236, 236));
    }
    // Both callbacks reach the screen through deliveryTo, which hands them the controller rather
    // than capturing it.
    AudioService::requestAudio(
        pf::Dictionary(),
        pf::deliveryTo(this, [](AudioRootViewController& self, const pf::Value& answer) {
            // An empty list is an empty table; an answer empty as a whole is the server's "nothing".
            if (!isNotEmpty(answer)) {
                showAlertWIthMessage(self, QStringLiteral("暂无数据"), QString());
                return;
            }
            // The whole list is replaced, not appended to, and the table is redrawn from it.
            self.dataList_ = answer[QStringLiteral("list")].toArray();
            if (self.tableView()) self.tableView()->reloadData();
        }),
        pf::deliveryTo(this, [](AudioRootViewController& self, const pf::HttpError&) {
            // A failed request leaves dataList_ empty, so the table stays without rows.
            requestwait::showFailure(self);
        }));
}

void AudioRootViewController::viewWillAppear(bool animated) {
    pf::ViewController::viewWillAppear(animated);
    setBackItem(*this);
    apptabbar::hide(*this);
}

void AudioRootViewController::viewDidAppear(bool animated) {
    pf::ViewController::viewDidAppear(animated);
    // The detail screen hides the navigation bar when it loads, so it is shown again here whenever
    // this list comes back into view.
    if (pf::NavigationController* nav = navigationController()) nav->setNavigationBarHidden(false, false);
    if (pf::TabBarController* tabs = tabBarController()) tabs->tabBar()->setHidden(true);
}

int AudioRootViewController::tableViewNumberOfRowsInSection(pf::TableView&, int) {
    return static_cast<int>(dataList_.size());
}

std::shared_ptr<pf::TableViewCell> AudioRootViewController::tableViewCellForRowAtIndexPath(pf::TableView& tableView,
                                                                                           const pf::IndexPath& indexPath) {
    std::shared_ptr<AudioRootCell> cell = AudioRootCell::cellWithTableView(tableView);
    // The table always gets a cell back, even when none can be reused or made from the layout.
    if (!cell) return std::make_shared<pf::TableViewCell>();
    cell->setSelectionStyle(pf::TableViewCellSelectionStyle::None);
    const int row = indexPath.row;
    // A row outside dataList_ is returned unfilled; for example row 4 of a three-clip list keeps
    // whatever the reused cell showed before.
    if (row < 0 || row >= static_cast<int>(dataList_.size())) return cell;
    const pf::Value& entry = dataList_[static_cast<size_t>(row)];
    const pf::Value& imgPath = entry[QStringLiteral("imgPath")];
    // With no "imgPath" the image view is not touched; otherwise the "zanwu" image is passed as
    // the placeholder for the poster's address.
    if (cell->bgImageView() && isNotEmpty(imgPath))
        pf::setImageWithURL(*cell->bgImageView(), imgPath.toString(), pf::Image::named(QStringLiteral("zanwu")));
    if (cell->titleText()) cell->titleText()->setText(entry[QStringLiteral("name")].toString());
    return cell;
}

// Every row gets the same height, whatever its content.
std::optional<double> AudioRootViewController::tableViewHeightForRowAtIndexPath(pf::TableView&, const pf::IndexPath&) {
    return AudioRootCell::rowHeight;
}

void AudioRootViewController::tableViewDidSelectRowAtIndexPath(pf::TableView&, const pf::IndexPath& indexPath) {
    const int row = indexPath.row;
    // The same bounds check as for cells: a tap on a row the list no longer has does nothing.
    if (row < 0 || row >= static_cast<int>(dataList_.size())) return;
    auto detail = std::make_shared<VedioDetailViewController>();
    // A row without "videoPath" yields an empty address, which the player view treats as a clip
    // that fails to load.
    detail->setVedioURL(dataList_[static_cast<size_t>(row)][QStringLiteral("videoPath")].toString());
    if (pf::NavigationController* nav = navigationController()) nav->pushViewController(detail, true);
}
