/*
 * Shows the bus site's station search as a web page; the query is always 岚渠大厦, and the title is
 * set after the base class's setup.
 */
#include "src/tools/BusStationViewController.h"

#include "src/tools/ToolAddresses.h"

void BusStationViewController::viewDidLoad() {
    ToolWebPageController::viewDidLoad();
    setTitle(QStringLiteral("站点查询"));
}

QString BusStationViewController::pageAddress() const {
    return tooladdress::join("Bus Site", QStringLiteral("/so.php?k=p&q=%1").arg(queryComponent(QStringLiteral("岚渠大厦"))));
}
