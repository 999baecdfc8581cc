/*
 * Draws each step-list row as a card and feeds the step table. The layout's factory builds a grey
 * root with a table and makes the owning controller its data source and delegate. Section 0 holds
 * one summary row and section 1 holds one row per entry in dataList_. tableViewWillDisplayCell
 * gives each cell a new StepCardView whose corner shape comes from the row's place in its section.
 * The inputs must be set before the table loads its rows.
 */
#include "src/routes/StepInfoViewController.h"

#include "platform/ui/Nib.h"
#include "platform/ui/Screen.h"
#include "src/routes/StepInfoCell.h"
#include "src/widgets/ScreenLayout.h"
#include "src/widgets/UIBarButtonItem+IW.h"

#include <QPainter>
#include <QPainterPath>

// ---- the card of a row -------------------------------------------------------------------

StepCardView::StepCardView(const pf::Rect& frame, Position position, pf::Color separator)
    : pf::View(frame), position_(position), separator_(separator) {
    // A clear, non-opaque view lets the grey ground show at the rounded corners and the side
    // margins.
    setBackgroundColor(pf::Color::clear());
    setOpaque(false);
    setUserInteractionEnabled(false);
}

void StepCardView::draw(QPainter& painter, const pf::Rect&) const {
    const pf::Rect b = bounds();
    // The card is inset 10 points at each side, so a 320-wide row gives a 300-wide card from x 10
    // to 310.
    const QRectF r(b.x + 10, b.y, b.width - 20, b.height);
    // Rows 20 points wide or less, or of zero height, draw nothing.
    if (r.width() <= 0 || r.height() <= 0) return;
    const double radius = 5;
    QPainterPath path;
    // Winding fill, then simplified(), merges the rounded rectangle and the added half rectangles
    // into one filled shape.
    path.setFillRule(Qt::WindingFill);
    path.addRoundedRect(r, radius, radius);
    // Square corners where the card meets its neighbours.
    if (!roundsTop()) path.addRect(QRectF(r.left(), r.top(), r.width(), r.height() / 2));
    if (!roundsBottom()) path.addRect(QRectF(r.left(), r.center().y(), r.width(), r.height() / 2));
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.fillPath(path.simplified(), QColor::fromRgbF(1, 1, 1, 0.8));
    if (hasSeparator()) {
        // One device pixel in points, for example 0.5 at scale 2.
        const double p = 1.0 / pf::Screen::main().scale();
        // The line starts 10 points inside the card's left edge and runs to its right edge, on the
        // card's last pixel row.
        painter.fillRect(QRectF(r.left() + 10, r.height() - p, r.width() - 10, p), separator_.toQColor());
    }
    painter.restore();
}


StepInfoViewController::StepInfoViewController(const QString& nibName) : pf::ViewController(nibName) {}

// The table under the navigation bar, on a light grey ground that shows the cards' edges.
void StepInfoViewController::registerLayout() {
    pf::Nib::registerNib(QString::fromLatin1(layoutName), [](pf::Responder* owner) {
        const pf::Rect screen = pf::Screen::main().bounds();
        auto root = std::make_shared<pf::View>(screen);
        root->setBackgroundColor(pf::Color::rgb(236, 236, 232));
        root->setAutoresizingMask(pf::AutoresizingFlexibleWidth | pf::AutoresizingFlexibleHeight);
        auto table = std::make_shared<pf::TableView>(belowBars());
        table->setBackgroundColor(pf::Color::clear());
        table->setAutoresizingMask(pf::AutoresizingFlexibleWidth | pf::AutoresizingFlexibleHeight);
        root->addSubview(table);
        // Loaded for any other owner, the table is built but has no data source or delegate.
        if (auto* self = dynamic_cast<StepInfoViewController*>(owner)) {
            self->setTableView(table.get());
            table->setDataSource(self);
            table->setDelegate(self);
        }
        return std::vector<std::shared_ptr<pf::View>>{root};
    });
}

