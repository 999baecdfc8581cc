#pragma once
// Registers the scanner that the home page's "扫一扫" opens. Called once at start-up; safe to
// repeat.

void registerToolScreens();
