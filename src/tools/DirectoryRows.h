#pragma once
// The look shared by the directory's and the coach stations' rows: a white card with the name in
// bold and grey lines under it, and how a row comes from a table or its layout.

#include "platform/ui/Label.h"
#include "platform/ui/lists/TableView.h"
#include "platform/ui/Nib.h"

#include <memory>

namespace directoryrows {

// The card behind a row's texts (inside a row of `height` points).
std::shared_ptr<pf::View> makeCard(double height);
// A label of one line: bold for the name, grey for the others.
std::shared_ptr<pf::Label> makeLine(const pf::Rect& frame, bool name);

// A reused row with the identifier "cell", else the first view of the layout `name` (registered
// by `registerLayout` when missing).
template <class Cell>
std::shared_ptr<Cell> dequeueOrLoad(pf::TableView& tableView, const char* name, void (*registerLayout)()) {
    if (auto reused = std::dynamic_pointer_cast<Cell>(tableView.dequeueReusableCell(QStringLiteral("cell"))))
        return reused;
    if (!pf::Nib::exists(QString::fromLatin1(name))) registerLayout();
    const auto views = pf::Nib::load(QString::fromLatin1(name), nullptr);
    return views.empty() ? nullptr : std::dynamic_pointer_cast<Cell>(views.front());
}

}  // namespace directoryrows
