/*
 * Implements the shared lifecycle of the web result pages. viewWillAppear calls showPage, which
 * makes the web view and overlay when absent, starts a new ticket on page_ and loads
 * pageAddress(). The web view's callbacks finish that ticket. viewDidDisappear cancels the token
 * and drops the web view.
 */
#include "src/tools/ToolWebPageController.h"

#include "platform/ui/Screen.h"
#include "platform/ui/overlays/ProgressHUD.h"
#include "src/widgets/RequestWait.h"
#include "src/widgets/ScreenLayout.h"

#include <QUrl>

void ToolWebPageController::viewWillAppear(bool animated) {
    pf::ViewController::viewWillAppear(animated);
    showPage();
}

void ToolWebPageController::showPage() {
    // The web view and its overlay are made once per web view, so repeated appearances do not
    // stack overlays.
    if (!webView_) {
        webView_ = std::make_shared<pf::WebView>(belowBars());
        webView_->setDelegate(this);
        view()->addSubview(webView_);
        requestwait::overlay(page_, *this);
    }
    // The overlay is brought in front of the web view added earlier.
    if (pf::ProgressHUD* shown = hud()) view()->bringSubviewToFront(shown);
    pageTicket_ = page_.start();  // a load on its way keeps its overlay
    webView_->loadRequest(QUrl(pageAddress(), QUrl::StrictMode));
}

void ToolWebPageController::viewDidDisappear(bool animated) {
    pf::ViewController::viewDidDisappear(animated);
    page_.cancel();
    if (webView_) {
        // The delegate is detached before the view is released, so no callback for the dropped
        // load reaches this controller.
        webView_->setDelegate(nullptr);
        webView_->removeFromSuperview();
        webView_.reset();
    }
}

pf::ProgressHUD* ToolWebPageController::hud() { return page_.isBusy() ? pf::ProgressHUD::HUDForView(view()) : nullptr; }

void ToolWebPageController::webViewDidFinishLoad(pf::WebView&) { (void)page_.finish(pageTicket_); }

void ToolWebPageController::webViewDidFailLoadWithError(pf::WebView&, const QString&) {
    // The toast shows only when finishing this ticket reports true.
    if (page_.finish(pageTicket_)) requestwait::showFailure(*this);
}

// For example, "a b&c" becomes "a%20b%26c".
QString queryComponent(const QString& text) { return QString::fromLatin1(QUrl::toPercentEncoding(text)); }
