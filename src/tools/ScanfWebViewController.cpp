/*
 * Shows a page from stringValue_ in a web view under a centred spinner. loadView ties the spinner
 * to pageWait_ with removal at the end. viewDidLoad begins the wait and starts the load, and the
 * web view's finish or fail ends it. stringValue_ must be set before the view loads, because it is
 * read only in viewDidLoad.
 */
#include "src/tools/ScanfWebViewController.h"

#include "platform/ui/controllers/NavigationController.h"
#include "platform/ui/controllers/NavigationItem.h"
#include "platform/ui/Screen.h"
#include "src/widgets/RequestWait.h"
#include "src/widgets/ScreenLayout.h"
#include "src/widgets/UIBarButtonItem+IW.h"

#include <QUrl>

// The screen with its busy indicator in the middle.
void ScanfWebViewController::loadView() {
    const pf::Rect screen = pf::Screen::main().bounds();
    auto root = std::make_shared<pf::View>(screen);
    root->setBackgroundColor(pf::Color::white());
    auto spinner = std::make_shared<pf::ActivityIndicatorView>(pf::ActivityIndicatorViewStyle::Gray);
    spinner->setCenter({screen.width / 2, screen.height / 2});
    root->addSubview(spinner);
    // mask_ only watches the spinner; root holds it, and requestwait removes it when the wait
    // ends.
    mask_ = spinner.get();
    requestwait::spin(pageWait_, spinner.get(), requestwait::AtEnd::Remove);
    setView(root);
}

void ScanfWebViewController::viewWillAppear(bool animated) {
    pf::ViewController::viewWillAppear(animated);
    setBackItem(*this);
}

void ScanfWebViewController::viewDidLoad() {
    pf::ViewController::viewDidLoad();
    setTitle(QStringLiteral("网页浏览"));
    setAutomaticallyAdjustsScrollViewInsets(false);
    // The wait begins before the load starts, so a finish or fail callback always has a running
    // wait to end.
    pageWait_.begin();
    webView_ = std::make_shared<pf::WebView>(pf::Rect{0, kBarsHeight, 320, view()->bounds().height - kBarsHeight});
    webView_->setDelegate(this);
    webView_->setScalesPageToFit(true);
    // Index 0 puts the web view behind the spinner, which stays visible over the loading page.
    view()->insertSubview(webView_, 0);
    webView_->loadRequest(QUrl(stringValue_));
}

void ScanfWebViewController::webViewDidFinishLoad(pf::WebView&) { pageWait_.end(); }

// A later part of the page that fails, once the page is in, says nothing.
void ScanfWebViewController::webViewDidFailLoadWithError(pf::WebView&, const QString&) {
    // The failure toast shows only when end() reports true.
    if (pageWait_.end()) requestwait::showFailure(*this);
}
