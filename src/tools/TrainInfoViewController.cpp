/*
 * Shows the travel site's train-number page in ToolWebPageController; pageAddress supplies the
 * address, built from trainNumber_ and today's date. With isStation_ on, viewWillAppear skips
 * ToolWebPageController's own appearance steps and only shows the alert "暂无信息".
 */
#include "src/tools/TrainInfoViewController.h"

#include "platform/foundation/Log.h"
#include "src/config/SysConfig.h"
#include "src/tools/ToolAddresses.h"
#include "src/widgets/UIViewController+Addons.h"

void TrainInfoViewController::viewDidLoad() {
    ToolWebPageController::viewDidLoad();
    setTitle(QStringLiteral("车次查询"));
}

void TrainInfoViewController::viewWillAppear(bool animated) {
    if (isStation_) {
        // Calls pf::ViewController directly, so ToolWebPageController's viewWillAppear never runs
        // on this path.
        pf::ViewController::viewWillAppear(animated);
        showAlertWIthMessage(*this, QStringLiteral("暂无信息"), QString());
        return;
    }
    ToolWebPageController::viewWillAppear(animated);
}

QString TrainInfoViewController::pageAddress() const {
    const QString address =
        tooladdress::join("Train Site", QStringLiteral("/list_num.htm?fromStation=%1&date=%2")
                                            .arg(queryComponent(trainNumber_), queryComponent(SysConfig::getNowTime())));
    // The full address is logged on every call.
    pf::log(address);
    return address;
}
