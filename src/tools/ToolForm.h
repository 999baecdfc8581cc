#pragma once
// The parts that the travel tools' forms are built of: the screen's ground, mode tabs, bordered
// text fields, the green button and notes under it.

#include "platform/ui/controls/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/controls/TextField.h"

#include <memory>

namespace toolform {

// A light ground of the 4-inch screen's size.
std::shared_ptr<pf::View> makeRoot();
// A tab title (centred, 16 points) over a line, taking taps.
std::shared_ptr<pf::Label> makeTab(const pf::Rect& frame, const QString& title);
// A white text field with an inner margin and the placeholder.
std::shared_ptr<pf::TextField> makeField(const pf::Rect& frame, const QString& placeholder);
// The accent-green button with a white title.
std::shared_ptr<pf::Button> makeButton(const pf::Rect& frame, const QString& title);
// Grey explanatory text of up to two lines.
std::shared_ptr<pf::Label> makeNote(const pf::Rect& frame, const QString& text);

}  // namespace toolform
