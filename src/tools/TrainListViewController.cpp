/*
 * Shows the travel site's station-to-station page in ToolWebPageController; pageAddress fills the
 * query with startStation_, endStation_ and today's date. With isStation_ on, viewWillAppear
 * bypasses ToolWebPageController and only shows "暂无信息"; TrainViewController sets it off before
 * pushing this screen.
 */
#include "src/tools/TrainListViewController.h"

#include "platform/foundation/Log.h"
#include "src/config/SysConfig.h"
#include "src/tools/ToolAddresses.h"
#include "src/widgets/UIViewController+Addons.h"

void TrainListViewController::viewDidLoad() {
    ToolWebPageController::viewDidLoad();
    setTitle(QStringLiteral("火车查询"));
}

void TrainListViewController::viewWillAppear(bool animated) {
    if (isStation_) {
        // Goes straight to pf::ViewController so ToolWebPageController's own appearance steps are
        // skipped.
        pf::ViewController::viewWillAppear(animated);
        showAlertWIthMessage(*this, QStringLiteral("暂无信息"), QString());
        return;
    }
    ToolWebPageController::viewWillAppear(animated);
}

QString TrainListViewController::pageAddress() const {
    // The three-argument arg fills %1, %2 and %3 in order, so start, end and date must stay in
    // this order to land in fromStation, toStation and date.
    const QString address = tooladdress::join("Train Site", QStringLiteral("/stationToStation.htm?fromStation=%1&toStation=%2&date=%3")
                                                                .arg(queryComponent(startStation_), queryComponent(endStation_),
                                                                     queryComponent(SysConfig::getNowTime())));
    pf::log(address);
    return address;
}
