/*
 * Builds and feeds the flight details table. buildLayout makes a white root view holding a
 * full-screen table and, when the owner is this controller, keeps the table and makes the
 * controller its data source and delegate. registerLayouts must run before any row or header is
 * requested, because the rows come from FlightInfoCell's layout and the headers from HeaderView's.
 * The table has two sections of one 100-point row each, and each section has a 50-point header.
 */
#include "src/tools/FlightInfoViewController.h"

#include "platform/ui/Nib.h"
#include "platform/ui/Screen.h"
#include "src/tools/FlightInfoCell.h"
#include "src/tools/HeaderView.h"
#include "src/widgets/ScreenLayout.h"

// Called with the owner that loads the layout; only that owner's table pointer is set here.
std::vector<std::shared_ptr<pf::View>> FlightInfoViewController::buildLayout(pf::Responder* owner) {
    const pf::Rect screen = pf::Screen::main().bounds();
    auto root = std::make_shared<pf::View>(screen);
    root->setBackgroundColor(pf::Color::white());
    // The whole screen; the navigation bar's height becomes the table's top inset.
    auto table = std::make_shared<pf::TableView>(pf::Rect{0, 0, screen.width, screen.height});
    root->addSubview(table);
    // With any other owner, or none, the table is returned unwired and tableView() later stays
    // null.
    if (auto* self = dynamic_cast<FlightInfoViewController*>(owner)) {
        self->tableView_ = table;
        table->setDataSource(self);
        table->setDelegate(self);
    }
    return {root};
}

void FlightInfoViewController::registerLayouts() {
    const QString layout = QString::fromLatin1(layoutName);
    // The exists check lets the constructor run this again on every new controller without
    // registering the layout twice.
    if (!pf::Nib::exists(layout)) pf::Nib::registerNib(layout, &FlightInfoViewController::buildLayout);
    FlightInfoCell::registerLayout();
    HeaderView::registerLayout();
}

FlightInfoViewController::FlightInfoViewController() : pf::ViewController(QString::fromLatin1(layoutName)) {
    // Runs after the base has taken the layout's name, so the layout and its row and header
    // layouts are registered before the view is loaded from them.
    registerLayouts();
}

void FlightInfoViewController::viewDidLoad() {
    pf::ViewController::viewDidLoad();
    setTitle(QStringLiteral("航班查询"));
    // The table is null when the layout was built for another owner, so the styling is skipped
    // then.
    if (pf::TableView* table = tableView()) {
        table->setSeparatorStyle(pf::TableViewCellSeparatorStyle::None);
        table->setBackgroundColor(pf::Color::rgb(236, 236, 236));
    }
}

int FlightInfoViewController::numberOfSectionsInTableView(pf::TableView&) { return 2; }

int FlightInfoViewController::tableViewNumberOfRowsInSection(pf::TableView&, int) { return 1; }

std::shared_ptr<pf::TableViewCell> FlightInfoViewController::tableViewCellForRowAtIndexPath(pf::TableView& tableView,
                                                                                            const pf::IndexPath&) {
    std::shared_ptr<pf::TableViewCell> cell = FlightInfoCell::cellWithTableView(tableView);
    // A plain empty cell stands in when FlightInfoCell gives none, so the table is never handed
    // null.
    return cell ? cell : std::make_shared<pf::TableViewCell>();
}

std::optional<double> FlightInfoViewController::tableViewHeightForRowAtIndexPath(pf::TableView&,
                                                                                 const pf::IndexPath&) {
    return 100.0;
}

std::optional<double> FlightInfoViewController::tableViewHeightForHeaderInSection(pf::TableView&, int) {
    return 50.0;
}

std::shared_ptr<pf::View> FlightInfoViewController::tableViewViewForHeaderInSection(pf::TableView&, int) {
    // A fresh header is loaded for each section; a failed load leaves that section without a
    // header view.
    std::shared_ptr<HeaderView> header = HeaderView::loadTheView();
    if (!header) return nullptr;
    const pf::Rect own = header->frame();
    // The width and height from the layout are kept (320 by 50), and the origin is set to x 0, y
    // kBarsHeight.
    header->setFrame({0, kBarsHeight, own.width, own.height});
    return header;
}
