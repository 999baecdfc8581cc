#pragma once
// The white bubble with a pointer at its bottom centre that both callouts of the nearby map draw
// behind their title and buttons, and the callouts' small green buttons.

#include "platform/ui/controls/Button.h"
#include "platform/ui/View.h"

#include <QString>

#include <memory>

class CalloutBubble : public pf::View {
public:
    static constexpr double pointerPoints = 10;
    // The callout's size in the map's callout container.
    static constexpr pf::Size size{208, 105};

    explicit CalloutBubble(const pf::Rect& frame);
    void draw(QPainter& painter, const pf::Rect& rect) const override;

    // A button of the callout's row: white text on the accent green.
    static std::shared_ptr<pf::Button> makeButton(const pf::Rect& frame, const QString& title);
};
