/*
 * Configures the shared hot-spot list for hotels: the constructor fixes the content kind, loading
 * installs the hotel tag filter, and each appearance replaces the navigation title view.
 */
#include "src/attractions/LiveWhereViewController.h"

#include "src/widgets/CustomNavigationTitleView.h"

LiveWhereViewController::LiveWhereViewController(const QString& nibName) : BaseHotSpotViewController(nibName) {
    setHotSpotType(HotspotService::kHotelType);
}

void LiveWhereViewController::viewDidLoad() {
    BaseHotSpotViewController::viewDidLoad();
    setupFilter(TagFilterSections::hotels());
}

void LiveWhereViewController::viewWillAppear(bool animated) {
    BaseHotSpotViewController::viewWillAppear(animated);
    navigationItem()->setTitleView(std::make_shared<CustomNavigationTitleView>(QStringLiteral("住哪儿")));
}
