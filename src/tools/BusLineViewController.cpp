/*
 * Shows one bus line: a name label sized to its text, a green rule beneath it and a table with one
 * row per stop. buildLayout creates the views and wires them to the owning controller.
 * setDataSource must be called before the view loads, because viewDidLoad reads "_id" and "stats"
 * only then. Rows use BusLineCell, whose layout registerLayouts also registers, and back pops this
 * screen off the navigation stack.
 */
#include "src/tools/BusLineViewController.h"

#include "platform/ui/controllers/BarButtonItem.h"
#include "platform/ui/controllers/NavigationController.h"
#include "platform/ui/controllers/NavigationItem.h"
#include "platform/ui/Font.h"
#include "platform/ui/Image.h"
#include "platform/ui/Nib.h"
#include "platform/ui/Screen.h"
#include "src/tools/BusLineCell.h"
#include "src/widgets/CustomNavigationButton.h"

#include <algorithm>

namespace {

// Must equal the name BusLineCell registers its layout under, because the nib is both looked up
// and dequeued by this identifier.
const QString kCellIdentifier = QStringLiteral("BusLineCell");

}  // namespace

// The line's name under the navigation bar, a green route line under it and the stops below.
std::vector<std::shared_ptr<pf::View>> BusLineViewController::buildLayout(pf::Responder* owner) {
    // Laid out on a 320 by 568 canvas; the table fills the height below y 116, which is 568 - 116
    // = 452 points.
    auto root = std::make_shared<pf::View>(pf::Rect{0, 0, 320, 568});
    root->setBackgroundColor(pf::Color::white());
    auto name = std::make_shared<pf::Label>(pf::Rect{20, 76, 280, 21});
    name->setFont(pf::Font::systemFont(17));
    name->setNumberOfLines(0);
    name->setBackgroundColor(pf::Color::clear());
    auto line = std::make_shared<pf::View>(pf::Rect{20, 105, 280, 3});
    line->setBackgroundColor(pf::Color::rgb(89, 167, 58));
    auto table = std::make_shared<pf::TableView>(pf::Rect{0, 116, 320, 568 - 116});
    root->addSubview(name);
    root->addSubview(line);
    root->addSubview(table);
    // Only a BusLineViewController owner gets its weak outlets set and becomes the table's data
    // source and delegate; any other owner gets bare views.
    if (auto* self = dynamic_cast<BusLineViewController*>(owner)) {
        self->xianlu_ = name.get();
        self->lineView_ = line.get();
        self->table_ = table.get();
        table->setDataSource(self);
        table->setDelegate(self);
    }
    return {root};
}

void BusLineViewController::registerLayouts() {
    const QString layout = QString::fromLatin1(layoutName);
    if (!pf::Nib::exists(layout)) pf::Nib::registerNib(layout, &BusLineViewController::buildLayout);
    BusLineCell::registerLayout();
}

BusLineViewController::BusLineViewController() : pf::ViewController(QString::fromLatin1(layoutName)) {
    registerLayouts();
}

void BusLineViewController::viewDidLoad() {
    pf::ViewController::viewDidLoad();
    pf::TableView* table = this->table();
    // On screens that are not four-inch, the table is made 88 points shorter.
    if (table && !pf::Screen::main().isFourInch()) {
        pf::Rect f = table->frame();
        f.height -= 88;
        table->setFrame(f);
    }
    auto backView = std::make_shared<CustomNavigationButton>(true);
    if (pf::Button* button = backView->button()) {
        button->setImage(pf::Image::named(QStringLiteral("back")));
        button->setFrame({0, 0, 12, 20});
        button->addTarget(this, &BusLineViewController::back, pf::ControlEventTouchUpInside);
    }
    navigationItem()->setLeftBarButtonItem(std::make_shared<pf::BarButtonItem>(backView));
    setTitle(QStringLiteral("公交查询"));

    // The stops are read only here, so calling setDataSource after the view has loaded does not
    // change the rows.
    stations_ = dataSource_["stats"];
    if (table) table->registerNib(pf::Nib::named(kCellIdentifier), kCellIdentifier);

    const QString name = dataSource_["_id"].toString();
    pf::Label* label = xianlu();
    if (!label) return;
    // The name is measured at the label's width with the view's height as the limit, and the label
    // never drops below its 21-point layout height; a name that wraps to two lines makes the label
    // taller.
    const pf::Size measured = pf::Font::systemFont(17).boundingSize(name, {label->frame().width, view()->frame().height});
    pf::Rect f = label->frame();
    f.height = std::max(21.0, measured.height);
    label->setFrame(f);
    if (pf::View* line = lineView()) {
        pf::Rect l = line->frame();
        // The rule moves to just under the label and the table to just under the rule, so both
        // follow the label's new height; the table keeps its height, so its bottom moves down by
        // the same amount.
        l.y = f.maxY();
        line->setFrame(l);
        if (table) {
            pf::Rect t = table->frame();
            t.y = l.maxY();
            table->setFrame(t);
        }
    }
    label->setText(name);
}

void BusLineViewController::back() {
    if (pf::NavigationController* nav = navigationController()) nav->popViewController(true);
}

int BusLineViewController::tableViewNumberOfRowsInSection(pf::TableView&, int) {
    // A missing or non-array "stats" gives zero rows.
    return stations_.isArray() ? static_cast<int>(stations_.toArray().size()) : 0;
}

std::shared_ptr<pf::TableViewCell> BusLineViewController::tableViewCellForRowAtIndexPath(pf::TableView& tableView,
                                                                                         const pf::IndexPath& indexPath) {
    auto cell = std::dynamic_pointer_cast<BusLineCell>(tableView.dequeueReusableCell(kCellIdentifier, indexPath));
    // If the dequeued cell is not a BusLineCell, an empty plain cell is returned instead.
    if (!cell) return std::make_shared<pf::TableViewCell>();
    const int row = indexPath.row;
    const int last = tableViewNumberOfRowsInSection(tableView, indexPath.section) - 1;
    if (cell->stationName()) cell->stationName()->setText(stations_.at(row)["_id"].toString());
    // Stops are numbered from 1, so row 0 shows "1".
    if (cell->order()) cell->order()->setText(QString::asprintf("%ld", static_cast<long>(row + 1)));
    // The segment above is hidden for the first stop and the one below for the last. With a single
    // stop (row 0, last 0), the row != 0 test keeps the bottom segment visible.
    if (cell->top()) cell->top()->setHidden(row == 0);
    if (cell->bottom()) cell->bottom()->setHidden(row != 0 && row == last);
    return cell;
}
