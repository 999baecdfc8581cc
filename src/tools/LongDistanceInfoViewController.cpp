/*
 * Shows a coach timetable filled with placeholder rows. registerLayouts registers a green header
 * of four column titles and a row layout whose four columns each show a dash. loadView builds the
 * root view and the table in code. viewDidLoad fits the table to the smaller screen, registers the
 * row layout under "cell" and sets the title from titleStr. Every section reports twenty rows of
 * 50 points under a 50-point header.
 */
#include "src/tools/LongDistanceInfoViewController.h"

#include "platform/ui/Font.h"
#include "platform/ui/Label.h"
#include "platform/ui/Nib.h"
#include "platform/ui/Screen.h"
#include "src/widgets/ScreenLayout.h"

namespace {

const QString kHeader = QStringLiteral("LongDistanceHeaderVeiw");
const QString kCell = QStringLiteral("LongDistanceInfoCell");

// Four columns: destination, departure, ticket price, seats.
std::shared_ptr<pf::View> columns(double height, bool header) {
    auto row = std::make_shared<pf::View>(pf::Rect{0, 0, 320, height});
    row->setBackgroundColor(header ? pf::Color::rgb(89, 167, 58) : pf::Color::white());
    const char* titles[] = {"到达站", "发车时间", "票价", "余票"};
    for (int i = 0; i < 4; ++i) {
        auto label = std::make_shared<pf::Label>(pf::Rect{i * 80.0, 10, 80, 30});
        label->setText(header ? QString::fromUtf8(titles[i]) : QStringLiteral("—"));
        label->setFont(header ? pf::Font::boldSystemFont(15) : pf::Font::systemFont(14));
        label->setTextColor(header ? pf::Color::white() : pf::Color::rgb(110, 110, 110));
        label->setTextAlignment(pf::TextAlignment::Center);
        label->setBackgroundColor(pf::Color::clear());
        row->addSubview(label);
    }
    return row;
}

}  // namespace

void LongDistanceInfoViewController::registerLayouts() {
    if (!pf::Nib::exists(kHeader)) {
        pf::Nib::registerNib(kHeader, [](pf::Responder*) { return std::vector<std::shared_ptr<pf::View>>{columns(50, true)}; });
    }
    if (!pf::Nib::exists(kCell)) {
        pf::Nib::registerNib(kCell, [](pf::Responder*) {
            // The identifier "cell" must match the one registered in viewDidLoad and the one
            // dequeued for each row.
            auto cell = std::make_shared<pf::TableViewCell>(pf::Rect{0, 0, 320, 50}, QStringLiteral("cell"));
            cell->contentView()->addSubview(columns(50, false));
            return std::vector<std::shared_ptr<pf::View>>{cell};
        });
    }
}

LongDistanceInfoViewController::LongDistanceInfoViewController() { registerLayouts(); }

void LongDistanceInfoViewController::loadView() {
    // Sized for the 4-inch screen, 320 by 568; the table starts below the bars and reaches the
    // bottom.
    auto root = std::make_shared<pf::View>(pf::Rect{0, 0, 320, 568});
    root->setBackgroundColor(pf::Color::rgb(236, 236, 236));
    auto table = std::make_shared<pf::TableView>(pf::Rect{0, kBarsHeight, 320, 568 - kBarsHeight});
    table->setDataSource(this);
    table->setDelegate(this);
    root->addSubview(table);
    // The root view owns the table; the controller keeps a weak pointer to it.
    tableView_ = table.get();
    setView(root);
}

void LongDistanceInfoViewController::viewDidLoad() {
    pf::ViewController::viewDidLoad();
    setAutomaticallyAdjustsScrollViewInsets(false);
    if (pf::TableView* table = tableView()) {
        if (!pf::Screen::main().isFourInch()) {
            pf::Rect f = table->frame();
            // 568 minus 88 is 480, so on the 3.5-inch screen the table ends at that screen's
            // bottom.
            f.height -= 88;
            table->setFrame(f);
        }
        // Lets dequeueReusableCell build rows from the cell layout when none are free to reuse.
        table->registerNib(pf::Nib::named(kCell), QStringLiteral("cell"));
    }
    // The title is read only here, so setTitleStr must be called before the view loads.
    setTitle(titleStr_);
}

// Twenty rows in every section, whatever the data.
int LongDistanceInfoViewController::tableViewNumberOfRowsInSection(pf::TableView&, int) { return 20; }

std::shared_ptr<pf::TableViewCell> LongDistanceInfoViewController::tableViewCellForRowAtIndexPath(
    pf::TableView& tableView, const pf::IndexPath& indexPath) {
    auto cell = tableView.dequeueReusableCell(QStringLiteral("cell"), indexPath);
    // A blank cell stands in if nothing can be dequeued.
    return cell ? cell : std::make_shared<pf::TableViewCell>();
}

std::optional<double> LongDistanceInfoViewController::tableViewHeightForRowAtIndexPath(pf::TableView&,
                                                                                      const pf::IndexPath&) {
    return 50.0;
}

std::optional<double> LongDistanceInfoViewController::tableViewHeightForHeaderInSection(pf::TableView&, int) {
    return 50.0;
}

std::shared_ptr<pf::View> LongDistanceInfoViewController::tableViewViewForHeaderInSection(pf::TableView&, int) {
    // A new header is loaded for each call; the builder ignores the owner passed.
    const auto views = pf::Nib::load(kHeader, this);
    return views.empty() ? nullptr : views.front();
}
