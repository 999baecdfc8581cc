#pragma once
// Registers the member area's screens that other screens open by name: the member centre's
// offline downloads, password change and messages, and the home page's settings. Called once at
// start-up; safe to repeat.

void registerMemberScreens();
