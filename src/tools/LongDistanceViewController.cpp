/*
 * Lists the coach stations from TrafficService. The constructor registers the row layout, and
 * loadView builds the table in code. viewDidLoad starts with an empty list, fits the table to the
 * screen and requests the list. On success the answer replaces list_ and the table reloads; on
 * failure a notice is shown and the list stays empty. Each row shows one list item's title,
 * address and telephone.
 */
#include "src/tools/LongDistanceViewController.h"

#include "platform/foundation/Delivery.h"
#include "platform/ui/Screen.h"
#include "src/tools/LongDistanceCell.h"
#include "src/tools/TrafficService.h"
#include "src/widgets/RequestWait.h"
#include "src/widgets/ScreenLayout.h"

// The row layout is registered before any row is asked for.
LongDistanceViewController::LongDistanceViewController() { LongDistanceCell::registerLayout(); }

// The list under the navigation bar, sized for the 4-inch screen.
void LongDistanceViewController::loadView() {
    auto root = std::make_shared<pf::View>(pf::Rect{0, 0, 320, 568});
    root->setBackgroundColor(pf::Color::rgb(236, 236, 236));
    auto table = std::make_shared<pf::TableView>(pf::Rect{0, kBarsHeight, 320, 568 - kBarsHeight});
    table->setDataSource(this);
    table->setDelegate(this);
    root->addSubview(table);
    tableView_ = table.get();
    setView(root);
}

void LongDistanceViewController::viewDidLoad() {
    pf::ViewController::viewDidLoad();
    setAutomaticallyAdjustsScrollViewInsets(false);
    setTitle(QStringLiteral("长途客运"));
    // Set before the request, so the table shows no rows until an answer arrives.
    list_ = pf::Value(pf::Array{});
    if (pf::TableView* table = tableView()) {
        table->setSeparatorStyle(pf::TableViewCellSeparatorStyle::None);
        table->setBackgroundColor(pf::Color::rgb(236, 236, 236));
        if (!pf::Screen::main().isFourInch()) {
            pf::Rect f = table->frame();
            // 568 minus 88 is 480, the height of the 3.5-inch screen.
            f.height -= 88;
            table->setFrame(f);
        }
    }
    // No parameters are sent; the two handlers are bound to this controller through
    // pf::deliveryTo.
    TrafficService::requestLongDistanceList(
        pf::Dictionary(),
        pf::deliveryTo(this, [](LongDistanceViewController& self, const pf::Value& list) {
            // The answer is stored as given; one that is not an array gives zero rows.
            self.list_ = list;
            if (pf::TableView* table = self.tableView()) table->reloadData();
        }),
        pf::deliveryTo(this, [](LongDistanceViewController& self, const pf::HttpError&) {
            // list_ is left as it was, empty when this is the first request.
            requestwait::showFailure(self);
        }));
}

int LongDistanceViewController::tableViewNumberOfRowsInSection(pf::TableView&, int) {
    // Gives 0 for anything but an array, so at() below is reached only for rows that exist.
    return list_.isArray() ? static_cast<int>(list_.toArray().size()) : 0;
}

std::shared_ptr<pf::TableViewCell> LongDistanceViewController::tableViewCellForRowAtIndexPath(
    pf::TableView& tableView, const pf::IndexPath& indexPath) {
    auto cell = LongDistanceCell::cellWithTableView(tableView);
    if (!cell) return std::make_shared<pf::TableViewCell>();
    cell->setSelectionStyle(pf::TableViewCellSelectionStyle::None);
    // Uses the item's "title", "attr.linkaddress" and "attr.telephone".
    const pf::Value& item = list_.at(indexPath.row);
    if (cell->title()) cell->title()->setText(item["title"].toString());
    if (cell->addr()) cell->addr()->setText(item["attr"]["linkaddress"].toString());
    if (cell->tel()) cell->tel()->setText(item["attr"]["telephone"].toString());
    return cell;
}

std::optional<double> LongDistanceViewController::tableViewHeightForRowAtIndexPath(pf::TableView&, const pf::IndexPath&) {
    // Matches the 120-point height of LongDistanceCell.
    return 120.0;
}
