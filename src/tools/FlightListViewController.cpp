/*
 * Builds the address of the one-way flight list page from the three values that the form sets
 * before the controller is pushed; the base page controller loads that address.
 */
#include "src/tools/FlightListViewController.h"

#include "platform/foundation/Log.h"
#include "src/tools/ToolAddresses.h"
#include "src/widgets/UIViewController+Addons.h"

void FlightListViewController::viewDidLoad() {
    ToolWebPageController::viewDidLoad();
    setTitle(QStringLiteral("航班查询"));
    setAutomaticallyAdjustsScrollViewInsets(false);
}

QString FlightListViewController::pageAddress() const {
    // Each value goes through queryComponent before it is placed in the query, so spaces or
    // non-Latin city names cannot break the address.
    const QString address = tooladdress::join(
        "Flight Site",
        QStringLiteral("/site/oneway_list.htm?searchDepartureAirport=%1&searchArrivalAirport=%2&searchDepartureTime=%3")
            .arg(queryComponent(setOutField_), queryComponent(arriveField_), queryComponent(data_)));
    // The full address is logged each time it is built.
    pf::log(address);
    return address;
}
