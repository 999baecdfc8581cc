#pragma once
// The additions to the platform that every screen relies on, installed once at start-up: the
// screens' title rule, the buttons' enlarged hit test and the shared row layout.

void installScreenAdditions();
