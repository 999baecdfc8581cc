/*
 * Loads the address configured as "Weibo Page" into a full-view web view. The overlay is tied to
 * the page_ token, whose ticket is started before the load, and the web view's callbacks finish
 * that ticket.
 */
#include "src/tools/SinaWeiboController.h"

#include "platform/ui/overlays/ProgressHUD.h"
#include "src/tools/ToolAddresses.h"
#include "src/widgets/RequestWait.h"

#include <QUrl>

void SinaWeiboController::viewDidLoad() {
    pf::ViewController::viewDidLoad();
    setTitle(QStringLiteral("官方微博"));
    view()->setBackgroundColor(pf::Color::white());
    webView_ = std::make_shared<pf::WebView>(view()->frame());
    webView_->setDelegate(this);
    view()->addSubview(webView_);
    requestwait::overlay(page_, *this);
    pageTicket_ = page_.start();
    webView_->loadRequest(QUrl(tooladdress::value("Weibo Page")));
}

// There is a HUD to return only while page_ is busy; otherwise this is null.
pf::ProgressHUD* SinaWeiboController::hud() { return page_.isBusy() ? pf::ProgressHUD::HUDForView(view()) : nullptr; }

void SinaWeiboController::webViewDidFinishLoad(pf::WebView&) { (void)page_.finish(pageTicket_); }

void SinaWeiboController::webViewDidFailLoadWithError(pf::WebView&, const QString&) {
    // The toast shows only when finishing this ticket reports true.
    if (page_.finish(pageTicket_)) requestwait::showFailure(*this);
}
