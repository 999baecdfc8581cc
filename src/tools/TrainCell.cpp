/*
 * Builds the train row in code and registers it as the layout "TrainCell", then hands rows out
 * through reuse or a fresh load. cellWithTableView calls registerLayout on every call, so no
 * separate set-up is needed before the first row is asked for. The builder keeps only weak
 * pointers to its four labels; the content view, which the labels are added to, is what holds
 * them.
 */
#include "src/tools/TrainCell.h"

#include "platform/ui/lists/CellLayouts.h"
#include "platform/ui/Font.h"
#include "platform/ui/Nib.h"
#include "src/tools/NativeRows.h"

TrainCell::TrainCell() : pf::TableViewCell(pf::Rect{0, 0, 320, 60}, QStringLiteral("cell")) {}

void TrainCell::registerLayout() {
    // Registers once: a later call finds the name and keeps the first builder instead of replacing
    // it.
    if (pf::Nib::exists(QString::fromLatin1(layoutName))) return;
    pf::Nib::registerNib(QString::fromLatin1(layoutName), [](pf::Responder*) {
        auto cell = std::make_shared<TrainCell>();
        pf::View* content = cell->contentView();
        // Two columns: number over type at the left (x 12), departure at x 130 and arrival at x
        // 222, each time label 80 wide and centred.
        auto number = nativerows::label({12, 8, 110, 26}, pf::Font::boldSystemFont(18), nativerows::kText);
        auto type = nativerows::label({12, 34, 110, 18}, pf::Font::systemFont(12), nativerows::kGrey);
        auto setOut = nativerows::label({130, 16, 80, 28}, pf::Font::systemFont(17), nativerows::kGreen);
        setOut->setTextAlignment(pf::TextAlignment::Center);
        auto arrive = nativerows::label({222, 16, 80, 28}, pf::Font::systemFont(17), nativerows::kText);
        arrive->setTextAlignment(pf::TextAlignment::Center);
        for (const std::shared_ptr<pf::View>& v : std::initializer_list<std::shared_ptr<pf::View>>{
                 number, type, setOut, arrive, nativerows::line(60)})
            content->addSubview(v);
        // The weak pointers are taken after addSubview, so the content view, not these fields,
        // keeps the labels alive.
        cell->trainNumber_ = number.get();
        cell->type_ = type.get();
        cell->setOutTime_ = setOut.get();
        cell->arriveTime_ = arrive.get();
        // The layout yields a single view, the cell itself, which dequeueOrLoad hands back as the
        // new row.
        return std::vector<std::shared_ptr<pf::View>>{cell};
    });
}

std::shared_ptr<TrainCell> TrainCell::cellWithTableView(pf::TableView& tableView) {
    registerLayout();
    return pf::dequeueOrLoad<TrainCell>(tableView, QStringLiteral("cell"), QString::fromLatin1(layoutName));
}
