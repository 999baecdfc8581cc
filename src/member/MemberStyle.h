#pragma once
// The look of the member screens' forms: the accent green, the idle grey of field borders, and
// the text field and button of the login and registration screens.

#include "platform/ui/controls/Button.h"
#include "platform/ui/controls/TextField.h"

#include <QString>

#include <memory>

namespace member_style {

inline const pf::Color kGreen = pf::Color::rgb(89, 167, 58);
inline const pf::Color kIdleBorder = pf::Color::rgb(210, 210, 210);

// A white field with the idle border, the return key "Done" and an empty left view 10 points
// wide, always shown.
std::shared_ptr<pf::TextField> makeField(const pf::Rect& frame, const QString& placeholder, bool secure);
// Marks the field being edited green and the others grey.
void markEditing(pf::TextField* editing, std::initializer_list<pf::TextField*> fields);
// A green button with a white title.
std::shared_ptr<pf::Button> makeGreenButton(const pf::Rect& frame, const QString& title);

}  // namespace member_style
