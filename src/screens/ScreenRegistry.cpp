/*
 * Holds one maker per target in a static map that make consults.
 */
#include "src/screens/ScreenRegistry.h"

#include <map>

namespace screens {

namespace {

std::map<Target, Maker>& makers() {
    static std::map<Target, Maker> m;
    return m;
}

}  // namespace

void registerScreen(Target target, Maker maker) { makers()[target] = std::move(maker); }

std::shared_ptr<pf::ViewController> make(Target target) {
    auto it = makers().find(target);
    // A missing or empty maker yields null instead of a screen.
    return it == makers().end() || !it->second ? nullptr : it->second();
}

}  // namespace screens
