/*
 * Builds the forecast row in code under the layout "WeatherCell": a date column, an icon, and the
 * high and low temperatures in orange and blue across a 320-point row, with a separator at the
 * bottom. cellWithTableView registers the layout on each call and reuses a row when the table has
 * one. The cell keeps weak pointers to its views for WeatherViewController to fill, and
 * awakeFromNib tints the content view.
 */
#include "src/tools/WeatherCell.h"

#include "platform/ui/lists/CellLayouts.h"
#include "platform/ui/Font.h"
#include "platform/ui/Nib.h"

namespace {

// Shared style for the three text columns; the temperature columns change the colour afterwards.
std::shared_ptr<pf::Label> column(const pf::Rect& frame) {
    auto label = std::make_shared<pf::Label>(frame);
    label->setFont(pf::Font::systemFont(15));
    label->setTextColor(pf::Color::rgb(51, 51, 51));
    label->setTextAlignment(pf::TextAlignment::Center);
    label->setBackgroundColor(pf::Color::clear());
    return label;
}

}  // namespace

WeatherCell::WeatherCell() : pf::TableViewCell(pf::Rect{0, 0, 320, 50}, QStringLiteral("cell")) {}

void WeatherCell::registerLayout() {
    if (pf::Nib::exists(QString::fromLatin1(layoutName))) return;
    pf::Nib::registerNib(QString::fromLatin1(layoutName), [](pf::Responder*) {
        auto cell = std::make_shared<WeatherCell>();
        pf::View* content = cell->contentView();
        auto date = column({0, 10, 80, 30});
        // A 32-point icon at x 105 sits about centred in the second 80-point column (x 80 to 160);
        // aspect fit keeps icons undistorted.
        auto image = std::make_shared<pf::ImageView>(pf::Rect{105, 9, 32, 32});
        image->setContentMode(pf::ContentMode::ScaleAspectFit);
        auto high = column({160, 10, 80, 30});
        high->setTextColor(pf::Color::rgb(220, 96, 40));
        auto low = column({240, 10, 80, 30});
        low->setTextColor(pf::Color::rgb(40, 120, 200));
        // The separator lies on y 49, the last point of the 50-point row.
        auto line = std::make_shared<pf::View>(pf::Rect{10, 49, 300, 1});
        line->setBackgroundColor(pf::Color::rgb(214, 228, 210));
        for (const std::shared_ptr<pf::View>& v : std::initializer_list<std::shared_ptr<pf::View>>{date, image, high, low, line})
            content->addSubview(v);
        cell->date_ = date.get();
        cell->weatherImage_ = image.get();
        cell->maxTemp_ = high.get();
        cell->minTemp_ = low.get();
        // The layout yields only the cell, which dequeueOrLoad returns as the row.
        return std::vector<std::shared_ptr<pf::View>>{cell};
    });
}

std::shared_ptr<WeatherCell> WeatherCell::cellWithTableView(pf::TableView& tableView) {
    registerLayout();
    return pf::dequeueOrLoad<WeatherCell>(tableView, QStringLiteral("cell"), QString::fromLatin1(layoutName));
}

void WeatherCell::awakeFromNib() {
    pf::TableViewCell::awakeFromNib();
    // Same green as WeatherViewController's ground, so the rows blend with the table's background.
    contentView()->setBackgroundColor(pf::Color::rgb(235, 245, 234));
}
