/*
 * Ties indicators, overlays and controls to a RequestToken by adding a busy handler to it, so what
 * is shown follows each true (a request on its way) and false (it ended) the token reports. The
 * indicator and control helpers hand their handlers to pf::deliveryTo with the target. The overlay
 * handler keeps the HUD it last showed, so each busy change first hides that one. Spinner keeps a
 * shared State that both start() and the token's handler read and write.
 */
#include "src/widgets/RequestWait.h"

#include "platform/foundation/Delivery.h"
#include "platform/foundation/Weak.h"
#include "platform/ui/controls/ActivityIndicatorView.h"
#include "platform/ui/controls/Control.h"
#include "platform/ui/controllers/ViewController.h"
#include "platform/ui/overlays/ProgressHUD.h"
#include "src/widgets/UIViewController+Addons.h"

#include <memory>

namespace requestwait {

namespace {

// Several waits may follow one token (a spinner and a disabled button).
void follow(RequestToken& token, std::function<void(bool)> handler) { token.addBusyHandler(std::move(handler)); }

// The spinner is unhidden before it animates, because AtEnd::Hide leaves it hidden after the
// previous request.
void turn(pf::ActivityIndicatorView& spinner) {
    spinner.setHidden(false);
    spinner.startAnimating();
}

// Remove takes the spinner out of its superview for good; Hide keeps it in place so turn() can
// show it again.
void stop(pf::ActivityIndicatorView& spinner, AtEnd atEnd) {
    spinner.stopAnimating();
    if (atEnd == AtEnd::Remove) {
        spinner.removeFromSuperview();
    } else {
        spinner.setHidden(true);
    }
}

// The overlay follows the token on the view that `host` names when a wait begins (none: it is not
// shown); each wait's overlay goes when it ends.
void overlayOn(RequestToken& token, std::function<pf::View*()> host, const QString& text) {
    // The weak handle sits in a shared_ptr so that each call of the non-mutable handler can see
    // and reset the HUD the previous call showed.
    auto hud = std::make_shared<pf::Weak<pf::ProgressHUD>>();
    follow(token, [host = std::move(host), hud, text](bool busy) {
        // Any earlier HUD is hidden on every change, including a second busy=true, so two overlays
        // never stack.
        if (pf::ProgressHUD* shown = hud->get()) {
            shown->hide(true);
            *hud = pf::Weak<pf::ProgressHUD>();
        }
        // The host is asked only when busy; a null host shows nothing.
        pf::View* view = busy ? host() : nullptr;
        if (!view) return;
        auto made = pf::ProgressHUD::showHUDAddedTo(view, true);
        made->setLabelText(text);
        made->setRemoveFromSuperViewOnHide(true);
        *hud = pf::Weak<pf::ProgressHUD>(made.get());
    });
}

}  // namespace

void spin(RequestToken& token, pf::ActivityIndicatorView* indicator, AtEnd atEnd) {
    follow(token, pf::deliveryTo(indicator, [atEnd](pf::ActivityIndicatorView& spinner, bool busy) {
        busy ? turn(spinner) : stop(spinner, atEnd);
    }));
}

// The screen is held weakly, and its view is looked up each time a wait begins, not when the
// overlay is set up.
void overlay(RequestToken& token, pf::ViewController& screen, const QString& text) {
    overlayOn(token, [weakScreen = pf::Weak<pf::ViewController>(&screen)]() -> pf::View* {
        pf::ViewController* owner = weakScreen.get();
        return owner ? owner->view() : nullptr;
    }, text);
}

void overlay(Wait& wait, pf::View& host, const QString& text) {
    overlayOn(wait.token(), [weakHost = pf::Weak<pf::View>(&host)] { return weakHost.get(); }, text);
}

pf::ProgressHUD* shownOverlay(pf::ViewController& screen) {
    if (!screen.isViewLoaded()) return nullptr;
    const auto& shown = screen.view()->subviews();
    // Only a showing indeterminate HUD counts; HUDs in other modes are skipped.
    for (auto it = shown.rbegin(); it != shown.rend(); ++it) {  // the topmost first
        auto* hud = dynamic_cast<pf::ProgressHUD*>(it->get());
        if (hud && hud->isShowing() && hud->mode() == pf::ProgressHUDMode::Indeterminate) return hud;
    }
    return nullptr;
}

void disable(RequestToken& token, pf::Control* control) {
    follow(token, pf::deliveryTo(control, [](pf::Control& c, bool busy) {
        c.setEnabled(!busy);
    }));
}

void showFailure(pf::ViewController& screen, const QString& text) { showAlertWIthMessage(screen, text, QString()); }

struct Spinner::State {
    pf::Weak<pf::ActivityIndicatorView> indicator;
    AtEnd atEnd = AtEnd::Hide;
    bool started = false;
};

// Each call replaces the state; a handler from an earlier follow keeps its own old state. Trace:
// start() sets started and turns the spinner; when the request ends (busy=false) the handler
// clears started and stops it; the next end finds started false and returns.
void Spinner::follow(RequestToken& token, pf::ActivityIndicatorView* indicator, AtEnd atEnd) {
    state_ = std::make_shared<State>();
    state_->indicator = indicator;
    state_->atEnd = atEnd;
    // The handler shares the state with the spinner, so it stays sound wherever the spinner goes.
    token.addBusyHandler([state = state_](bool busy) {
        if (busy || !state->started) return;
        state->started = false;
        if (pf::ActivityIndicatorView* spinner = state->indicator.get()) stop(*spinner, state->atEnd);
    });
}

void Spinner::start() {
    if (!state_) return;
    state_->started = true;
    if (pf::ActivityIndicatorView* spinner = state_->indicator.get()) turn(*spinner);
}

}  // namespace requestwait
