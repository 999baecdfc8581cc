#pragma once
// WebView: shows a web page (a URL or an HTML text with a base address) and tells its delegate
// when a load may start, starts, finishes or fails. The page itself comes from an engine: the web
// kit (platform/web) installs a real one; without it a load finishes at once with an empty page
// and scripts answer "".
//
// The delegate hears on the main run loop. Should-start comes before anything loads: at once for
// the app's own loads, and for the page's own navigations (link taps, scripts, redirects) before
// the engine goes on. The scroll view's content size is the page's size in points once known;
// dragging it scrolls the page, and switching its scrolling off keeps the page still. A tap on the
// view reaches the page at that point. A touch that starts where the page moves things under the
// finger itself (its content there asks for no panning: CSS `touch-action: none`, as a panorama
// viewer does) goes to the page whole, as its pointer's press, moves and release, and the scroll
// view stays still.

#include "platform/ui/ScrollView.h"

#include <QString>
#include <QUrl>

#include <functional>
#include <memory>

namespace pf {

class WebView;

enum class WebViewNavigationType { LinkClicked, FormSubmitted, BackForward, Reload, FormResubmitted, Other };

// A touch handed to the page as its pointer.
enum class PagePointerPhase { Down, Move, Up };

class WebViewDelegate : public virtual Trackable {
public:
    virtual bool webViewShouldStartLoadWithRequest(WebView& view, const QUrl& url, WebViewNavigationType type) {
        return true;
    }
    virtual void webViewDidStartLoad(WebView& view) {}
    virtual void webViewDidFinishLoad(WebView& view) {}
    virtual void webViewDidFailLoadWithError(WebView& view, const QString& error) {}
};

// The page engine behind a web view. It reports back through the view's `engine…` calls.
class WebViewEngine {
public:
    virtual ~WebViewEngine() = default;
    virtual void load(WebView& view, const QUrl& url) = 0;
    virtual void loadHTML(WebView& view, const QString& html, const QUrl& baseUrl) = 0;
    virtual QString evaluateJavaScript(WebView& view, const QString& script) = 0;
    virtual void stop(WebView& view) {}
    // Paints the page into the view's bounds (nothing by default).
    virtual void paint(const WebView& view, QPainter& painter) const {}
    // The view's size, its scroll view's offset, or its scaling changed.
    virtual void layout(WebView& view) {}
    virtual void scrolled(WebView& view) {}
    virtual void scalingChanged(WebView& view) {}
    // A tap at a point of the view's bounds.
    virtual void tap(WebView& view, Point point) {}
    // Whether the page takes a touch that starts at a point of the view's bounds for itself.
    virtual bool pageTakesTouch(WebView& view, Point point) { return false; }
    // A phase of such a touch, at a point of the view's bounds.
    virtual void pagePointer(WebView& view, PagePointerPhase phase, Point point) {}
};

class WebView : public View {
public:
    WebView();
    explicit WebView(const Rect& frame);
    ~WebView() override;

    void loadRequest(const QUrl& url);
    void loadHTMLString(const QString& html, const QUrl& baseUrl);
    QString stringByEvaluatingJavaScriptFromString(const QString& script);
    void stopLoading();
    void reload();
    bool isLoading() const { return loading_; }
    // The address of the current page (the base address for HTML text) and the HTML text loaded.
    QUrl currentUrl() const { return url_; }
    QString htmlString() const { return html_; }
    // Scaled down so that the page's width fits the view.
    bool scalesPageToFit() const { return scalesPageToFit_; }
    void setScalesPageToFit(bool on);
    ScrollView* scrollView() const { return scrollView_.get(); }
    WebViewDelegate* delegate() const { return delegate_.get(); }
    void setDelegate(WebViewDelegate* delegate) { delegate_ = Weak<WebViewDelegate>(delegate); }

    // Engine reports.
    bool engineShouldStart(const QUrl& url, WebViewNavigationType type);
    void engineDidStart();
    void engineDidFinish();
    void engineDidFail(const QString& error);
    WebViewEngine* engine() const { return engine_.get(); }

    // Makes the engine of every new web view (the web kit installs its own).
    using EngineFactory = std::function<std::unique_ptr<WebViewEngine>()>;
    static void setEngineFactory(EngineFactory factory);

    void layoutSubviews() override;
    void draw(QPainter& painter, const Rect& rect) const override;
    // The page's size once known (its width at least the view's), else the view's size.
    Size sizeThatFits(Size size) const override;

private:
    class ScrollFollower;
    class PageTouch;
    std::shared_ptr<ScrollView> scrollView_;
    std::unique_ptr<ScrollFollower> follower_;
    std::shared_ptr<GestureRecognizer> tap_;
    std::unique_ptr<WebViewEngine> engine_;
    Weak<WebViewDelegate> delegate_;
    QUrl url_;
    QString html_;
    bool loading_ = false;
    bool scalesPageToFit_ = false;
    std::shared_ptr<void> busy_;
};

}  // namespace pf
