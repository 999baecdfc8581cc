/*
 * Builds a 48-point list row: a small green dot, a title label and a grey "›" arrow at the right.
 * cellWithTableView takes a dequeued cell of the identifier "cell" when the table has one, and
 * otherwise loads a new one from the layout, registering the layout first if it is missing.
 */
#include "src/topics/SpecialTopicListCell.h"

#include "platform/ui/lists/CellLayouts.h"
#include "platform/ui/Font.h"
#include "platform/ui/Nib.h"

// The identifier "cell" given here must match the one cellWithTableView dequeues with, or rows
// would never be reused.
SpecialTopicListCell::SpecialTopicListCell() : pf::TableViewCell(pf::Rect{0, 0, 320, rowHeight}, QStringLiteral("cell")) {}

void SpecialTopicListCell::registerLayout() {
    pf::Nib::registerNib(QString::fromLatin1(layoutName), [](pf::Responder*) {
        auto cell = std::make_shared<SpecialTopicListCell>();
        cell->setBackgroundColor(pf::Color::white());
        // A 6-point square with a corner radius of 3 is a circle. Its centre at y 24 is half of
        // the 48-point row.
        auto dot = std::make_shared<pf::View>(pf::Rect{16, 21, 6, 6});
        dot->setBackgroundColor(pf::Color::rgb(89, 167, 58));
        dot->layer().cornerRadius = 3;
        // The title is inset 4 points top and bottom, so at a row height of 48 it is 40 high.
        auto title = std::make_shared<pf::Label>(pf::Rect{30, 4, 270, rowHeight - 8});
        title->setFont(pf::Font::systemFont(15));
        title->setTextColor(pf::Color::rgb(51, 51, 51));
        title->setBackgroundColor(pf::Color::clear());
        // The arrow sits at x 298..312, just right of the title's end at 300.
        auto arrow = std::make_shared<pf::Label>(pf::Rect{298, 4, 14, rowHeight - 8});
        arrow->setText(QStringLiteral("›"));
        arrow->setFont(pf::Font::systemFont(20));
        arrow->setTextColor(pf::Color::rgb(190, 190, 190));
        arrow->setBackgroundColor(pf::Color::clear());
        cell->contentView()->addSubview(dot);
        cell->contentView()->addSubview(title);
        cell->contentView()->addSubview(arrow);
        // Only a weak link to the title label is kept.
        cell->titleText_ = title.get();
        return std::vector<std::shared_ptr<pf::View>>{cell};
    });
}

std::shared_ptr<SpecialTopicListCell> SpecialTopicListCell::cellWithTableView(pf::TableView& tableView) {
    const QString layout = QString::fromLatin1(layoutName);
    if (!pf::Nib::exists(layout)) registerLayout();
    return pf::dequeueOrLoad<SpecialTopicListCell>(tableView, QStringLiteral("cell"), layout);
}
