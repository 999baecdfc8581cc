#pragma once
// The rule of cells that load their own layout instead of one registered with their list: a cell
// that the list gives back for reuse, else a new one from the layout.

#include "platform/ui/Nib.h"

#include <QString>

#include <memory>

namespace pf {

// A cell of the list (a table view) reused under `identifier` when it is a `Cell`, else the first
// top-level view of the registered layout `layout` when that is one; nothing otherwise.
template <class Cell, class List>
std::shared_ptr<Cell> dequeueOrLoad(List& list, const QString& identifier, const QString& layout) {
    if (auto reused = std::dynamic_pointer_cast<Cell>(list.dequeueReusableCell(identifier))) return reused;
    const auto views = Nib::load(layout, nullptr);
    return views.empty() ? nullptr : std::dynamic_pointer_cast<Cell>(views.front());
}

}  // namespace pf
