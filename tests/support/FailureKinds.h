#pragma once
// The ways a request can fail a screen, made to happen through the paths a user meets them: no
// network (the probe says so), an HTTP error page, an answer that is not JSON, an empty answer, a
// body cut short, and a server that never answers (the time-out on the virtual clock). And what a
// user then sees: the busy indicators still up (the platform's own query) and the messages on
// show (toasts and alerts). Header-only: include it only from test programs that link platform_ui.

#include "devserver/DevServer.h"
#include "platform/foundation/Clock.h"
#include "platform/foundation/RunLoop.h"
#include "platform/net/Reachability.h"
#include "platform/ui/BusyIndicators.h"
#include "platform/ui/View.h"
#include "platform/ui/overlays/AlertView.h"
#include "platform/ui/overlays/ProgressHUD.h"

#include <QStringList>

#include <string>
#include <vector>

namespace lqtest {

enum class FailureKind { NoNetwork, ServerError, Undecodable, EmptyAnswer, CutShort, TimedOut };

struct FailureCase {
    FailureKind kind;
    const char* name;
};

// Every kind, for a table of screens × failure kinds.
inline const std::vector<FailureCase>& failureKinds() {
    static const std::vector<FailureCase> kinds{
        {FailureKind::NoNetwork, "no network"},
        {FailureKind::ServerError, "an HTTP 500 page"},
        {FailureKind::Undecodable, "an answer that is not JSON"},
        {FailureKind::EmptyAnswer, "an empty answer"},
        {FailureKind::CutShort, "a body cut short"},
        {FailureKind::TimedOut, "no answer before the time-out"},
    };
    return kinds;
}

// Requests of `method` `path` fail this way from now on (no network: every probe says so).
inline void failWith(devserver::DevServer& server, FailureKind kind, const std::string& method, const std::string& path) {
    switch (kind) {
    case FailureKind::NoNetwork:
        pf::Reachability::setForcedStatus(pf::Reachability::Status::NotReachable);
        break;
    case FailureKind::ServerError:
        server.answer(method, path, devserver::Answer::text("<html><body>Internal Server Error</body></html>", "text/html", 500));
        break;
    case FailureKind::Undecodable:
        server.answer(method, path, devserver::Answer::text("<html><body>维护中</body></html>"));
        break;
    case FailureKind::EmptyAnswer:
        server.answer(method, path, devserver::Answer::json(""));
        break;
    case FailureKind::CutShort: {
        devserver::Answer cut = devserver::Answer::json(R"({"list":[{"id":1,"title":"t"}],"result":{"future":[]}})");
        cut.cutAfter = 6;
        server.answer(method, path, cut);
        break;
    }
    case FailureKind::TimedOut: {
        // Late by a few real seconds: the request's time-out on the virtual clock comes first, and
        // the server's thread is free again soon after (a held one would use up its threads).
        devserver::Answer late = devserver::Answer::json("{}");
        late.delaySeconds = 3;
        server.answer(method, path, late);
        break;
    }
    }
}

// Lets a failure arrive: the transfers end (a held one by its time-out on the virtual clock), the
// hand-backs run, and the screens' animations and the toast's first second pass.
inline void letFailureArrive(FailureKind kind) {
    // Work the screen posted (a footer that starts its first page) sends its requests first.
    for (int i = 0; i < 4; ++i) pf::runloop::processEvents();
    if (kind == FailureKind::TimedOut) {
        // The request is on its way once the server holds it; then its time-out passes, in short
        // steps, so that what the failure shows is still on show afterwards.
        pf::runloop::runUntil([] { return pf::runloop::busyCount() > 0; }, 2000);
        for (int step = 0; step < 260 && pf::runloop::busyCount() > 0; ++step) {
            pf::Clock::advance(0.25);
            pf::runloop::processEvents();
        }
    }
    pf::runloop::runUntil([] { return pf::runloop::busyCount() == 0; }, 10000);
    for (int i = 0; i < 4; ++i) pf::runloop::processEvents();
    pf::Clock::advance(0.5);
    for (int i = 0; i < 4; ++i) pf::runloop::processEvents();
}

// The busy indicators still up in the window, described.
inline QStringList busyIndicators(const pf::View& window) {
    QStringList out;
    for (pf::View* v : pf::visibleBusyIndicators(window)) out << pf::describeBusyIndicator(*v);
    return out;
}

// The messages on show: the labels of the toasts (overlays with an image or text only), then the
// titles and messages of the alerts.
inline void collectToasts(const pf::View* view, QStringList& out) {
    if (!view || view->isHidden()) return;
    if (auto* hud = dynamic_cast<const pf::ProgressHUD*>(view)) {
        if (hud->isShowing() && hud->mode() != pf::ProgressHUDMode::Indeterminate) out << hud->labelText();
        return;
    }
    for (const auto& sub : view->subviews()) collectToasts(sub.get(), out);
}
inline QStringList messagesShown(const pf::View& window) {
    QStringList out;
    collectToasts(&window, out);
    for (pf::AlertView* alert : pf::AlertView::visibleAlerts()) out << alert->title() + "|" + alert->message();
    return out;
}

}  // namespace lqtest
