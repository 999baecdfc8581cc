/*
 * Builds the coach station row: a grey content view holding a card and three labels. The builder
 * keeps weak pointers to the labels, which the controller fills through title(), addr() and tel().
 * cellWithTableView registers the layout on first use and then reuses or loads a row under the
 * identifier "cell".
 */
#include "src/tools/LongDistanceCell.h"

#include "platform/ui/lists/CellLayouts.h"
#include "src/tools/DirectoryRows.h"

// 120 points high, matching the row height and the card; "cell" is the reuse identifier that
// cellWithTableView asks for.
LongDistanceCell::LongDistanceCell() : pf::TableViewCell(pf::Rect{0, 0, 320, 120}, QStringLiteral("cell")) {}

void LongDistanceCell::registerLayout() {
    if (pf::Nib::exists(QString::fromLatin1(layoutName))) return;
    pf::Nib::registerNib(QString::fromLatin1(layoutName), [](pf::Responder*) {
        auto cell = std::make_shared<LongDistanceCell>();
        cell->setBackgroundColor(pf::Color::clear());
        pf::View* content = cell->contentView();
        content->setBackgroundColor(pf::Color::rgb(236, 236, 236));
        // Name in the bold line at y 16, then address at 46 and telephone at 76, each 280 wide
        // from x 20.
        auto title = directoryrows::makeLine({20, 16, 280, 24}, true);
        auto addr = directoryrows::makeLine({20, 46, 280, 20}, false);
        auto tel = directoryrows::makeLine({20, 76, 280, 20}, false);
        // The card is added first, so it lies behind the three labels.
        for (const std::shared_ptr<pf::View>& v :
             std::initializer_list<std::shared_ptr<pf::View>>{directoryrows::makeCard(120), title, addr, tel})
            content->addSubview(v);
        // The content view owns the labels; the cell keeps only weak pointers and the accessors
        // may return null.
        cell->title_ = title.get();
        cell->addr_ = addr.get();
        cell->tel_ = tel.get();
        return std::vector<std::shared_ptr<pf::View>>{cell};
    });
}

std::shared_ptr<LongDistanceCell> LongDistanceCell::cellWithTableView(pf::TableView& tableView) {
    // Repeated on every call; after the first, the exists check makes it return at once.
    registerLayout();
    return pf::dequeueOrLoad<LongDistanceCell>(tableView, QStringLiteral("cell"), QString::fromLatin1(layoutName));
}
