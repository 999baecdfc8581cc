/*
 * Shows the first page of food or shopping guides for the category row it was opened from, using
 * the shared guide grid. The constructor limits paging to one page. viewDidLoad ties the spinner
 * to that page's token and calls loadData. loadData maps the row to a type, restarts the result
 * set and sends one request whose accepted answer replaces the grid's list.
 */
#include "src/guides/RaudersCategoryViewController.h"

#include "platform/foundation/Delivery.h"
#include "platform/ui/Nib.h"
#include "platform/ui/controllers/NavigationController.h"
#include "platform/ui/controllers/NavigationItem.h"
#include "src/guides/RaidersService.h"
#include "src/widgets/AppTabBar.h"
#include "src/widgets/RequestWait.h"
#include "src/widgets/ScreenLayout.h"
#include "src/widgets/UIBarButtonItem+IW.h"

void RaudersCategoryViewController::registerLayout() {
    pf::Nib::registerNib(QString::fromLatin1(layoutName),
                         [](pf::Responder* owner) { return buildLayout(owner, kBarsHeight); });
}

RaudersCategoryViewController::RaudersCategoryViewController(const QString& nibName)
    : RaidersGridViewController(nibName) {
    // Registers the layout each time a controller is built, before its view is loaded from the
    // nib.
    registerLayout();
    paging_.setPageLimit(1);  // only the first page is ever asked for
}

void RaudersCategoryViewController::viewWillAppear(bool animated) {
    RaidersGridViewController::viewWillAppear(animated);
    setBackItem(*this);
    apptabbar::hide(*this);
}

void RaudersCategoryViewController::viewDidLoad() {
    RaidersGridViewController::viewDidLoad();
    setAutomaticallyAdjustsScrollViewInsets(false);
    // The one page this screen asks for: the spinner goes with its end.
    requestwait::spin(paging_.token(), mask(), requestwait::AtEnd::Remove);
    loadData();
}

// One page, one result set at a time: asking again drops the answer of the request before.
void RaudersCategoryViewController::loadData() {
    // Row 4 maps to type 2 and row 2 to type 1. Any other row keeps 0 and returns before any
    // request, so the grid is left as it was.
    int type = 0;
    if (index_ == 4) type = 2;
    if (index_ == 2) type = 1;
    if (type == 0) return;
    paging_.setFixedParameters({{QStringLiteral("type"), type}});
    // Starting a new result set makes answers to earlier pages stale. With a page limit of 1 the
    // set yields one page, and if no page is given nothing is sent.
    paging_.startResultSet();
    const std::optional<PagedQuery::Page> page = paging_.nextPage();
    if (!page) return;
    auto failed = pf::deliveryTo(this, [page = *page](RaudersCategoryViewController& self, const pf::HttpError&) {
        if (self.paging_.fail(page)) requestwait::showFailure(self);
    });
    RaidersService::requestFoodShoppingWithPage(1, type, pf::deliveryTo(this, [page = *page](RaudersCategoryViewController& self, const pf::Value& answer) {
        // accept refuses an answer for a page from an earlier set, so only the latest request
        // replaces list_ and reloads the grid.
        if (!self.paging_.accept(page, answer)) return;
        self.list_ = answer["list"].toArray();
        self.reloadGrid();
    }), failed);
}
