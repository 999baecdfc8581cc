#pragma once
// Where a screen's own content goes: below the status bar (20 points) and the navigation bar (44),
// to the bottom of the screen. Among them the root view of the screens that are one table below
// the bars. Main run loop only.

#include "platform/foundation/Geometry.h"
#include "platform/ui/controllers/ViewController.h"
#include "platform/ui/controls/ActivityIndicatorView.h"
#include "platform/ui/lists/TableView.h"

#include <optional>

// The height of the status and navigation bars above a screen's content.
inline constexpr double kBarsHeight = 64;

// The rest of the screen below the bars.
pf::Rect belowBars();
// The middle of that rest, where a screen's spinner waits.
pf::Point belowBarsCentre();

struct TableBelowBars {
    pf::TableView* table = nullptr;
    pf::ActivityIndicatorView* spinner = nullptr;  // only when asked for
};
struct TableBelowBarsStyle {
    pf::Color background;                  // the screen's
    std::optional<pf::Color> tableColour;  // the table's own, else the table's default
    bool spinner = false;                  // a grey spinner in the middle of the table's area
};
// Sets the screen's root view: the whole screen in the background, a table below the bars that
// grows with the screen, fed and told by the data source and delegate; answers the table (and
// the spinner).
TableBelowBars loadTableBelowBars(pf::ViewController& screen, const TableBelowBarsStyle& style,
                                  pf::TableViewDataSource* dataSource, pf::TableViewDelegate* delegate);

// The same for a screen that is its table's data source and delegate.
template <class Screen>
TableBelowBars loadTableBelowBars(Screen& screen, const TableBelowBarsStyle& style) {
    return loadTableBelowBars(screen, style, &screen, &screen);
}
