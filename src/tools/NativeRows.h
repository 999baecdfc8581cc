#pragma once
// What the train and flight rows, the flight details and their section header are built of: the
// colours, a one-line label and a hairline under a row.

#include "platform/ui/Font.h"
#include "platform/ui/Label.h"
#include "platform/ui/View.h"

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

}  // namespace nativerows
