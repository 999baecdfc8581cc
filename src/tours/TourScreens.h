#pragma once
// Wires the tour-line screens: the home page's button "推荐线路" opens the list (layout
// "ToursView"), and ContentModelRouting's tour-line destination (model "13") opens the line's
// detail with the item's id and title. Registers their layouts. Called once at start-up; safe to
// repeat.

void registerTourScreens();
