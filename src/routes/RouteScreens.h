#pragma once
// The route screens' layouts ("MapSearchController", "MapNavViewController") and the map kit's
// configuration, installed at start-up. The screens that show a point on the map push a
// MapPointController with its `titleText` and `coordinate`. Safe to repeat.

void registerRouteScreens();
