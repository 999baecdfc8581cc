#pragma once
// Wires the site search to the home page's search item and registers its layouts. Called once at
// start-up; safe to repeat.

void registerSearchScreens();
