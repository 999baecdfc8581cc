/*
 * Builds the article screen's views and routes the web view's callbacks. loadView makes a white
 * root the size of the main screen, holding the web view in the area below the bars and a spinner
 * at that area's centre, which articleWait_ drives. Navigation decisions go to
 * ArticleTemplate::shouldStartLoad, and a finished load goes to the subclass's pageDidFinishLoad.
 * sizeWebView and prepareWebView do nothing until loadView has created webView_.
 */
#include "src/guides/ArticlePageController.h"

#include "platform/ui/controllers/NavigationController.h"
#include "platform/ui/controllers/NavigationItem.h"
#include "platform/ui/Screen.h"
#include "src/guides/ArticleTemplate.h"
#include "src/widgets/AppTabBar.h"
#include "src/widgets/ScreenLayout.h"
#include "src/widgets/UIBarButtonItem+IW.h"

void ArticlePageController::loadView() {
    const pf::Rect screen = pf::Screen::main().bounds();
    auto root = std::make_shared<pf::View>(screen);
    root->setBackgroundColor(pf::Color::white());
    webView_ = std::make_shared<pf::WebView>(belowBars());
    root->addSubview(webView_);
    auto spinner = std::make_shared<pf::ActivityIndicatorView>(pf::ActivityIndicatorViewStyle::Gray);
    spinner->setCenter(belowBarsCentre());
    root->addSubview(spinner);
    mask_ = spinner.get();
    requestwait::spin(articleWait_, spinner.get());
    setView(root);
}

void ArticlePageController::hideTabBar() {
    apptabbar::hide(*this);
}

void ArticlePageController::sizeWebView() {
    // On the 4-inch screen the frame from belowBars() stays; elsewhere only the height changes,
    // keeping the origin and width.
    if (!webView_ || pf::Screen::main().isFourInch()) return;
    pf::Rect frame = webView_->frame();
    frame.height = shortWebViewHeight;
    webView_->setFrame(frame);
}

void ArticlePageController::prepareWebView() {
    if (!webView_) return;
    webView_->setBackgroundColor(pf::Color::white());
    webView_->setDelegate(this);
}

bool ArticlePageController::webViewShouldStartLoadWithRequest(pf::WebView&, const QUrl& url,
                                                              pf::WebViewNavigationType type) {
    return ArticleTemplate::shouldStartLoad(url, type);
}

void ArticlePageController::webViewDidFinishLoad(pf::WebView& view) { pageDidFinishLoad(view); }

// A page that fails after the article was shown (a link's) says nothing.
void ArticlePageController::webViewDidFailLoadWithError(pf::WebView&, const QString&) {
    // The toast shows only when end() reports true; after articleShown or articleFailed has
    // already ended the wait, a failure shows nothing.
    if (articleWait_.end()) requestwait::showFailure(*this);
}

void ArticlePageController::articleFailed() {
    // Unlike the web view failure, the toast shows whatever end() answers, so a failed request
    // always reports itself.
    articleWait_.end();
    requestwait::showFailure(*this);
}
