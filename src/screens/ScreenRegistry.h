#pragma once
// The screens that one screen opens while another area builds them: the home page's buttons, its
// search and settings items, the member centre's rows. Each area registers its makers at start-up
// (installAppServices), as the storyboard's scenes are registered beside them; a target that
// nothing registered opens nothing. Main run loop only.

#include "platform/ui/controllers/ViewController.h"

#include <functional>
#include <memory>

namespace screens {

enum class Target {
    // The home page's buttons and items.
    GoWhere, LiveWhere, Tours, News, BeautyDiagram, VirtualTour, Raiders, Scan, Audio, Search, Setting,
    // The member centre's rows.
    Downloads, Password, Messages,
};

using Maker = std::function<std::shared_ptr<pf::ViewController>()>;

// Registers (or replaces) the maker of a target.
void registerScreen(Target target, Maker maker);
// A new screen for the target, or null when nothing is registered for it.
std::shared_ptr<pf::ViewController> make(Target target);

}  // namespace screens
