/*
 * Registers and loads the layout of the flight details section header. It is built in code: a
 * white 320 by 50 view with a vertical green mark, a bold caption and a thin line along the
 * bottom.
 */
#include "src/tools/HeaderView.h"

#include "platform/ui/Nib.h"
#include "src/tools/NativeRows.h"

void HeaderView::registerLayout() {
    if (pf::Nib::exists(QString::fromLatin1(layoutName))) return;
    pf::Nib::registerNib(QString::fromLatin1(layoutName), [](pf::Responder*) {
        // 50 points high, matching the header height that FlightInfoViewController reports.
        auto header = std::make_shared<HeaderView>(pf::Rect{0, 0, 320, 50});
        header->setBackgroundColor(pf::Color::white());
        // 20 points high from y 15, so it leaves 15 points above and below within the 50.
        auto mark = std::make_shared<pf::View>(pf::Rect{12, 15, 4, 20});
        mark->setBackgroundColor(nativerows::kGreen);
        header->addSubview(mark);
        header->addSubview(nativerows::label({24, 10, 200, 30}, pf::Font::boldSystemFont(16), nativerows::kText,
                                             QStringLiteral("航班信息")));
        // line(50) puts the 1-point line at y 49, the header's last row.
        header->addSubview(nativerows::line(50));
        return std::vector<std::shared_ptr<pf::View>>{header};
    });
}

std::shared_ptr<HeaderView> HeaderView::loadTheView() {
    registerLayout();
    // The builder ignores its owner, so passing none loses nothing.
    const auto views = pf::Nib::load(QString::fromLatin1(layoutName), nullptr);
    // Gives null when the layout yields no views or its first view is not a HeaderView.
    return views.empty() ? nullptr : std::dynamic_pointer_cast<HeaderView>(views.front());
}
