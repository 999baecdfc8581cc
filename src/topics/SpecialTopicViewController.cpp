/*
 * Shows page 1 of the special topics as fixed-height banner rows and opens a topic's list screen
 * on tap. loadView creates the table and spinner, which are held weakly, and viewDidLoad styles
 * the table and sends the page request under a RequestToken ticket. A successful answer replaces
 * list_ and reloads the table. A failure shows the failure screen. The table callbacks read list_
 * as SpecialTopic records, bounds-checking every row. Each appearance re-binds the back item and
 * hides the tab bar.
 */
#include "src/topics/SpecialTopicViewController.h"

#include "platform/net/RemoteImageLoader.h"
#include "platform/foundation/Delivery.h"
#include "platform/ui/Screen.h"
#include "platform/ui/controllers/NavigationController.h"
#include "platform/ui/controllers/NavigationItem.h"
#include "src/store/SpecialTopic.h"
#include "src/topics/SpecialTopicCell.h"
#include "src/topics/SpecialTopicListViewController.h"
#include "src/topics/SpecialTopicService.h"
#include "src/widgets/AppTabBar.h"
#include "src/widgets/ScreenLayout.h"
#include "src/widgets/UIBarButtonItem+IW.h"
#include "src/widgets/RequestWait.h"
#include "src/widgets/UIImage+WB.h"

// The cell layout is registered here so that cellWithTableView can create cells from the first
// reload onward.
SpecialTopicViewController::SpecialTopicViewController() { SpecialTopicCell::registerLayout(); }

void SpecialTopicViewController::loadView() {
    const TableBelowBars made = loadTableBelowBars(*this, {pf::Color::rgb(226, 226, 226), std::nullopt, true});
    // The table and spinner are owned by the view tree, so the controller keeps only weak
    // references to them.
    tableView_ = made.table;
    mask_ = made.spinner;
}

void SpecialTopicViewController::viewWillAppear(bool animated) {
    pf::ViewController::viewWillAppear(animated);
    // The back item is re-bound on every appearance, and weakAction keeps the item from holding
    // the controller alive.
    setBackItem(*this, weakAction(this, &SpecialTopicViewController::back));
    apptabbar::hide(*this);
}

void SpecialTopicViewController::viewDidLoad() {
    pf::ViewController::viewDidLoad();
    setTitle(QStringLiteral("专题"));
    // list_ starts out empty, so the table shows no rows until the answer arrives.
    list_.clear();
    setAutomaticallyAdjustsScrollViewInsets(false);
    if (pf::TableView* table = tableView()) {
        table->setBackgroundColor(pf::Color::rgb(226, 226, 226));
        table->setOpaque(true);
        table->setSeparatorStyle(pf::TableViewCellSeparatorStyle::None);
    }
    // The spinner turns until the list's answer or failure, then leaves the screen.
    requestwait::spin(loading_, mask(), requestwait::AtEnd::Remove);
    // Both callbacks check this ticket, and an answer whose ticket finish() no longer accepts is
    // dropped.
    const RequestToken::Ticket ticket = loading_.start();
    SpecialTopicService::requestSpecialTopicWithPage(
        1,
        pf::deliveryTo(this, [ticket](SpecialTopicViewController& self, const pf::Value& records) {
            if (!self.loading_.finish(ticket)) return;
            // The records are the SpecialTopic array built by the service's storeTopics handler.
            self.list_ = records.toArray();
            // The table may be gone because it is a weak reference, in which case only list_ is
            // updated.
            if (self.tableView()) self.tableView()->reloadData();
        }),
        pf::deliveryTo(this, [ticket](SpecialTopicViewController& self, const pf::HttpError&) {
            if (self.loading_.finish(ticket)) requestwait::showFailure(self);
        }));
}

void SpecialTopicViewController::back() {
    apptabbar::selectHome(*this);
}

int SpecialTopicViewController::tableViewNumberOfRowsInSection(pf::TableView&, int) {
    // There is one row per record, in a single section.
    return static_cast<int>(list_.size());
}

std::shared_ptr<pf::TableViewCell> SpecialTopicViewController::tableViewCellForRowAtIndexPath(
    pf::TableView& tableView, const pf::IndexPath& indexPath) {
    auto cell = SpecialTopicCell::cellWithTableView(tableView);
    // If the layout yields no cell, a blank cell is returned so the table still gets a cell.
    if (!cell) return std::make_shared<pf::TableViewCell>();
    cell->setSelectionStyle(pf::TableViewCellSelectionStyle::None);
    const int row = indexPath.row;
    // An out-of-range row, or an entry that is not a SpecialTopic, leaves `topic` null and the
    // cell is returned unfilled.
    auto topic = row >= 0 && row < static_cast<int>(list_.size()) ? list_[static_cast<size_t>(row)].as<SpecialTopic>()
                                                                   : nullptr;
    if (!topic) return cell;
    if (pf::ImageView* image = cell->imageV()) {
        // The banner comes from the topic's "titleImg" URL, and the "zanwu" image is shown until
        // it loads or if it fails.
        pf::setImageWithURL(*image, topic->value(QStringLiteral("titleImg")).toString(), imageWithNamed(QStringLiteral("zanwu")));
    }
    cell->setTitleText(topic->value(QStringLiteral("name")).toString());
    return cell;
}

std::optional<double> SpecialTopicViewController::tableViewHeightForRowAtIndexPath(pf::TableView&,
                                                                                 const pf::IndexPath&) {
    // Every row is 190 points tall whatever its content.
    return 190.0;
}

void SpecialTopicViewController::tableViewDidSelectRowAtIndexPath(pf::TableView&, const pf::IndexPath& indexPath) {
    const int row = indexPath.row;
    // Taps on rows outside list_ are ignored.
    if (row < 0 || row >= static_cast<int>(list_.size())) return;
    auto topic = list_[static_cast<size_t>(row)].as<SpecialTopic>();
    if (!topic) return;
    auto next = std::make_shared<SpecialTopicListViewController>();
    // The topic is set before the push so that the next screen has it when it loads.
    next->setST(topic);
    // Without a navigation controller, nothing is pushed.
    if (pf::NavigationController* nav = navigationController()) nav->pushViewController(next, true);
}
