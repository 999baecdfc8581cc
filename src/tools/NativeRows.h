#pragma once
// What the train and flight rows, the flight details and their section header are built of: the
// colours, a one-line label, a hairline under a row, and the rows' rule of reuse (a reused row of
// the identifier, else the first view of the row's layout).

#include "platform/ui/Font.h"
#include "platform/ui/Label.h"
#include "platform/ui/Nib.h"
#include "platform/ui/lists/TableView.h"

#include <memory>

namespace nativerows {

inline const pf::Color kText = pf::Color::rgb(51, 51, 51);
inline const pf::Color kGrey = pf::Color::rgb(136, 136, 136);
inline const pf::Color kGreen = pf::Color::rgb(89, 167, 58);

// A clear label with the font and colour.
std::shared_ptr<pf::Label> label(const pf::Rect& frame, const pf::Font& font, const pf::Color& colour,
                                 const QString& text = QString());
// A light line across the bottom of a row `height` points high.
std::shared_ptr<pf::View> line(double height);

// A reused row of the table with `identifier` when it is a `Cell`, else the first view of the
// layout `layout` (registered first when it is not yet); nothing when that is no `Cell`.
template <class Cell>
std::shared_ptr<Cell> dequeueOrLoad(pf::TableView& tableView, const QString& identifier, const QString& layout,
                                    void (*registerLayout)()) {
    if (auto reused = std::dynamic_pointer_cast<Cell>(tableView.dequeueReusableCell(identifier))) return reused;
    if (!pf::Nib::exists(layout)) registerLayout();
    const auto views = pf::Nib::load(layout, nullptr);
    return views.empty() ? nullptr : std::dynamic_pointer_cast<Cell>(views.front());
}

}  // namespace nativerows
