/*
 * Builds a random opaque colour in HSB, keeping saturation and brightness in the upper half of
 * their range.
 */
#include "src/widgets/UIColor+RandomColor.h"

#include "platform/foundation/Random.h"

pf::Color randomColor() {
    const double hue = pf::random::uniform(256) / 256.0;
    const double saturation = pf::random::uniform(128) / 256.0 + 0.5;
    const double brightness = pf::random::uniform(128) / 256.0 + 0.5;
    return pf::Color::fromHSB(hue, saturation, brightness, 1.0);
}
