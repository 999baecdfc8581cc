/*
 * Builds the settings row, an icon and a name over a 1-point bottom line, and hands it to a table.
 * registerLayout registers the factory once, and the factory stores weak outlets to the icon and
 * the name. cellWithTableView registers on first use and then reuses or loads a cell through
 * dequeueOrLoad.
 */
#include "src/member/SettingCell.h"

#include "platform/ui/lists/CellLayouts.h"
#include "platform/ui/Font.h"
#include "platform/ui/Nib.h"

SettingCell::SettingCell() : pf::TableViewCell(pf::Rect{0, 0, 320, 50}, QString::fromLatin1(reuseIdentifier)) {}

// The icon on the left, the name beside it, a thin line at the bottom.
void SettingCell::registerLayout() {
    // Skips registration when the layout already exists, so repeated calls register it only once.
    if (pf::Nib::exists(QString::fromLatin1(layoutName))) return;
    pf::Nib::registerNib(QString::fromLatin1(layoutName), [](pf::Responder*) {
        auto cell = std::make_shared<SettingCell>();
        cell->setBackgroundColor(pf::Color::white());
        pf::View* content = cell->contentView();
        // A 26-point icon at y 12 leaves 12 points above and below in the 50-point row.
        auto icon = std::make_shared<pf::ImageView>(pf::Rect{15, 12, 26, 26});
        icon->setContentMode(pf::ContentMode::ScaleAspectFit);
        auto name = std::make_shared<pf::Label>(pf::Rect{55, 0, 240, 50});
        name->setFont(pf::Font::systemFont(16));
        name->setTextColor(pf::Color::rgb(51, 51, 51));
        name->setBackgroundColor(pf::Color::clear());
        auto line = std::make_shared<pf::View>(pf::Rect{0, 49, 320, 1});
        line->setBackgroundColor(pf::Color::rgb(230, 230, 230));
        // The line sits at y 49 of the 50-point row. The flexible width and top margin keep it
        // along the bottom edge, at full width, when the cell is resized.
        line->setAutoresizingMask(pf::AutoresizingFlexibleWidth | pf::AutoresizingFlexibleTopMargin);
        content->addSubview(icon);
        content->addSubview(name);
        content->addSubview(line);
        cell->icon_ = icon.get();
        cell->name_ = name.get();
        return std::vector<std::shared_ptr<pf::View>>{cell};
    });
}

std::shared_ptr<SettingCell> SettingCell::cellWithTableView(pf::TableView& tableView) {
    const QString layout = QString::fromLatin1(layoutName);
    if (!pf::Nib::exists(layout)) registerLayout();
    // Reused cells keep their previous icon and name until the caller sets them.
    return pf::dequeueOrLoad<SettingCell>(tableView, QString::fromLatin1(reuseIdentifier), layout);
}