QString StepInfoViewController::summaryText(const QString& spendTime, const QString& distance) {
    // An empty time means there is no route, and the distance is then ignored.
    if (spendTime.isEmpty()) return QStringLiteral("暂无线路查询结果");
    // For example, "12" and "3.4公里" give "总共 12分钟 3.4公里".
    return QStringLiteral("总共 %1分钟 %2").arg(spendTime, distance);
}

void StepInfoViewController::viewDidLoad() {
    setTitle(QStringLiteral("线路信息"));
    // Separators are turned off because each StepCardView draws its own.
    if (tableView_) tableView_->setSeparatorStyle(pf::TableViewCellSeparatorStyle::None);
    setAutomaticallyAdjustsScrollViewInsets(false);
    setBackItem(*this, weakAction(this, &StepInfoViewController::back));
}

void StepInfoViewController::back() { dismissViewController(true); }

int StepInfoViewController::numberOfSectionsInTableView(pf::TableView&) { return 2; }

int StepInfoViewController::tableViewNumberOfRowsInSection(pf::TableView&, int section) {
    // With no points, section 1 is empty and only the summary shows.
    return section == 0 ? 1 : static_cast<int>(dataList_.size());
}

std::shared_ptr<pf::TableViewCell> StepInfoViewController::tableViewCellForRowAtIndexPath(pf::TableView& tableView,
                                                                                         const pf::IndexPath& indexPath) {
    if (indexPath.section == 0) {
        const QString identifier = QStringLiteral("cell");
        // Only the summary row is dequeued; the step rows come fresh from StepInfoCell each time.
        auto cell = tableView.dequeueReusableCell(identifier);
        if (!cell) cell = std::make_shared<pf::TableViewCell>(pf::TableViewCellStyle::Default, identifier);
        cell->textLabel()->setText(summaryText(spendTime_, distance_));
        return cell;
    }
    auto cell = StepInfoCell::cellWithTableView(tableView);
    // If the layout fails to load, a blank plain cell still gives the table a row.
    if (!cell) return std::make_shared<pf::TableViewCell>();
    cell->setSelectionStyle(pf::TableViewCellSelectionStyle::None);
    const int row = indexPath.row;
    const int count = static_cast<int>(dataList_.size());
    // A row outside dataList_ is returned blank.
    if (row < 0 || row >= count) return cell;
    cell->stepTitle()->setText(dataList_[static_cast<size_t>(row)]->title());
    // Row 0 gets the start icon and the last row the end icon; the rows between show their row
    // number, so the third row reads "2、". A single point takes the start branch. Rows are never
    // reused, so no old text or image needs clearing.
    if (row == 0) {
        cell->startFinishImage()->setImage(pf::Image::named(QStringLiteral("icon_nav_start")));
    } else if (row + 1 == count) {
        cell->startFinishImage()->setImage(pf::Image::named(QStringLiteral("icon_nav_end")));
    } else {
        cell->index()->setText(QStringLiteral("%1、").arg(row));
    }
    return cell;
}

void StepInfoViewController::tableViewWillDisplayCell(pf::TableView& tableView, pf::TableViewCell& cell,
                                                      const pf::IndexPath& indexPath) {
    cell.setBackgroundColor(pf::Color::clear());
    // Rows are counted per section, so the summary is always Only. Four steps come out First,
    // Middle, Middle, Last, and a lone step is Only.
    const int rows = tableView.numberOfRowsInSection(indexPath.section);
    StepCardView::Position position = StepCardView::Position::Middle;
    if (rows == 1) {
        position = StepCardView::Position::Only;
    } else if (indexPath.row == 0) {
        position = StepCardView::Position::First;
    } else if (indexPath.row == rows - 1) {
        position = StepCardView::Position::Last;
    }
    // A new card is made on each display, sized to the cell's bounds at that moment.
    cell.setBackgroundView(std::make_shared<StepCardView>(cell.bounds(), position, tableView.separatorColor()));
}
