/*
 * Builds the flight row as a registered layout, 70 points tall. An icon sits at the left with the
 * name and the flight number beside it. Two centred columns at x 150 and 236 hold departure and
 * arrival, each a bold time over a small caption, and the line from nativerows::line(70) comes
 * last. The cell keeps weak links to its labels and icon, and cellWithTableView registers the
 * layout before it reuses or loads a row.
 */
#include "src/tools/FlightCell.h"

#include "platform/ui/lists/CellLayouts.h"
#include "platform/ui/Image.h"
#include "src/tools/NativeRows.h"

FlightCell::FlightCell() : pf::TableViewCell(pf::Rect{0, 0, 320, 70}, QStringLiteral("cell")) {}

void FlightCell::registerLayout() {
    // A layout already registered is left alone, so each call of cellWithTableView may call this.
    if (pf::Nib::exists(QString::fromLatin1(layoutName))) return;
    pf::Nib::registerNib(QString::fromLatin1(layoutName), [](pf::Responder*) {
        auto cell = std::make_shared<FlightCell>();
        pf::View* content = cell->contentView();
        auto icon = std::make_shared<pf::ImageView>(pf::Rect{12, 10, 24, 24});
        // Keeps the image's proportions inside the 24 by 24 frame.
        icon->setContentMode(pf::ContentMode::ScaleAspectFit);
        icon->setImage(pf::Image::named(QStringLiteral("plant")));
        auto name = nativerows::label({42, 10, 100, 24}, pf::Font::systemFont(14), nativerows::kText);
        auto shift = nativerows::label({42, 38, 100, 20}, pf::Font::systemFont(12), nativerows::kGrey);
        // The departure time is green, the arrival time is in the text colour.
        auto setOut = nativerows::label({150, 10, 70, 28}, pf::Font::boldSystemFont(18), nativerows::kGreen);
        auto arrive = nativerows::label({236, 10, 70, 28}, pf::Font::boldSystemFont(18), nativerows::kText);
        auto setOutLabel = nativerows::label({150, 40, 70, 20}, pf::Font::systemFont(12), nativerows::kGrey);
        auto arriveLabel = nativerows::label({236, 40, 70, 20}, pf::Font::systemFont(12), nativerows::kGrey);
        // Centring puts each time over its caption, since the two share the same 70-point column.
        for (pf::Label* l : {setOut.get(), arrive.get(), setOutLabel.get(), arriveLabel.get()})
            l->setTextAlignment(pf::TextAlignment::Center);
        for (const std::shared_ptr<pf::View>& v : std::initializer_list<std::shared_ptr<pf::View>>{
                 icon, name, shift, setOut, arrive, setOutLabel, arriveLabel, nativerows::line(70)})
            content->addSubview(v);
        // Weak links only; the content view holds the views.
        cell->icon_ = icon.get();
        cell->name_ = name.get();
        cell->shift_ = shift.get();
        cell->setOut_ = setOut.get();
        cell->arrive_ = arrive.get();
        cell->setOutLabel_ = setOutLabel.get();
        cell->arriveLabel_ = arriveLabel.get();
        return std::vector<std::shared_ptr<pf::View>>{cell};
    });
}

std::shared_ptr<FlightCell> FlightCell::cellWithTableView(pf::TableView& tableView) {
    registerLayout();
    return pf::dequeueOrLoad<FlightCell>(tableView, QStringLiteral("cell"), QString::fromLatin1(layoutName));
}
