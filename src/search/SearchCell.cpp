/*
 * Builds the search row's views in code under a registered layout name, hands out reused or newly
 * loaded cells, and marks a keyword inside a description. The layout maker keeps only weak
 * references to the two labels, which live in the cell's content view.
 */
#include "src/search/SearchCell.h"

#include "platform/ui/lists/CellLayouts.h"
#include "platform/ui/Font.h"
#include "platform/ui/Nib.h"

SearchCell::SearchCell() : pf::TableViewCell(pf::Rect{0, 0, 320, rowHeight}, QStringLiteral("cell")) {}

void SearchCell::registerLayout() {
    pf::Nib::registerNib(QString::fromLatin1(layoutName), [](pf::Responder*) {
        auto cell = std::make_shared<SearchCell>();
        cell->setBackgroundColor(pf::Color::white());
        auto name = std::make_shared<pf::Label>(pf::Rect{15, 10, 290, 24});
        name->setFont(pf::Font::boldSystemFont(16));
        name->setTextColor(pf::Color::rgb(34, 34, 34));
        name->setBackgroundColor(pf::Color::clear());
        auto desc = std::make_shared<pf::Label>(pf::Rect{15, 38, 290, 74});
        desc->setFont(pf::Font::systemFont(13));
        desc->setTextColor(pf::Color::rgb(102, 102, 102));
        desc->setNumberOfLines(4);
        desc->setBackgroundColor(pf::Color::clear());
        // The separator sits on the row's last point: y = rowHeight − 1 = 119.
        auto line = std::make_shared<pf::View>(pf::Rect{15, rowHeight - 1, 305, 1});
        line->setBackgroundColor(pf::Color::rgb(226, 226, 226));
        cell->contentView()->addSubview(name);
        cell->contentView()->addSubview(desc);
        cell->contentView()->addSubview(line);
        cell->name_ = name.get();
        cell->desc_ = desc.get();
        return std::vector<std::shared_ptr<pf::View>>{cell};
    });
}

std::shared_ptr<SearchCell> SearchCell::cellWithTableView(pf::TableView& tableView) {
    const QString layout = QString::fromLatin1(layoutName);
    // The layout is registered on first use, so a table gets cells even when registerLayout was
    // not called at start-up.
    if (!pf::Nib::exists(layout)) registerLayout();
    return pf::dequeueOrLoad<SearchCell>(tableView, QStringLiteral("cell"), layout);
}

pf::AttributedString SearchCell::highlighted(const QString& text, const QString& keyword) {
    pf::AttributedString out(text);
    // An empty keyword is never searched for; at stays −1 and nothing is marked.
    const qsizetype at = keyword.isEmpty() ? -1 : text.indexOf(keyword);
    if (at >= 0) {
        // Marks keyword.size() characters from the match: text "old town" with keyword "town"
        // gives at 4 and a length of 4.
        out.addAttributes({pf::Color::rgb(255, 0, 0), pf::Font::systemFont(15), std::nullopt}, static_cast<int>(at),
                          static_cast<int>(keyword.size()));
    }
    return out;
}
