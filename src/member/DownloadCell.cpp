/*
 * Builds DownloadCell rows in code under a registered layout name. registerLayout registers a
 * factory only once. The factory lays out the city and size labels, a progress bar, a percentage
 * label and a button on a 320-wide cell, and keeps pointers to them in the cell. cellWithTableView
 * registers the layout when needed, then either reuses a cell from the table or loads a new one.
 */
#include "src/member/DownloadCell.h"

#include "platform/ui/lists/CellLayouts.h"
#include "platform/ui/Font.h"
#include "platform/ui/Nib.h"
#include "src/member/MemberStyle.h"

// The 52-point height matches the 1-point bottom line at y 51 and the 52-point row height the
// downloads table reports.
DownloadCell::DownloadCell() : pf::TableViewCell(pf::Rect{0, 0, 320, 52}, QString::fromLatin1(reuseIdentifier)) {}

// The city and the size on the left, the progress in the middle, the button on the right.
void DownloadCell::registerLayout() {
    // Registering twice is skipped, so the constructor of the downloads screen and
    // cellWithTableView can both call this.
    if (pf::Nib::exists(QString::fromLatin1(layoutName))) return;
    pf::Nib::registerNib(QString::fromLatin1(layoutName), [](pf::Responder*) {
        auto cell = std::make_shared<DownloadCell>();
        cell->setBackgroundColor(pf::Color::white());
        pf::View* content = cell->contentView();
        auto city = std::make_shared<pf::Label>(pf::Rect{15, 7, 100, 20});
        // The city label starts with this fixed text; nothing here changes it.
        city->setText(QStringLiteral("岚渠市"));
        city->setFont(pf::Font::systemFont(15));
        city->setTextColor(pf::Color::rgb(51, 51, 51));
        auto size = std::make_shared<pf::Label>(pf::Rect{15, 28, 100, 16});
        size->setFont(pf::Font::systemFont(12));
        size->setTextColor(pf::Color::rgb(120, 120, 120));
        auto bar = std::make_shared<pf::ProgressView>(pf::Rect{115, 24, 110, 4});
        bar->setProgressTintColor(member_style::kGreen);
        bar->setTrackTintColor(pf::Color::rgb(225, 225, 225));
        auto percentage = std::make_shared<pf::Label>(pf::Rect{115, 30, 60, 16});
        percentage->setFont(pf::Font::systemFont(12));
        percentage->setTextColor(pf::Color::rgb(120, 120, 120));
        auto down = std::make_shared<pf::Button>(pf::Rect{240, 11, 70, 30});
        down->setTitle(QStringLiteral("下载"), pf::ControlStateNormal);
        // The title swaps with the selected state, so a caller only toggles selection to switch
        // between the two words.
        down->setTitle(QStringLiteral("暂停"), pf::ControlStateSelected);
        down->setTitleColor(pf::Color::white());
        // Text stays white when disabled; the owning screen greys the background for that state.
        down->setTitleColor(pf::Color::white(), pf::ControlStateDisabled);
        down->titleLabel()->setFont(pf::Font::systemFont(13));
        down->setBackgroundColor(member_style::kGreen);
        down->layer().cornerRadius = 4;
        // A 1-point line at the bottom edge marks off the row.
        auto line = std::make_shared<pf::View>(pf::Rect{0, 51, 320, 1});
        line->setBackgroundColor(pf::Color::rgb(230, 230, 230));
        for (const auto& label : {city, size, percentage}) label->setBackgroundColor(pf::Color::clear());
        for (const auto& v : std::initializer_list<std::shared_ptr<pf::View>>{city, size, bar, percentage, down, line}) {
            content->addSubview(v);
        }
        cell->city_ = city.get();
        cell->size_ = size.get();
        cell->progressBar_ = bar.get();
        cell->percentage_ = percentage.get();
        cell->downBtn_ = down.get();
        // The layout's single top-level view is the cell itself.
        return std::vector<std::shared_ptr<pf::View>>{cell};
    });
}

std::shared_ptr<DownloadCell> DownloadCell::cellWithTableView(pf::TableView& tableView) {
    const QString layout = QString::fromLatin1(layoutName);
    // Registered lazily here too, so this works even if registerLayout has not run yet.
    if (!pf::Nib::exists(layout)) registerLayout();
    return pf::dequeueOrLoad<DownloadCell>(tableView, QString::fromLatin1(reuseIdentifier), layout);
}
