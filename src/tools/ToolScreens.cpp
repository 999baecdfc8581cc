#include "src/tools/ToolScreens.h"

#include "src/home/HomeRootViewController.h"
#include "src/tools/BusLineViewController.h"
#include "src/tools/BusViewController.h"
#include "src/tools/EnterpriseViewController.h"
#include "src/tools/FlightViewController.h"
#include "src/tools/ScanfViewController.h"
#include "src/tools/ToolCell.h"
#include "src/tools/TrainViewController.h"
#include "src/tools/TravelingViewController.h"
#include "src/tools/WeatherViewController.h"
#include "src/tools/WechatViewController.h"

void registerToolScreens() {
    ToolCell::registerLayout();
    WeatherViewController::registerLayouts();
    EnterpriseViewController::registerLayouts();
    TrainViewController::registerLayout();
    FlightViewController::registerLayout();
    BusViewController::registerLayout();
    BusLineViewController::registerLayouts();
    WechatViewController::registerLayout();
    TravelingViewController::registerLayout();
    HomeRootViewController::registerScreen(HomeRootViewController::Target::Scan,
                                           [] { return std::make_shared<ScanfViewController>(); });
}
