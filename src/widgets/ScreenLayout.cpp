/*
 * Computes the content area under the bars from the main screen's bounds, and builds a table
 * screen's root view on it. `loadTableBelowBars` places a table in that area and, on request, a
 * spinner at its centre, then hands both back as plain pointers while the root view's subviews
 * hold the shared pointers made here.
 */
#include "src/widgets/ScreenLayout.h"

#include "platform/ui/Screen.h"

pf::Rect belowBars() {
    const pf::Rect screen = pf::Screen::main().bounds();
    // Example: a 320 × 568 screen gives {0, 64, 320, 504}.
    return {0, kBarsHeight, screen.width, screen.height - kBarsHeight};
}

pf::Point belowBarsCentre() {
    const pf::Rect rest = belowBars();
    return {rest.width / 2, rest.y + rest.height / 2};
}

TableBelowBars loadTableBelowBars(pf::ViewController& screen, const TableBelowBarsStyle& style,
                                  pf::TableViewDataSource* dataSource, pf::TableViewDelegate* delegate) {
    auto root = std::make_shared<pf::View>(pf::Screen::main().bounds());
    root->setBackgroundColor(style.background);
    auto table = std::make_shared<pf::TableView>(belowBars());
    table->setAutoresizingMask(pf::AutoresizingFlexibleWidth | pf::AutoresizingFlexibleHeight);
    if (style.tableColour) table->setBackgroundColor(*style.tableColour);
    table->setDataSource(dataSource);
    table->setDelegate(delegate);
    root->addSubview(table);
    // The spinner stays null unless the style asks for one.
    TableBelowBars made{table.get(), nullptr};
    if (style.spinner) {
        auto spinner = std::make_shared<pf::ActivityIndicatorView>(pf::ActivityIndicatorViewStyle::Gray);
        spinner->setCenter(belowBarsCentre());
        root->addSubview(spinner);
        made.spinner = spinner.get();
    }
    // The root view is installed only once the table and spinner are in it.
    screen.setView(root);
    return made;
}
