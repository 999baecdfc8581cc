/*
 * Runs the tool menu. viewDidLoad fills list_ (row names) and imageList_ (icon image names), which
 * are parallel by index. Each row is a ToolCell that takes its name, icon and icon insets from its
 * index. Selecting a row pushes the matching screen onto the navigation stack, or asks before
 * dialling the hotline. The index order in list_, imageList_, kIconInsets and the switch in
 * tableViewDidSelectRowAtIndexPath must match; changing one without the others mislabels rows or
 * opens the wrong tool.
 */
#include "src/tools/ToolViewController.h"

#include "platform/foundation/UrlOpener.h"
#include "platform/ui/controllers/NavigationController.h"
#include "platform/ui/controllers/NavigationItem.h"
#include "platform/ui/Image.h"
#include "platform/ui/Screen.h"
#include "src/tools/BusStationViewController.h"
#include "src/tools/EnterpriseViewController.h"
#include "src/tools/FlightViewController.h"
#include "src/tools/LongDistanceViewController.h"
#include "src/tools/SinaWeiboController.h"
#include "src/tools/ToolCell.h"
#include "src/tools/TrainViewController.h"
#include "src/tools/WeatherViewController.h"
#include "src/tools/WechatViewController.h"
#include "src/widgets/AppTabBar.h"
#include "src/widgets/ScreenLayout.h"
#include "src/widgets/UIBarButtonItem+IW.h"
#include "src/widgets/UIViewController+Addons.h"

namespace {

// The same text as ToolCell::layoutName, and used both as the nib name and as the reuse
// identifier.
const QString kCellIdentifier = QStringLiteral("ToolCell");
const QString kHotline = QStringLiteral("12301");

// Image insets of each row's icon: top and bottom, left and right.
const pf::EdgeInsets kIconInsets[] = {
    {26, 6, 26, 6}, {6, 9, 6, 9},   {6, 12, 6, 12}, {7, 11, 7, 11}, {2, 13, 2, 13},
    {5, 12, 5, 12}, {6, 13, 6, 13}, {7, 12, 7, 12}, {7, 12, 7, 12},
};

}  // namespace

// The layout is registered here, before viewDidLoad registers the nib named "ToolCell" with the
// table.
ToolViewController::ToolViewController() { ToolCell::registerLayout(); }

void ToolViewController::loadView() {
    // Only a weak pointer to the table is kept; the view holds the table itself.
    tableView_ = loadTableBelowBars(*this, {pf::Color::rgb(236, 236, 236), std::nullopt}).table;
}

void ToolViewController::viewDidLoad() {
    pf::ViewController::viewDidLoad();
    setAutomaticallyAdjustsScrollViewInsets(false);
    list_ = {QStringLiteral("天气预报"), QStringLiteral("航班查询"), QStringLiteral("公交查询"),
             QStringLiteral("长途客运"), QStringLiteral("火车查询"), QStringLiteral("企业黄页"),
             QStringLiteral("12301旅游热线"), QStringLiteral("官方微信"), QStringLiteral("官方微博")};
    imageList_ = {QStringLiteral("weather"), QStringLiteral("plant"),      QStringLiteral("bus@2x"),
                  QStringLiteral("LongDistance"), QStringLiteral("trian"), QStringLiteral("Enterprise"),
                  QStringLiteral("telByTool"),    QStringLiteral("Weico"), QStringLiteral("weibo")};
    if (pf::TableView* table = tableView()) {
        table->setSeparatorStyle(pf::TableViewCellSeparatorStyle::None);
        table->setBackgroundColor(pf::Color::rgb(236, 236, 236));
        table->registerNib(pf::Nib::named(kCellIdentifier), kCellIdentifier);
    }
}

void ToolViewController::viewWillAppear(bool animated) {
    pf::ViewController::viewWillAppear(animated);
    // The back button runs back(), which goes to the home tab instead of popping.
    setBackItem(*this, weakAction(this, &ToolViewController::back));
    apptabbar::hide(*this);
}

void ToolViewController::back() {
    apptabbar::selectHome(*this);
}

int ToolViewController::tableViewNumberOfRowsInSection(pf::TableView&, int) { return static_cast<int>(list_.size()); }

std::shared_ptr<pf::TableViewCell> ToolViewController::tableViewCellForRowAtIndexPath(pf::TableView& tableView,
                                                                                      const pf::IndexPath& indexPath) {
    // Rows are dequeued by the identifier that viewDidLoad registered.
    auto cell = std::dynamic_pointer_cast<ToolCell>(tableView.dequeueReusableCell(kCellIdentifier, indexPath));
    // If the dequeued cell is not a ToolCell, a blank plain cell is returned instead.
    if (!cell) return std::make_shared<pf::TableViewCell>();
    const int row = indexPath.row;
    cell->setSelectionStyle(pf::TableViewCellSelectionStyle::None);
    // QStringList::value gives an empty string for a row outside the list, rather than failing.
    if (pf::Label* name = cell->toolName()) name->setText(list_.value(row));
    if (pf::Button* icon = cell->toolIcon()) {
        icon->setImage(pf::Image::named(imageList_.value(row)));
        // The bounds check keeps rows past the table's end on their default insets.
        if (row >= 0 && row < static_cast<int>(std::size(kIconInsets))) icon->setImageEdgeInsets(kIconInsets[row]);
    }
    return cell;
}

std::optional<double> ToolViewController::tableViewHeightForRowAtIndexPath(pf::TableView&, const pf::IndexPath&) {
    // 50 matches ToolCell's frame height.
    return 50.0;
}

void ToolViewController::tableViewDidSelectRowAtIndexPath(pf::TableView&, const pf::IndexPath& indexPath) {
    std::shared_ptr<pf::ViewController> next;
    // The cases follow list_'s order.
    switch (indexPath.row) {
    case 0: next = std::make_shared<WeatherViewController>(); break;
    case 1: next = std::make_shared<FlightViewController>(); break;
    case 2: next = std::make_shared<BusStationViewController>(); break;
    case 3: next = std::make_shared<LongDistanceViewController>(); break;
    case 4: next = std::make_shared<TrainViewController>(); break;
    case 5: next = std::make_shared<EnterpriseViewController>(); break;
    // The hotline pushes no screen; it returns after putting up the confirmation, whose action
    // opens a "tel:" address.
    case 6:
        showAlertViewWithTitle(*this, QStringLiteral("温馨提示"), QStringLiteral("是否拨打 %1?").arg(kHotline),
                               QStringLiteral("取消"), {QStringLiteral("确定")}, {},
                               [](int) { pf::urls::openURL(QStringLiteral("tel:%1").arg(kHotline)); });
        return;
    case 7: next = std::make_shared<WechatViewController>(); break;
    case 8: next = std::make_shared<SinaWeiboController>(); break;
    default: return;
    }
    // Without a navigation controller, the selection does nothing.
    if (pf::NavigationController* nav = navigationController()) nav->pushViewController(next, true);
}
