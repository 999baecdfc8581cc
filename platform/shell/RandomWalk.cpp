#include "platform/shell/Shell.h"
#include "platform/shell/ShellInternal.h"

#include "platform/foundation/Clock.h"
#include "platform/foundation/Random.h"
#include "platform/foundation/RunLoop.h"
#include "platform/ui/GestureRecognizer.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/View.h"
#include "platform/ui/Window.h"
#include "platform/ui/controllers/NavigationBar.h"
#include "platform/ui/controls/Control.h"
#include "platform/ui/lists/CollectionViewCell.h"
#include "platform/ui/lists/TableViewCell.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <optional>
#include <vector>

namespace pf::shell {

namespace {

// What a finger can reach on screen now: views that take a tap (controls, rows, views with a
// gesture) where the window's hit test finds them, scroll views to drag, and the back button.
struct Reachable {
    std::vector<Rect> taps;     // window coordinates: the part of each view that shows
    std::vector<Rect> scrolls;
    std::optional<Rect> back;
};

Rect overlap(const Rect& a, const Rect& b) {
    const double x = std::max(a.x, b.x), y = std::max(a.y, b.y);
    return {x, y, std::max(0.0, std::min(a.maxX(), b.maxX()) - x), std::max(0.0, std::min(a.maxY(), b.maxY()) - y)};
}

bool takesTaps(View& v) {
    if (dynamic_cast<Control*>(&v) || dynamic_cast<TableViewCell*>(&v) || dynamic_cast<CollectionViewCell*>(&v)) return true;
    const auto& recognizers = v.gestureRecognizers();
    return std::any_of(recognizers.begin(), recognizers.end(), [](const std::shared_ptr<GestureRecognizer>& r) {
        return r->isEnabled() && (dynamic_cast<TapGestureRecognizer*>(r.get()) || dynamic_cast<LongPressGestureRecognizer*>(r.get()));
    });
}

// The window's hit test at the middle of `shown` lands on `v` or inside it.
bool reachableAt(Window& window, View& v, const Rect& shown) {
    View* hit = window.hitTest(shown.center());
    return hit && (hit == &v || hit->isDescendantOfView(&v));
}

void collectReachable(Window& window, View& v, Rect clip, Reachable& out) {
    if (v.isHidden() || v.alpha() < 0.01 || !v.isUserInteractionEnabled()) return;
    const Rect inWindow = v.convertRect(v.bounds(), nullptr);
    const Rect shown = overlap(inWindow, clip);
    if (v.clipsToBounds()) clip = shown;
    if (shown.width >= 4 && shown.height >= 4 && reachableAt(window, v, shown)) {
        if (auto* bar = dynamic_cast<NavigationBar*>(v.superview()); bar && bar->backButton() == &v) {
            out.back = shown;
        } else if (takesTaps(v)) {
            out.taps.push_back(shown);
        }
        if (dynamic_cast<ScrollView*>(&v) && shown.width >= 40 && shown.height >= 40) out.scrolls.push_back(shown);
    }
    if (clip.width <= 0 || clip.height <= 0) return;
    for (const std::shared_ptr<View>& sub : v.subviews()) collectReachable(window, *sub, clip, out);
}

Reachable reachable(Window& window) {
    Reachable out;
    window.layoutIfNeeded();
    collectReachable(window, window, window.bounds(), out);
    return out;
}

// A point of `r` away from its edges, in whole points (so that the printed move replays).
Point pointIn(random::Sequence& seq, const Rect& r) {
    const double x = r.x + r.width * (0.2 + 0.6 * seq.uniform(1001) / 1000.0);
    const double y = r.y + r.height * (0.2 + 0.6 * seq.uniform(1001) / 1000.0);
    return {std::round(x), std::round(y)};
}

QString pointText(Point p) { return QStringLiteral("%1 %2").arg(p.x).arg(p.y); }

void pass(double seconds) {
    if (Clock::isVirtual()) Clock::advance(seconds);
    else runFor(seconds);
}

// On the virtual clock nothing comes by itself: settling is a second of its time.
void settleForWalk() {
    if (Clock::isVirtual()) Clock::advance(1.0);
    else waitUntilSettled(5.0);
}

}  // namespace

QStringList randomWalk(Window& window, uint64_t seed, int steps) {
    random::Sequence seq(seed);
    QStringList moves;
    for (int step = 0; step < steps; ++step) {
        const Reachable now = reachable(window);
        const uint32_t roll = seq.uniform(100);
        if (now.back && roll < 15) {
            const Point at = now.back->center();
            moves << QStringLiteral("tap ") + pointText({std::round(at.x), std::round(at.y)});
            window.tap({std::round(at.x), std::round(at.y)});
        } else if (!now.scrolls.empty() && roll < 45) {
            const Rect& r = now.scrolls[seq.uniform(static_cast<uint32_t>(now.scrolls.size()))];
            const Point from = pointIn(seq, r);
            // Mostly along the list; as far as the view lets a finger go.
            const bool across = seq.uniform(4) == 0;
            const double length = 40 + seq.uniform(260);
            const double sign = seq.uniform(2) == 0 ? -1 : 1;
            Point to = from;
            if (across) to.x = std::clamp(from.x + sign * length, r.x + 1, r.x + r.width - 1);
            else to.y = std::clamp(from.y + sign * length, r.y + 1, r.y + r.height - 1);
            to = {std::round(to.x), std::round(to.y)};
            moves << QStringLiteral("drag ") + pointText(from) + QLatin1Char(' ') + pointText(to);
            window.drag(from, to, 12);
        } else if (!now.taps.empty()) {
            const Point at = pointIn(seq, now.taps[seq.uniform(static_cast<uint32_t>(now.taps.size()))]);
            moves << QStringLiteral("tap ") + pointText(at);
            window.tap(at);
        } else if (now.back) {
            const Point at = now.back->center();
            moves << QStringLiteral("tap ") + pointText({std::round(at.x), std::round(at.y)});
            window.tap({std::round(at.x), std::round(at.y)});
        } else {
            moves << QStringLiteral("wait 0.5");
        }
        // Now and then the screen settles; mostly the next move comes while answers, pages and
        // pictures are still on their way, as a hurried user's would.
        if (seq.uniform(4) == 0) {
            moves << QStringLiteral("settle");
            settleForWalk();
        } else {
            const double seconds = (50 + seq.uniform(700)) / 1000.0;
            moves << QStringLiteral("wait %1").arg(seconds);
            pass(seconds);
        }
        runloop::processEvents();
    }
    settleForWalk();
    return moves;
}

}  // namespace pf::shell
