#pragma once
// Which waits a window shows: every activity indicator that turns and can be seen. The spinners of
// the progress overlay ("正在加载..."), of load-more footers, of infinite-scrolling triggers and of
// the wait view are activity indicators too, so one walk of the view tree finds every kind of
// busy indicator, whichever screen put it up. Tests and scripted sessions ask it once a screen has
// settled: a wait shown while nothing is in flight is a wait that never ends.
//
// Main thread only; it reads the view tree and changes nothing.

#include <QString>

#include <vector>

namespace pf {

class View;

// The turning activity indicators under `root` that can be seen: in a window, neither they nor
// any view above them hidden or fully transparent. In the order of the view tree.
std::vector<View*> visibleBusyIndicators(const View& root);

// A line that names an indicator for a failure message: its own kind and the kinds of the views
// above it up to the nearest screen's view, with the texts of the labels beside it (an overlay's
// "正在加载...", a footer's text).
QString describeBusyIndicator(const View& indicator);

}  // namespace pf
