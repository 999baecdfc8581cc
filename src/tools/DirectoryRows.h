#pragma once
// The look shared by the directory's and the coach stations' rows: a white card with the name in
// bold and grey lines under it.

#include "platform/ui/Label.h"

#include <memory>

namespace directoryrows {

// The card behind a row's texts (inside a row of `height` points).
std::shared_ptr<pf::View> makeCard(double height);
// A label of one line: bold for the name, grey for the others.
std::shared_ptr<pf::Label> makeLine(const pf::Rect& frame, bool name);

}  // namespace directoryrows
