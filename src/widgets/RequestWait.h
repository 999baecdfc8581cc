#pragma once
// What a screen shows while it waits on a request, and when the request failed. The wait is tied
// to the screen's RequestToken, so it turns exactly while a request of that token is on its way
// and ends with it (its answer, its failure, a cancel); a screen cannot leave it up by forgetting
// one path. A wait that is not one request of a token (a web page loading, a route search) is a
// `Wait`, which the views follow the same way. Main run loop only.

#include "src/net/RequestFailure.h"
#include "src/net/RequestToken.h"

#include <QString>

#include <memory>

namespace pf {
class ActivityIndicatorView;
class Control;
class ProgressHUD;
class View;
class ViewController;
}  // namespace pf

namespace requestwait {

// What becomes of an indicator when the wait ends: hidden (to turn again for the next request), or
// taken off the screen for good (a screen that waits once).
enum class AtEnd { Hide, Remove };

// A wait that is not one request of a token: a web page loading (alone, or after the request that
// named it), a route search. The screen begins it and ends it from whatever reports the end (the
// page finished or failed, the search answered, the request before it failed); the views that show
// it follow it as they follow a token, and a wait that is never ended goes with its screen.
class Wait {
public:
    // The wait shows (it stays shown, on the same request of its token, when it already was).
    void begin() {
        if (!token_.isBusy()) (void)token_.start();
    }
    // The wait ends; true when it was on, so its end (a failure said) is told once.
    bool end() {
        const bool wasOn = token_.isBusy();
        token_.cancel();
        return wasOn;
    }
    [[nodiscard]] bool isOn() const { return token_.isBusy(); }
    RequestToken& token() { return token_; }

private:
    RequestToken token_;
};

// The indicator turns (shown) while a request of the token is on its way, and stops (hidden or
// removed) when it ends. Held weakly: an indicator that has gone is left alone.
void spin(RequestToken& token, pf::ActivityIndicatorView* indicator, AtEnd atEnd = AtEnd::Hide);
inline void spin(Wait& wait, pf::ActivityIndicatorView* indicator, AtEnd atEnd = AtEnd::Hide) {
    spin(wait.token(), indicator, atEnd);
}
// The progress overlay "正在加载..." on the screen's view while a request of the token is on its way.
void overlay(RequestToken& token, pf::ViewController& screen, const QString& text = QStringLiteral("正在加载..."));
inline void overlay(Wait& wait, pf::ViewController& screen, const QString& text = QStringLiteral("正在加载...")) {
    overlay(wait.token(), screen, text);
}
// The same on a view that belongs to no screen (the window, for work of the whole app); held weakly.
void overlay(Wait& wait, pf::View& host, const QString& text = QStringLiteral("正在加载..."));
// The overlay of a wait while it shows on the screen's view, the topmost if several do; null when
// none does (a toast is not a wait).
pf::ProgressHUD* shownOverlay(pf::ViewController& screen);
// The control (a 提交 or 查询 button) takes no touches while a request of the token is on its way.
void disable(RequestToken& token, pf::Control* control);

// The one-second toast that says a request failed, in the app's words ("网络异常，请稍后再试") or
// the screen's own failure text.
void showFailure(pf::ViewController& screen, const QString& text = requestfailure::text());

// A spinner for the requests a screen picks (the first page of a new result set but not the
// footer's later pages; the first of a screen's requests): `start`, just before the screen sends,
// shows it turning, and it stops (hidden or removed) when the token's request then on its way, or
// the next one to start, ends: its answer, its failure or a cancel. Later requests of the token
// leave it alone. A value of its screen; the indicator is held weakly.
class Spinner {
public:
    void follow(RequestToken& token, pf::ActivityIndicatorView* indicator, AtEnd atEnd = AtEnd::Hide);
    // Turns until the token's current or next request ends; nothing before `follow`.
    void start();

private:
    struct State;
    std::shared_ptr<State> state_;
};

}  // namespace requestwait
