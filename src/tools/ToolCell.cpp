/*
 * Builds the tool menu's row. registerLayout registers a nib factory under "ToolCell" that
 * assembles the cell's views and keeps weak pointers to the icon and the name. The cell's content
 * view owns those views.
 */
#include "src/tools/ToolCell.h"

#include "platform/ui/Font.h"
#include "platform/ui/Nib.h"

// The 320×50 frame matches the menu's 50-point row height.
ToolCell::ToolCell() : pf::TableViewCell(pf::Rect{0, 0, 320, 50}, QString::fromLatin1(layoutName)) {}

void ToolCell::registerLayout() {
    // The early return makes repeated calls register the factory once.
    if (pf::Nib::exists(QString::fromLatin1(layoutName))) return;
    pf::Nib::registerNib(QString::fromLatin1(layoutName), [](pf::Responder*) {
        auto cell = std::make_shared<ToolCell>();
        cell->setBackgroundColor(pf::Color::clear());
        pf::View* content = cell->contentView();
        content->setBackgroundColor(pf::Color::clear());

        // A white card per row on the menu's grey.
        auto card = std::make_shared<pf::View>(pf::Rect{8, 4, 304, 42});
        card->setBackgroundColor(pf::Color::white());
        card->layer().cornerRadius = 4;
        card->setUserInteractionEnabled(false);

        auto icon = pf::Button::create();
        // The frame runs from y −25 to 75, so the button is centred on the row's midline at 25.
        icon->setFrame({14, -25, 50, 100});
        // Taps pass through the icon to the row, which handles selection.
        icon->setUserInteractionEnabled(false);
        auto name = std::make_shared<pf::Label>(pf::Rect{72, 10, 220, 30});
        name->setFont(pf::Font::systemFont(16));
        name->setTextColor(pf::Color::rgb(51, 51, 51));
        name->setBackgroundColor(pf::Color::clear());
        auto arrow = std::make_shared<pf::Label>(pf::Rect{284, 10, 20, 30});
        arrow->setText(QStringLiteral("›"));
        arrow->setFont(pf::Font::systemFont(22));
        arrow->setTextColor(pf::Color::rgb(190, 190, 190));
        arrow->setBackgroundColor(pf::Color::clear());

        // The card is added first, so it lies behind the icon, the name and the arrow.
        content->addSubview(card);
        content->addSubview(icon);
        content->addSubview(name);
        content->addSubview(arrow);
        cell->toolIcon_ = icon.get();
        cell->toolName_ = name.get();
        return std::vector<std::shared_ptr<pf::View>>{cell};
    });
}
