#pragma once
// The app's tab bar as a screen sees it: every screen but the home page slides the bar off the
// bottom of the screen as it appears, the home page slides it back, and a tab root's back item
// selects the home tab. The bar belongs to the tab bar controller that holds the screen, else to
// the app's (the window's root); where neither is the app's kind (a screen tested on its own),
// the calls do nothing. Main run loop only.

#include "platform/ui/controllers/ViewController.h"

namespace apptabbar {

// How long the bar takes to slide off or back on.
inline constexpr double kSlideSeconds = 0.8;

// What a tab bar controller offers the screens; the app's controller implements it.
class Host {
public:
    virtual ~Host() = default;
    virtual void hideXJTabBarWithDuration(double duration) = 0;
    virtual void showXJTabBarWithDuration(double duration) = 0;
    virtual void setXJTabBarSelectedIndex(int index) = 0;
};

// The host that holds the screen, else the window's root when it is one; null when neither.
Host* of(pf::ViewController& screen);

// Slides the bar off (hide) or back on (show) over kSlideSeconds; a bar already there stays.
void hide(pf::ViewController& screen);
void show(pf::ViewController& screen);
// Selects the first tab, the home page.
void selectHome(pf::ViewController& screen);

}  // namespace apptabbar
