/*
 * Shows the nearby map's items as a table of fixed-height rows. The layout builder makes a white
 * root with a table below the bars and, when its owner is this controller, makes the controller
 * the table's data source and delegate. viewDidLoad titles the screen, warns when there are no
 * items, sets the back item and reads the stored location that the rows' distances are measured
 * from. Each row is filled from its item. As the rows' delegate, the controller turns a navigate
 * tap into a pushed map point screen and a call tap into a confirming alert that opens a tel: URL.
 */
#include "src/nearby/SurroundingDataListViewController.h"

#include "platform/foundation/UrlOpener.h"
#include "platform/foundation/Delivery.h"
#include "platform/ui/Nib.h"
#include "platform/ui/Screen.h"
#include "platform/ui/controllers/NavigationController.h"
#include "src/content/HotSpotRow.h"
#include "src/config/AppCache.h"
#include "src/config/NSObject+NotNull.h"
#include "src/nearby/NearbyItem.h"
#include "src/routes/MapPointController.h"
#include "src/widgets/ScreenLayout.h"
#include "src/widgets/UIBarButtonItem+IW.h"
#include "src/widgets/UIViewController+Addons.h"

#include <QUrl>

void SurroundingDataListViewController::registerLayouts() {
    // The screen's layout and the row layout are registered together, so loading this screen never
    // finds the row layout missing.
    pf::Nib::registerNib(QString::fromLatin1(layoutName), &SurroundingDataListViewController::buildLayout);
    SurroundingDataListCell::registerLayout();
}

SurroundingDataListViewController::SurroundingDataListViewController()
    : pf::ViewController(QString::fromLatin1(layoutName)) {
    // Registers on first construction, so the screen works even before start-up registration has
    // run.
    if (!pf::Nib::exists(QString::fromLatin1(layoutName))) registerLayouts();
}

std::vector<std::shared_ptr<pf::View>> SurroundingDataListViewController::buildLayout(pf::Responder* owner) {
    const pf::Rect screen = pf::Screen::main().bounds();
    auto root = std::make_shared<pf::View>(screen);
    root->setBackgroundColor(pf::Color::white());
    // The table fills the area below the bars; the root itself takes the whole screen's bounds.
    auto table = std::make_shared<pf::TableView>(belowBars());
    table->setBackgroundColor(pf::Color::white());
    root->addSubview(table);
    // Only an owner of this class gets the table connected; any other owner receives an
    // unconnected table.
    if (auto* self = dynamic_cast<SurroundingDataListViewController*>(owner)) {
        self->tableView_ = table.get();
        table->setDataSource(self);
        table->setDelegate(self);
    }
    return {root};
}

void SurroundingDataListViewController::viewDidLoad() {
    setTitle(QStringLiteral("周边列表"));
    setAutomaticallyAdjustsScrollViewInsets(false);
    // The layout is made for the screen it runs on: its table already ends at the screen's bottom.
    if (pf::TableView* table = tableView()) table->setSeparatorStyle(pf::TableViewCellSeparatorStyle::None);
    // With no items the alert shows at once, and the table still asks for zero rows.
    if (dataList_.empty()) showAlertWIthMessage(*this, QStringLiteral("暂无列表信息"), QString());
    setBackItem(*this, weakAction(this, &SurroundingDataListViewController::back));
    // Read once here; every row's distance uses this location, narrowed to single precision, and
    // it does not follow later location updates.
    userLocal_ = {static_cast<float>(AppCache::getCurrentLocationLat().toDouble()),
                  static_cast<float>(AppCache::getCurrentLocationLng().toDouble())};
}

void SurroundingDataListViewController::back() { dismissViewController(true); }

int SurroundingDataListViewController::tableViewNumberOfRowsInSection(pf::TableView&, int) {
    return static_cast<int>(dataList_.size());
}

std::optional<double> SurroundingDataListViewController::tableViewHeightForRowAtIndexPath(pf::TableView&,
                                                                                        const pf::IndexPath&) {
    return SurroundingDataListCell::rowHeightPoints;
}

std::shared_ptr<pf::TableViewCell> SurroundingDataListViewController::tableViewCellForRowAtIndexPath(
    pf::TableView& tableView, const pf::IndexPath& indexPath) {
    auto cell = SurroundingDataListCell::cellWithTableView(tableView);
    // If the layout yields no row, a plain empty cell is returned so the table always gets a cell.
    if (!cell) return std::make_shared<pf::TableViewCell>();
    cell->setSelectionStyle(pf::TableViewCellSelectionStyle::None);
    cell->setDelegate(this);
    // An out-of-range row is returned wired to this delegate but without new content.
    if (indexPath.row < 0 || indexPath.row >= static_cast<int>(dataList_.size())) return cell;
    const NearbyItem item = NearbyItem::of(dataList_[static_cast<size_t>(indexPath.row)]);
    // A reused row shows nothing of its earlier item: empty values clear their labels.
    auto shown = [](const QString& text) { return isNotEmpty(pf::Value(text)) ? text : QString(); };
    if (cell->name()) cell->name()->setText(shown(item.title));
    if (cell->distance()) cell->distance()->setText(HotSpotRow::distanceText(item.lat, item.lng, userLocal_));
    if (cell->address()) cell->address()->setText(shown(item.addr));
    // The hotline wins; orderPhone is used only when the hotline is empty, and if both are empty
    // the call tap shows "暂无电话".
    cell->telString = isNotEmpty(pf::Value(item.hotline)) ? item.hotline : item.orderPhone;
    // The order latitude, longitude, title is what navWithSurroundingDataListCell reads back as
    // entries 0, 1 and 2.
    cell->coordinateArray = pf::Array{pf::Value(item.lat.toDouble()), pf::Value(item.lng.toDouble()), pf::Value(item.title)};
    return cell;
}

void SurroundingDataListViewController::navWithSurroundingDataListCell(SurroundingDataListCell&,
                                                                       const pf::Array& coordinateArray) {
    // An array with fewer than three entries is ignored rather than indexed.
    if (coordinateArray.size() < 3) return;
    auto point = std::make_shared<MapPointController>();
    point->setTitleText(coordinateArray[2].toString());
    point->setCoordinate({coordinateArray[0].toDouble(), coordinateArray[1].toDouble()});
    // Without a navigation controller the point screen is made but never shown.
    if (pf::NavigationController* nav = navigationController()) nav->pushViewController(point, true);
}

void SurroundingDataListViewController::telWithSurroundingDataListCell(SurroundingDataListCell&, const QString& tel) {
    if (!isNotEmpty(pf::Value(tel))) {
        showAlertWIthMessage(*this, QStringLiteral("暂无电话"), QString());
        return;
    }
    // The confirm handler reads telString_ when the button is pressed, not the tel passed here, so
    // the number stored by the latest call tap is the one dialled.
    telString_ = tel;
    showAlertViewWithTitle(*this, QStringLiteral("温馨提示"), QStringLiteral("是否拨打 %1?").arg(tel),
                           QStringLiteral("取消"), {QStringLiteral("确定")}, nullptr, pf::deliveryTo(this, [](SurroundingDataListViewController& self, int) {
                               pf::urls::openURL(QStringLiteral("tel:") + self.telString_);
}));
}
