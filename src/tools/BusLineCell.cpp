/*
 * Builds the bus-stop row in code and registers it as a named layout, so a table can dequeue it by
 * that name. The layout factory creates the cell, adds its views and stores weak pointers to them;
 * the line screen later fills the labels and hides route segments.
 */
#include "src/tools/BusLineCell.h"

#include "platform/ui/Font.h"
#include "platform/ui/Nib.h"

BusLineCell::BusLineCell() : pf::TableViewCell(pf::Rect{0, 0, 320, 44}, QString::fromLatin1(layoutName)) {}

void BusLineCell::registerLayout() {
    // Skips registration when the name is already known, so repeated calls do nothing.
    if (pf::Nib::exists(QString::fromLatin1(layoutName))) return;
    pf::Nib::registerNib(QString::fromLatin1(layoutName), [](pf::Responder*) {
        auto cell = std::make_shared<BusLineCell>();
        pf::View* content = cell->contentView();
        const pf::Color green = pf::Color::rgb(89, 167, 58);
        // Both 4-wide segments sit at x 35, centred behind the 24-wide badge at x 25 (35 + 2 = 37
        // = 25 + 12); one covers each half of the 44-high row.
        auto top = std::make_shared<pf::View>(pf::Rect{35, 0, 4, 22});
        auto bottom = std::make_shared<pf::View>(pf::Rect{35, 22, 4, 22});
        for (auto* segment : {top.get(), bottom.get()}) segment->setBackgroundColor(green);
        auto order = std::make_shared<pf::Label>(pf::Rect{25, 10, 24, 24});
        order->setBackgroundColor(pf::Color::white());
        // A radius of 12 is half the badge's 24-point side, which makes the badge a circle;
        // clipping keeps the white fill inside it.
        order->layer().cornerRadius = 12;
        order->layer().borderWidth = 2;
        order->layer().borderColor = green;
        order->setClipsToBounds(true);
        order->setFont(pf::Font::boldSystemFont(12));
        order->setTextColor(green);
        order->setTextAlignment(pf::TextAlignment::Center);
        auto name = std::make_shared<pf::Label>(pf::Rect{64, 10, 240, 24});
        name->setFont(pf::Font::systemFont(16));
        name->setBackgroundColor(pf::Color::clear());
        for (const std::shared_ptr<pf::View>& v : std::initializer_list<std::shared_ptr<pf::View>>{top, bottom, order, name})
            content->addSubview(v);
        // The cell keeps only weak pointers, so its accessors return null if a view is gone;
        // callers check them before use.
        cell->top_ = top.get();
        cell->bottom_ = bottom.get();
        cell->order_ = order.get();
        cell->stationName_ = name.get();
        return std::vector<std::shared_ptr<pf::View>>{cell};
    });
}
