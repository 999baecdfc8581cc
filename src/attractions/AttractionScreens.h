#pragma once
// Wires the attraction and hotel lists to the home page's two large buttons ("去哪玩", "住哪儿")
// and registers their layouts. Called once at start-up; safe to repeat.

void registerAttractionScreens();
