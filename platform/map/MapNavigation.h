#pragma once
// Hands a route over to navigation: to the navigation app named in MapServices (its URL scheme),
// or to the web navigation page for devices without the app. The URL goes through the platform's
// URL opener (recorded in tests). Main run loop; nothing is called back.
//
// App:  "{scheme}://navi/route?origin=LAT,LNG&origin_name=...&destination=LAT,LNG&destination_name=...
//        &mode=driving&src={appScheme}"
// Web:  "{web navigation URL}?origin=...&origin_name=...&destination=...&destination_name=...&mode=driving
//        &src={appScheme}"

#include "platform/map/SearchTypes.h"

#include <QString>

namespace pf {

enum class NaviType { App, Web };

struct NaviPara {
    PlanNode startPoint;
    PlanNode endPoint;
    QString appScheme;  // where the navigation app leads back to, e.g. "myapp://host"
    NaviType naviType = NaviType::App;
};

class MapNavigation {
public:
    // "{scheme}://": what `canOpenURL` probes to learn whether the navigation app is installed;
    // empty when no app is configured.
    static QString navigationAppURL();
    // The URL of the hand-off, or empty when its kind of navigation has no address.
    static QString urlForNavigation(const NaviPara& para);
    // Opens the hand-off's URL; answers whether it was handed on.
    static bool openMapNavigation(const NaviPara& para);
};

}  // namespace pf
