#pragma once
// A random, fairly saturated and bright colour.

#include "platform/foundation/Geometry.h"

// Hue a random byte / 256; saturation and brightness each a random number from 0 to 127, / 256,
// + 0.5; opaque.
pf::Color randomColor();
