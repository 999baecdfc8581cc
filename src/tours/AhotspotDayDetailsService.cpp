/*
 * Builds the tour-line address from the configured "Admin Server" plus kPath and posts the name to
 * it. The first "travelLineList" entry of the answer goes to the delegate, captured weakly, so a
 * delegate destroyed before the answer arrives hears nothing.
 */
#include "src/tours/AhotspotDayDetailsService.h"

#include "src/config/SysConfig.h"
#include "src/net/BaseService.h"

const QString AhotspotDayDetailsService::kPath = QStringLiteral("/kavrent/sm/travel_line_api.action");

void AhotspotDayDetailsService::requestWithToursLineList(const pf::Value& name) {
    const QString address = SysConfig::getValue(QStringLiteral("Admin Server")).toString() + kPath;
    const pf::Weak<AhotspotDayDetailsServiceDelegate> delegate = delegate_;
    BaseService::postWithWholeUrl(address, {{QStringLiteral("name"), name}}, [delegate](const pf::Value& answer) {
        if (auto* listener = delegate.get()) listener->responseWithData(answer["travelLineList"].at(0));
    });
}
