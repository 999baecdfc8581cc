#pragma once
// Wires the guides to the home page's "攻略" button and the guide article to the content routing
// ("12", "201", "202"), and registers their layouts. Called once at start-up; safe to repeat.

void registerGuideScreens();
