/*
 * Builds the flight details row as a registered layout: a white card holding eight
 * caption-and-value columns in two lines of four, each value a dash. The value labels are kept in
 * no field, so nothing in this file writes them after the layout is built.
 */
#include "src/tools/FlightInfoCell.h"

#include "platform/ui/lists/CellLayouts.h"
#include "src/tools/NativeRows.h"

namespace {

// A caption over its value (a dash), centred in the column.
void addColumn(pf::View& content, double x, double y, double width, const QString& caption) {
    // The caption is 16 tall and the value starts 18 below its top and is 22 tall, so each column
    // spans 40 points.
    auto top = nativerows::label({x, y, width, 16}, pf::Font::systemFont(12), nativerows::kGrey, caption);
    auto value = nativerows::label({x, y + 18, width, 22}, pf::Font::boldSystemFont(16), nativerows::kText,
                                   QStringLiteral("—"));
    for (pf::Label* l : {top.get(), value.get()}) l->setTextAlignment(pf::TextAlignment::Center);
    content.addSubview(top);
    content.addSubview(value);
}

}  // namespace

// The reuse identifier is the layout name, unlike the "cell" of the other rows.
FlightInfoCell::FlightInfoCell() : pf::TableViewCell(pf::Rect{0, 0, 320, 100}, QString::fromLatin1(layoutName)) {}

void FlightInfoCell::registerLayout() {
    if (pf::Nib::exists(QString::fromLatin1(layoutName))) return;
    pf::Nib::registerNib(QString::fromLatin1(layoutName), [](pf::Responder*) {
        auto cell = std::make_shared<FlightInfoCell>();
        cell->setBackgroundColor(pf::Color::clear());
        pf::View* content = cell->contentView();
        content->setBackgroundColor(pf::Color::clear());
        auto card = std::make_shared<pf::View>(pf::Rect{8, 4, 304, 92});
        card->setBackgroundColor(pf::Color::white());
        card->layer().cornerRadius = 4;
        card->setUserInteractionEnabled(false);
        content->addSubview(card);
        // Indexed as captions[line][column], matching the loops below.
        const char* captions[2][4] = {{"航班", "起飞", "到达", "机型"}, {"票价", "燃油", "机建", "餐食"}};
        for (int line = 0; line < 2; ++line) {
            for (int column = 0; column < 4; ++column) {
                addColumn(*content, 12 + column * 74.0, 8 + line * 44.0, 74, QString::fromUtf8(captions[line][column]));
            }
        }
        return std::vector<std::shared_ptr<pf::View>>{cell};
    });
}

std::shared_ptr<FlightInfoCell> FlightInfoCell::cellWithTableView(pf::TableView& tableView) {
    registerLayout();
    // The layout name serves as both the reuse identifier and the layout to load.
    return pf::dequeueOrLoad<FlightInfoCell>(tableView, QString::fromLatin1(layoutName), QString::fromLatin1(layoutName));
}
