/*
 * Shows the push message list in a table inside a scroll view. viewDidLoad empties array_ and then
 * calls loadData once. loadData asks WeatherService for the messages at the fixed requestTime and
 * appends the reply to array_. The data source methods read array_ by row, one MyMessageCell of
 * 180 points each.
 */
#include "src/member/MyMessageViewController.h"

#include "platform/foundation/Log.h"
#include "platform/foundation/Delivery.h"
#include "platform/ui/Screen.h"
#include "platform/ui/controllers/NavigationController.h"
#include "src/config/NSObject+NotNull.h"
#include "src/member/MyMessageCell.h"
#include "src/tools/WeatherService.h"
#include "src/widgets/RequestWait.h"
#include "src/widgets/ScreenLayout.h"
#include "src/widgets/UIBarButtonItem+IW.h"
#include "src/widgets/UIViewController+Addons.h"

// The table fills the scroll view, which the automatic insets move below the navigation bar.
void MyMessageViewController::loadView() {
    const pf::Rect screen = pf::Screen::main().bounds();
    auto root = std::make_shared<pf::View>(screen);
    root->setBackgroundColor(pf::Color::rgb(234, 235, 236));
    auto scroll = std::make_shared<pf::ScrollView>(screen);
    scroll->setAutoresizingMask(pf::AutoresizingFlexibleWidth | pf::AutoresizingFlexibleHeight);
    // The table is made shorter than the screen by kBarsHeight, and the automatic insets set in
    // viewDidLoad place the scroll view's content below the bar.
    auto table = std::make_shared<pf::TableView>(pf::Rect{0, 0, screen.width, screen.height - kBarsHeight});
    table->setAutoresizingMask(pf::AutoresizingFlexibleWidth | pf::AutoresizingFlexibleHeight);
    table->setBackgroundColor(pf::Color::clear());
    table->setSeparatorStyle(pf::TableViewCellSeparatorStyle::None);
    table->setDataSource(this);
    table->setDelegate(this);
    root->addSubview(scroll);
    tableView_ = table.get();
    scrollView_ = scroll.get();
    scroll->addSubview(table);
    setView(root);
}

void MyMessageViewController::viewDidLoad() {
    pf::ViewController::viewDidLoad();
    setAutomaticallyAdjustsScrollViewInsets(true);
    // loadData only appends, so the list is emptied first. Otherwise a second load would repeat
    // every message.
    array_.clear();
    // An empty footer view ends the table after the last message.
    if (pf::TableView* table = tableView()) table->setTableFooterView(std::make_shared<pf::View>());
    if (pf::ScrollView* scroll = scrollView()) scroll->setBackgroundColor(pf::Color::rgb(234, 235, 236));
    setTitle(QStringLiteral("我的消息"));
    loadData();
    setBackItem(*this);
}

void MyMessageViewController::loadData() {
    auto failed = pf::deliveryTo(this, [](MyMessageViewController& self, const pf::HttpError&) {
        requestwait::showFailure(self);
    });
    WeatherService::requesWithPersonTime(QString::fromLatin1(requestTime), pf::deliveryTo(this, [](MyMessageViewController& self, const pf::Value& list) {
        // Each element of a non-empty array is appended as it stands. A non-array reply and an
        // empty array both show the "all loaded" toast. The table reloads in both cases.
        if (list.isArray() && !list.toArray().empty()) {
            for (const pf::Value& message : list.toArray()) self.array_.push_back(message);
            pf::log(QStringLiteral("messages: %1").arg(list.toArray().size()));
        } else {
            showAlertWIthMessage(self, QStringLiteral("数据已加载完"), QString());
        }
        if (pf::TableView* table = self.tableView()) table->reloadData();
    }), failed);
}

int MyMessageViewController::tableViewNumberOfRowsInSection(pf::TableView&, int) {
    return static_cast<int>(array_.size());
}

std::shared_ptr<pf::TableViewCell> MyMessageViewController::tableViewCellForRowAtIndexPath(
    pf::TableView& tableView, const pf::IndexPath& indexPath) {
    std::shared_ptr<MyMessageCell> cell = MyMessageCell::cellWithTableView(tableView);
    // Falls back to a plain cell when no MyMessageCell comes back, so the table always gets a
    // cell.
    if (!cell) return std::make_shared<pf::TableViewCell>();
    cell->setSelectionStyle(pf::TableViewCellSelectionStyle::None);
    // An out-of-range row returns the cell without setting its labels.
    if (indexPath.row < 0 || indexPath.row >= static_cast<int>(array_.size())) return cell;
    const pf::Value& message = array_[indexPath.row];
    auto text = [&](const char* key) {
        const pf::Value& v = message[QString::fromLatin1(key)];
        // A value that fails isNotEmpty, such as a missing key, shows an empty string instead.
        return isNotEmpty(v) ? v.toString() : QString();
    };
    if (pf::Label* l = cell->MessageTitle()) l->setText(text("title"));
    if (pf::Label* l = cell->MessgeContent()) l->setText(text("content"));
    if (pf::Label* l = cell->MessageTime()) l->setText(text("addtime"));
    return cell;
}

std::optional<double> MyMessageViewController::tableViewHeightForRowAtIndexPath(pf::TableView&, const pf::IndexPath&) {
    // Every row is 180 points high, the same height the cell is built with.
    return 180.0;
}
