#include "src/attractions/GoWhereViewController.h"

#include "src/widgets/CustomNavigationTitleView.h"
#include "src/widgets/UIBarButtonItem+IW.h"

GoWhereViewController::GoWhereViewController(const QString& nibName) : BaseHotSpotViewController(nibName) {
    setHotSpotType(HotspotService::kAttractionType);
}

void GoWhereViewController::viewDidLoad() {
    BaseHotSpotViewController::viewDidLoad();
    setupFilter(TagFilterSections::attractions());
    setTitle(QStringLiteral("去哪玩"));
}

void GoWhereViewController::viewWillAppear(bool animated) {
    BaseHotSpotViewController::viewWillAppear(animated);
    navigationItem()->setTitleView(std::make_shared<CustomNavigationTitleView>(QStringLiteral("去哪玩")));
    setBackItem(*this);
}

void GoWhereViewController::reloadData(const pf::Dictionary& param) {
    // After the new result set has dropped the page on its way: the spinner waits on the new first page.
    BaseHotSpotViewController::reloadData(param);
    maskWait_.start();
}
