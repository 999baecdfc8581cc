#pragma once
// A larger touch area for buttons: four edges kept with the button grow the area its hit test
// answers for. A button without all four edges keeps the platform's hit test.

#include "platform/ui/controls/Button.h"

void setEnlargeEdge(pf::Button& button, double size);
void setEnlargeEdgeWithTop(pf::Button& button, double top, double right, double bottom, double left);
// The bounds grown by the four edges when all four are set; otherwise the bounds.
pf::Rect enlargeRect(const pf::Button& button);

// Installs the enlarged hit test for every button.
void installEnlargeEdgeHitTest();
