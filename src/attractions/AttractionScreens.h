#pragma once
// Wires the attraction and hotel lists to the home page's two large buttons ("去哪玩", "住哪儿"),
// the detail screens to ContentModelRouting ("10"/"99" attractions, "11" hotels), installs the
// attraction detail's media part and registers their layouts. Called once at start-up; safe to
// repeat.

void registerAttractionScreens();
