/*
 * Builds the web view from a scroll view, a page engine and two gesture recognisers, and relays
 * between the engine and the delegate. The app's calls (load, HTML load, reload, stop, script)
 * record the URL and text and pass to the engine. The engine reports back through the engine…
 * calls, which keep the loading flag and a run-loop busy token in step and forward each report to
 * the delegate. The engine comes from a process-wide factory, or is PlainEngine when no factory is
 * set or it returns null. Scrolls reach the engine through a scroll-view observer, taps through a
 * tap recogniser, and page-owned touches through PageTouch.
 */
#include "platform/ui/WebView.h"

#include "platform/foundation/Delivery.h"
#include "platform/ui/GestureRecognizer.h"

#include <algorithm>

namespace pf {

namespace {

// Without a web kit: every load finishes on the next main-queue turn with an empty page.
class PlainEngine : public WebViewEngine {
public:
    void load(WebView& view, const QUrl& url) override { finishSoon(view, url); }
    void loadHTML(WebView& view, const QString&, const QUrl& baseUrl) override { finishSoon(view, baseUrl); }
    QString evaluateJavaScript(WebView&, const QString&) override { return {}; }

private:
    // Should-start is asked at once, and a refusal ends the load with nothing reported. Otherwise
    // start comes on one later delivery and finish on the delivery after that, so the delegate
    // never hears either inside the load call.
    static void finishSoon(WebView& view, const QUrl& url) {
        if (!view.engineShouldStart(url, WebViewNavigationType::Other)) return;
        deliverLater(&view, [](WebView& v) {
            v.engineDidStart();
            deliverLater(&v, [](WebView& later) { later.engineDidFinish(); });
        });
    }
};

// The factory slot is a function-local static, so it exists before the first web view or
// setEngineFactory call uses it. It is empty until set.
WebView::EngineFactory& factory() {
    static WebView::EngineFactory f;
    return f;
}

}  // namespace

// Tells the engine when the scroll view moves.
class WebView::ScrollFollower : public ScrollViewObserver {
public:
    explicit ScrollFollower(WebView& view) : view_(view) {}
    // Each offset change the scroll view reports reaches the engine as scrolled. The engine gets
    // only the view, no delta.
    void observedScrollViewDidScroll(ScrollView&) override { view_.engine()->scrolled(view_); }

private:
    // A plain reference is enough because the web view owns the follower through follower_.
    WebView& view_;
};

// Takes a touch for the page when the page wants it where it starts: from then on the touch is
// the page's (the scroll view's drag and the page's tap fail), while gestures of the views around
// the web view still see it.
class WebView::PageTouch : public GestureRecognizer, public GestureRecognizerDelegate {
public:
    explicit PageTouch(WebView& view) : view_(&view) { setDelegate(this); }

