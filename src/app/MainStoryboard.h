#pragma once
// Storyboard "Main": the tab bar controller as the initial scene, with the five tab roots, each in
// its own navigation controller, the scenes other screens instantiate by identifier, and the
// screens that nothing opens ("FlightInfoViewController"), reachable by their names.

class MainStoryboard {
public:
    // Registers the scenes (again after a reset); safe to call more than once.
    static void registerScenes();
};
