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
    mask_ = spinner.get();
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
    if (pf::ActivityIndicatorView* spinner = mask()) spinner->startAnimating();
    webView_ = std::make_shared<pf::WebView>(pf::Rect{0, kBarsHeight, 320, view()->bounds().height - kBarsHeight});
    webView_->setDelegate(this);
    webView_->setScalesPageToFit(true);
    view()->insertSubview(webView_, 0);
    webView_->loadRequest(QUrl(stringValue_));
}

void ScanfWebViewController::webViewDidFinishLoad(pf::WebView&) {
    if (pf::ActivityIndicatorView* spinner = mask()) spinner->removeFromSuperview();
}

void ScanfWebViewController::webViewDidFailLoadWithError(pf::WebView&, const QString&) {
    pf::ActivityIndicatorView* spinner = mask();
    if (!spinner) return;  // a later part of the page that failed: the page itself said nothing
    spinner->removeFromSuperview();
    requestwait::showFailure(*this);
}
