/*
 * Drives the settings screen, a table whose rows come from two parallel lists filled in
 * viewDidLoad: titles_ gives each row's name and icons_ gives its picture name. The data-source
 * methods read these lists, and the row count follows titles_ alone. Selecting row 0 asks for
 * confirmation and then clears the remote image cache. Row 1 pushes the feedback form onto the
 * navigation stack. The table exists only after loadView, and the cell layout is registered in the
 * constructor, before any row is dequeued.
 */
#include "src/member/SettingController.h"

#include "platform/net/RemoteImageLoader.h"
#include "platform/foundation/Delivery.h"
#include "platform/ui/Image.h"
#include "platform/ui/Screen.h"
#include "platform/ui/controllers/NavigationController.h"
#include "src/member/FeedbackViewController.h"
#include "src/member/SettingCell.h"
#include "src/widgets/AppTabBar.h"
#include "src/widgets/ScreenLayout.h"
#include "src/widgets/ToolNavigationController.h"
#include "src/widgets/UIBarButtonItem+IW.h"
#include "src/widgets/UIViewController+Addons.h"

// Registering before the table first asks for a row lets SettingCell::cellWithTableView find the
// layout; the header allows repeated registration.
SettingController::SettingController() { SettingCell::registerLayout(); }

void SettingController::loadView() {
    const pf::Color background = pf::Color::rgb(244, 244, 240);
    // The controller keeps only a weak pointer to the table, which the view hierarchy holds, so
    // settingTableView() can return null; the later uses check for that.
    settingTableView_ = loadTableBelowBars(*this, {background, background}).table;
}

void SettingController::viewDidLoad() {
    pf::ViewController::viewDidLoad();
    setTitle(QStringLiteral("设置"));
    setAutomaticallyAdjustsScrollViewInsets(false);  // the table starts below the bar itself
    if (pf::TableView* table = settingTableView()) table->setSeparatorStyle(pf::TableViewCellSeparatorStyle::None);
    // Index i of titles_ and index i of icons_ describe the same row, so the two lists must be
    // edited together and in the same order.
    titles_ = {QStringLiteral("清除缓存"), QStringLiteral("意见反馈")};
    icons_ = {QStringLiteral("setting"), QStringLiteral("Feedback")};
}

void SettingController::viewWillAppear(bool animated) {
    pf::ViewController::viewWillAppear(animated);
    // The back item is set again on every appearance, and the app tab bar is hidden while the
    // settings are shown.
    setBackItem(*this, weakAction(this, &SettingController::back));
    apptabbar::hide(*this);
}

void SettingController::back() { ToolNavigationController::dismissStackOf(*this); }

void SettingController::clearCache() { pf::RemoteImageLoader::shared().clearCache(); }

int SettingController::tableViewNumberOfRowsInSection(pf::TableView&, int) { return static_cast<int>(titles_.size()); }

std::shared_ptr<pf::TableViewCell> SettingController::tableViewCellForRowAtIndexPath(pf::TableView& tableView,
                                                                                     const pf::IndexPath& indexPath) {
    std::shared_ptr<SettingCell> cell = SettingCell::cellWithTableView(tableView);
    // If no SettingCell could be produced, an empty plain cell is returned so the table still
    // receives a non-null row.
    if (!cell) return std::make_shared<pf::TableViewCell>();
    cell->setSelectionStyle(pf::TableViewCellSelectionStyle::None);
    // A row past the end of titles_ keeps the layout's defaults; icons_.value returns an empty
    // string for a missing index instead of reading out of range.
    if (indexPath.row >= 0 && indexPath.row < titles_.size()) {
        if (pf::Label* name = cell->name()) name->setText(titles_[indexPath.row]);
        if (pf::ImageView* icon = cell->icon()) icon->setImage(pf::Image::named(icons_.value(indexPath.row)));
    }
    return cell;
}

std::optional<double> SettingController::tableViewHeightForRowAtIndexPath(pf::TableView&, const pf::IndexPath&) {
    // Every row is a fixed 50 points tall, whatever its index.
    return 50.0;
}

void SettingController::tableViewDidSelectRowAtIndexPath(pf::TableView&, const pf::IndexPath& indexPath) {
    if (indexPath.row == 0) {
        // The alert has one extra button. Its callback receives the controller as self and ignores
        // the button index, then clears the cache and shows a second alert reporting success.
        showAlertViewWithTitle(*this, QStringLiteral("温馨提示"), QStringLiteral("确定要清除缓存吗？"),
                               QStringLiteral("取消"), {QStringLiteral("确定")}, nullptr, pf::deliveryTo(this, [](SettingController& self, int) {
            clearCache();
            showAlertWithMessage(self, QStringLiteral("清除缓存成功"), QStringLiteral("温馨提示"));
        }));
    } else if (indexPath.row == 1) {
        // Without a navigation controller the tap on the feedback row does nothing.
        if (pf::NavigationController* nav = navigationController()) {
            nav->pushViewController(std::make_shared<FeedbackViewController>(), true);
        }
    }
}
