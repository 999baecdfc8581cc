#pragma once
// Registers the nearby map: its scene "SurroundingViewController" in storyboard "Main", its layouts
// and the result list's. Called at start-up; safe to repeat.

void registerNearbyScreens();
