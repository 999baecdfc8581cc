#pragma once
// What the files of the desktop shell share: the script and the random walk pass real time, the
// desktop window and scripts press keys.

class QKeyEvent;

namespace pf {
class Window;
}

namespace pf::shell {

// Runs the main run loop for `seconds` of real time.
void runFor(double seconds);

// A key pressed on the window (see DesktopWindow.cpp).
void pressKey(Window& window, const QKeyEvent& e);

}  // namespace pf::shell
