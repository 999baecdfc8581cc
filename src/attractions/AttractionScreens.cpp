#include "src/attractions/AttractionScreens.h"

#include "src/attractions/GoWhereViewController.h"
#include "src/attractions/LiveWhereViewController.h"
#include "src/home/HomeRootViewController.h"

void registerAttractionScreens() {
    BaseHotSpotViewController::registerLayouts();
    HomeRootViewController::registerScreen(HomeRootViewController::Target::GoWhere,
                                           [] { return std::make_shared<GoWhereViewController>(); });
    HomeRootViewController::registerScreen(HomeRootViewController::Target::LiveWhere,
                                           [] { return std::make_shared<LiveWhereViewController>(); });
}
