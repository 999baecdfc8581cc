#pragma once
// The shape of the screens that show an article on the local page template (guide and news
// articles, topic texts): a white screen with the web view below the navigation bar and a busy
// indicator in its middle, the "back" item (pops), and the template's navigation rule for the web
// view (ArticleTemplate). Each screen asks for its article, loads the template (or a page) and,
// once the web view has finished loading, fills it (`pageDidFinishLoad`). The indicator turns from
// `waitForArticle` until the page has finished (`articleShown`) or the article or its page failed,
// and goes with the screen.

#include "platform/ui/controls/ActivityIndicatorView.h"
#include "platform/ui/controllers/ViewController.h"
#include "platform/ui/WebView.h"
#include "platform/foundation/Weak.h"
#include "src/widgets/RequestWait.h"

#include <memory>

class ArticlePageController : public pf::ViewController, public pf::WebViewDelegate {
public:
    // The web view's height on every screen but the 4-inch one.
    static constexpr double shortWebViewHeight = 416;

    void loadView() override;

    // Outlets.
    pf::WebView* webView() const { return webView_.get(); }
    pf::ActivityIndicatorView* mask() const { return mask_.get(); }

    bool webViewShouldStartLoadWithRequest(pf::WebView& view, const QUrl& url, pf::WebViewNavigationType type) override;
    void webViewDidFinishLoad(pf::WebView& view) override;
    // A page that fails while the screen waits for it: the indicator stops and the screen says so.
    void webViewDidFailLoadWithError(pf::WebView& view, const QString& error) override;

protected:
    // Hides the app's tab bar (0.8 seconds).
    void hideTabBar();
    // The web view's height is 416 points unless the screen is the 4-inch one.
    void sizeWebView();
    // White, with this screen as the delegate.
    void prepareWebView();
    // The busy indicator turns until the article is shown or fails.
    void waitForArticle() { articleWait_.begin(); }
    // The article is on the page: the indicator stops and hides.
    void articleShown() { articleWait_.end(); }
    // The article's request failed: the indicator stops and the toast "网络异常，请稍后再试" shows.
    void articleFailed();
    // The web view has finished loading whatever it holds.
    virtual void pageDidFinishLoad(pf::WebView& view) = 0;

private:
    std::shared_ptr<pf::WebView> webView_;
    pf::Weak<pf::ActivityIndicatorView> mask_;
    requestwait::Wait articleWait_;
};
