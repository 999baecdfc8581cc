#pragma once
// A finger pulling a scroll view's content up through the window until it has gone past its end
// once, as a user reaches a load-more footer: drags that stop short of the end, then one that
// pulls past it. Header-only: include it only from test programs that link platform_ui.

#include "platform/foundation/Clock.h"
#include "platform/foundation/RunLoop.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/Window.h"

#include <algorithm>

namespace lqtest {

inline void pullPastEnd(pf::Window& window, pf::ScrollView& scroll) {
    window.layoutIfNeeded();
    const pf::Rect shown = scroll.convertRect(scroll.bounds(), nullptr);
    const double x = shown.midX();
    const double bottom = std::min(shown.maxY(), window.bounds().maxY()) - 20;
    auto dragUp = [&](double distance) {
        window.drag({x, bottom}, {x, bottom - distance});
        // At rest again before the next measure: a fling or a bounce still moving would make the
        // next drag catch it, and the distance left to the end would be read mid-way.
        if (pf::Clock::isVirtual()) {
            pf::Clock::advance(1);
        } else {
            pf::runloop::runUntil([&] { return !scroll.isDecelerating() && pf::View::animationsInFlight() == 0; }, 3000);
        }
    };
    for (int i = 0; i < 100; ++i) {
        const double remaining = scroll.maximumContentOffset().y - scroll.contentOffset().y;
        if (remaining <= 150) break;
        dragUp(std::min(remaining - 100, 300.0));  // well short of the end and of any trigger near it
    }
    // Past the end by 80 points of finger travel (half that after the rubber band); content that
    // shrank under a view left further down is pulled too.
    dragUp(std::max(100.0, scroll.maximumContentOffset().y - scroll.contentOffset().y + 80));
}

}  // namespace lqtest
