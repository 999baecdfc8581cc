/*
 * Builds the two parts every directory row shares: a white rounded card and one-line labels styled
 * either as a name or as a detail line.
 */
#include "src/tools/DirectoryRows.h"

#include "platform/ui/Font.h"

namespace directoryrows {

std::shared_ptr<pf::View> makeCard(double height) {
    // The card is inset 8 points at each side and 6 at top and bottom. For example, makeCard(120)
    // gives a card 304 wide and 108 tall, starting at y 6.
    auto card = std::make_shared<pf::View>(pf::Rect{8, 6, 304, height - 12});
    card->setBackgroundColor(pf::Color::white());
    card->layer().cornerRadius = 4;
    card->setUserInteractionEnabled(false);
    return card;
}

std::shared_ptr<pf::Label> makeLine(const pf::Rect& frame, bool name) {
    auto label = std::make_shared<pf::Label>(frame);
    label->setFont(name ? pf::Font::boldSystemFont(16) : pf::Font::systemFont(14));
    label->setTextColor(name ? pf::Color::rgb(51, 51, 51) : pf::Color::rgb(110, 110, 110));
    label->setBackgroundColor(pf::Color::clear());
    return label;
}

}  // namespace directoryrows
