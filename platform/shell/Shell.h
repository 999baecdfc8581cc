#pragma once
// The desktop shell: shows the phone screen in a window, turns the mouse and keys into touches
// and text, and runs headless for screenshots and scripted sessions.

#include <QString>
#include <QStringList>

#include <cstdint>
#include <memory>

class QWidget;

namespace pf {
class Window;
}

namespace pf::shell {

// Runs the main run loop until nothing is in flight (no request, no animation, no timer due
// soon) or `boundSeconds` of real time have passed; answers whether it settled.
bool waitUntilSettled(double boundSeconds = 15.0);

// Writes the window as a PNG at 2 pixels per point; answers whether it was written.
[[nodiscard]] bool writeScreenshot(Window& window, const QString& file);

// Opens the scene `identifier` of the storyboard that made the window's root screen: pushed onto
// the navigation stack on top (past presented screens, in the selected tab), else presented.
// Answers whether there is such a scene. A tool for reaching screens that no button opens.
bool openScene(Window& window, const QString& identifier);

// Where a script's `shot` with a relative path writes: that path's file name in `folder`
// ("shot docs/home.png" writes FOLDER/home.png). Empty (the default): the path as given. An
// absolute path is always written where it says.
void setShotFolder(const QString& folder);

// Runs a script against the window, one command a line:
//   tap X Y | drag X1 Y1 X2 Y2 [SECONDS] (a slow drag that stops before the finger lifts)
//   | pinch X Y SCALE (two fingers about the point; the desktop's Ctrl and wheel) | type TEXT
//   | key NAME (a key that types no text, as Qt names it: End, Shift+Left, Ctrl+A, Tab)
//   | settle | wait S | shot FILE | open SCENE
//   | idle [NOTE] (settles, then fails when a request is still in flight or a busy indicator is
//   still shown: see BusyIndicators.h; the note only names the place in the script)
//   | walk SEED STEPS (a random walk: see randomWalk; its moves go to standard error as script lines)
// Blank lines and lines starting with "#" are skipped. Answers 0, or 2 after printing the line
// number and the reason to standard error for a bad line or a failed shot.
int runScript(Window& window, const QString& file);

// A random walk of `steps` moves over what is on screen: taps on views that take them (controls,
// rows, views with a gesture, where the window's hit test finds them), drags across scroll views
// and taps on the back button, each followed by a short wait or, now and then, by settling. The
// moves come from `seed` alone (the same seed and the same screens make the same walk). Answers
// the moves as script lines.
QStringList randomWalk(Window& window, uint64_t seed, int steps);
int runScriptLines(Window& window, const QStringList& lines, QString* error = nullptr);

// Shows the window on the desktop (at 2x where the display allows) until it is closed; answers
// the run loop's exit code.
int runDesktop(Window& window);
// The desktop window's widget for `window`, not yet shown: what runDesktop shows. Its mouse, wheel
// and keys reach the window as runDesktop's do (tests hand it Qt's events).
std::unique_ptr<QWidget> desktopWidget(Window& window);

}  // namespace pf::shell
