/*
 * Treats the application delegate as the orientation host when it is one, and sets its full-screen
 * allowance.
 */
#include "src/widgets/AppOrientation.h"

#include "platform/ui/Application.h"

namespace apporientation {

Host* host() { return dynamic_cast<Host*>(pf::Application::shared().delegate()); }

void setFullScreen(bool on) {
    if (Host* h = host()) h->isFullScreen = on;
}

}  // namespace apporientation
