#pragma once
// Moving the platform's own tab bar off and on the bottom of the window.

#include "platform/ui/controllers/TabBarController.h"

// In one animation: the platform tab bar moves down until its top edge lies on the window's
// bottom edge, and the content view takes the window's whole bounds.
void hideTabBarWithAnimationDuration(pf::TabBarController& controller, double duration);
// In one animation: the platform tab bar moves up until its bottom edge lies on the window's
// bottom edge; the content view keeps its frame.
void showTabBarWithAnimationDuration(pf::TabBarController& controller, double duration);