    // Begins only for a one-finger touch that the engine claims at its start point. Any other
    // touch fails at once, so the recogniser never holds a touch the page did not ask for.
    void touchesBegan(const Touch& touch) override {
        GestureRecognizer::touchesBegan(touch);
        WebView* v = view_.get();
        // The page is asked (it may take a moment); the view may have gone meanwhile.
        const bool takes = v && touch.numberOfTouches == 1 && v->engine()->pageTakesTouch(*v, locationInView(v));
        // view_ is checked again because pageTakesTouch may have let the view go. Down is sent
        // only if the move to Began is accepted.
        if (takes && view_.get() && setState(GestureState::Began)) {
            send(PagePointerPhase::Down);
        } else {
            setState(GestureState::Failed);
        }
    }
    // Moves after a failed begin are ignored. Each accepted move is reported as Changed and
    // reaches the page at the new point.
    void touchesMoved(const Touch& touch) override {
        GestureRecognizer::touchesMoved(touch);
        if (!active()) return;
        setState(GestureState::Changed);
        send(PagePointerPhase::Move);
    }
    void touchesEnded(const Touch& touch) override {
        // Activity is read before the base class handles the end, since that may change the state.
        // A touch that never began sends no Up.
        const bool was = active();
        GestureRecognizer::touchesEnded(touch);
        if (!was) return;
        setState(GestureState::Ended);
        send(PagePointerPhase::Up);
    }
    void touchesCancelled(const Touch& touch) override {
        // Activity is read before the base class sees the cancel, for the same reason as in
        // touchesEnded.
        const bool was = active();
        GestureRecognizer::touchesCancelled(touch);
        // The page's pointer goes up where it last was.
        if (was) send(PagePointerPhase::Up);
    }
    // Runs alongside every recogniser except the view's own tap and those on its scroll view. It
    // answers false once the view is gone.
    bool gestureRecognizerShouldRecognizeSimultaneously(GestureRecognizer&, GestureRecognizer& other) override {
        WebView* v = view_.get();
        return v && &other != v->tap_.get() && other.view() != v->scrollView_.get();
    }

private:
    bool active() const { return state() == GestureState::Began || state() == GestureState::Changed; }
    void send(PagePointerPhase phase) {
        if (WebView* v = view_.get()) v->engine()->pagePointer(*v, phase, locationInView(v));
    }
    // Held weakly, so every use first checks that the view still exists.
    Weak<WebView> view_;
};

WebView::WebView() : WebView(Rect{}) {}

WebView::WebView(const Rect& frame) : View(frame) {
    setBackgroundColor(Color::white());
    scrollView_ = std::make_shared<ScrollView>(bounds());
    scrollView_->setAutoresizingMask(AutoresizingFlexibleWidth | AutoresizingFlexibleHeight);
    addSubview(scrollView_);
    // An empty factory, or one that returns null, falls back to PlainEngine. From here on engine_
    // is set for the view's whole life.
    engine_ = factory() ? factory()() : nullptr;
    if (!engine_) engine_ = std::make_unique<PlainEngine>();
    // The follower and the tap action both call into the engine, so they are set up after it
    // exists.
    follower_ = std::make_unique<ScrollFollower>(*this);
    scrollView_->addObserver(follower_.get());
    // Taps go on to the page; the scroll view keeps its touches.
    auto tap = std::make_shared<TapGestureRecognizer>();
    tap->setCancelsTouchesInView(false);
    Weak<WebView> weak(this);
    // The action holds only a weak pointer, so a tap that fires after the view is gone does
    // nothing.
    tap->addAction([weak](GestureRecognizer& r) {
        if (WebView* v = weak.get()) v->engine_->tap(*v, r.locationInView(v));
    });
    tap_ = tap;
    addGestureRecognizer(tap);
    addGestureRecognizer(std::make_shared<PageTouch>(*this));
}

WebView::~WebView() {
    // Stops the engine while the view is still whole, before its members are destroyed.
    if (engine_) engine_->stop(*this);
}

void WebView::setEngineFactory(EngineFactory f) { factory() = std::move(f); }

void WebView::setScalesPageToFit(bool on) {
    // Setting the value it already has does not notify the engine.
    if (scalesPageToFit_ == on) return;
    scalesPageToFit_ = on;
    engine_->scalingChanged(*this);
}

void WebView::loadRequest(const QUrl& url) {
    url_ = url;
    // Clearing the text makes reload fetch this URL rather than reload earlier HTML.
    html_.clear();
    engine_->load(*this, url);
}

void WebView::loadHTMLString(const QString& html, const QUrl& baseUrl) {
    // For HTML loads, currentUrl reports the base address.
    url_ = baseUrl;
    html_ = html;
    engine_->loadHTML(*this, html, baseUrl);
}

QString WebView::stringByEvaluatingJavaScriptFromString(const QString& script) {
    return engine_->evaluateJavaScript(*this, script);
}

void WebView::stopLoading() {
    engine_->stop(*this);
    // Loading and the busy token are cleared here directly, so the view stops counting as loading
    // even if the engine reports nothing after stop.
    loading_ = false;
    busy_.reset();
}

void WebView::reload() {
    // Text wins over the URL. After loadHTMLString("<p>", base), reload loads "<p>" again with
    // base. After loadRequest(u), it fetches u again. With empty text and an invalid URL, nothing
    // happens.
    if (!html_.isEmpty()) loadHTMLString(html_, url_);
    else if (url_.isValid()) loadRequest(url_);
}

bool WebView::engineShouldStart(const QUrl& url, WebViewNavigationType type) {
    Held<WebViewDelegate> d = hold(delegate_);
    // With no delegate, every load may start.
    return !d || d->webViewShouldStartLoadWithRequest(*this, url, type);
}

void WebView::engineDidStart() {
    loading_ = true;
    // The token lives for the whole load and is released on finish, fail or stop.
    busy_ = std::make_shared<runloop::BusyToken>();
    if (Held<WebViewDelegate> d = hold(delegate_)) d->webViewDidStartLoad(*this);
}

void WebView::engineDidFinish() {
    // Keeps the view alive through the delegate callback, in case the delegate drops its last
    // owner.
    auto keep = weak_from_this().lock();
    loading_ = false;
    busy_.reset();
    setNeedsDisplay();
    if (Held<WebViewDelegate> d = hold(delegate_)) d->webViewDidFinishLoad(*this);
}

void WebView::engineDidFail(const QString& error) {
    auto keep = weak_from_this().lock();
    loading_ = false;
    busy_.reset();
    if (Held<WebViewDelegate> d = hold(delegate_)) d->webViewDidFailLoadWithError(*this, error);
}

void WebView::layoutSubviews() {
    scrollView_->setFrame(bounds());
    engine_->layout(*this);
}

void WebView::draw(QPainter& painter, const Rect&) const { engine_->paint(*this, painter); }

Size WebView::sizeThatFits(Size) const {
    const Size content = scrollView_->contentSize();
    // For example, a 320×1200 page in a 375×600 view gives 375×1200. While either page dimension
    // is zero or less, the view's own size is returned. The proposed size is never read.
    if (content.width <= 0 || content.height <= 0) return bounds().size();
    return {std::max(content.width, bounds().width), content.height};
}

}  // namespace pf
