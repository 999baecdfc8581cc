#pragma once
// The engine behind a WebView when the web kit is installed: one page of the web engine module,
// made on the view's first load and sized to the view at 2 pixels per point (fewer for very tall
// views). The view paints the page's latest picture, taken whenever the page has drawn a new
// frame; pictures follow loads, resizes, scrolls and taps. After each of these the page is asked
// to confirm that it has drawn what it holds; from then on each new frame is taken, until no frame
// has come for a while (`quietMs`, longer when the page was slow to confirm: a busy machine hands
// frames over late). A touch where the page asks for no panning (CSS `touch-action: none`) goes to
// the page as its pointer, the picture following it; asking the page where it starts waits for
// its answer, at most `touchQueryWaitMs`.
//
// Threads: everything on the main thread. The delegate's start, finish and fail calls are posted
// to the main run loop, never made from inside the engine's own callbacks; should-start is asked
// at once. Scripts run synchronously: the call waits on the run loop (user input held back) for
// the page's answer, at most `scriptWaitMs`, and answers "" on time-out. While a load is under
// way, and after it until its picture has been taken (at most `frameWaitMs`), the run loop counts
// as busy, so screenshots and tests wait for it; so it does after a script has run in a loaded page
// (the script may have changed the page).

#include "platform/foundation/Geometry.h"
#include "platform/foundation/RunLoop.h"
#include "platform/ui/WebView.h"
#include "platform/web/PageBackend.h"

#include <QElapsedTimer>
#include <QImage>
#include <QTimer>

#include <memory>

namespace pf::web {

// The engine module's engine, loaded on the first call; null when it cannot be loaded.
Engine* loadedEngine();

class WebPageEngine final : public WebViewEngine, public PageClient, public Trackable {
public:
    static constexpr int scriptWaitMs = 20000;
    static constexpr int touchQueryWaitMs = 2000;  // a page that cannot answer sooner gets no touch
    static constexpr int frameWaitMs = 6000;
    static constexpr int quietMs = 300;  // at least; twice as long as the page took to confirm
    static constexpr double pixelsPerPoint = 2.0;
    static constexpr double maxSurfacePixels = 8192.0;  // along either side

    WebPageEngine();
    ~WebPageEngine() override;

    // WebViewEngine
    void load(WebView& view, const QUrl& url) override;
    void loadHTML(WebView& view, const QString& html, const QUrl& baseUrl) override;
    QString evaluateJavaScript(WebView& view, const QString& script) override;
    void stop(WebView& view) override;
    void paint(const WebView& view, QPainter& painter) const override;
    void layout(WebView& view) override;
    void scrolled(WebView& view) override;
    void scalingChanged(WebView& view) override;
    void tap(WebView& view, Point point) override;
    bool pageTakesTouch(WebView& view, Point point) override;
    void pagePointer(WebView& view, PagePointerPhase phase, Point point) override;

    // PageClient
    bool pageShouldNavigate(const QUrl& url, NavigationKind kind, bool mainFrame) override;
    void pageLoadStarted() override;
    void pageLoadFinished(bool ok, const QString& error) override;
    void pageContentsSizeChanged(QSizeF cssSize) override;
    void pageScrollPositionChanged(QPointF cssOffset) override;
    void pageFrameRendered() override;

    // The latest picture of the page and the scroll offset (points) it was taken at.
    const QImage& snapshot() const { return snapshot_; }
    Point snapshotOffset() const { return snapshotOffset_; }

    // A script's value as text, as the page's String() would give it ("" for nothing).
    static QString scriptText(const QVariant& value);

private:
    // The page, made on first use (which loads and starts the engine); null when the engine
    // cannot be loaded.
    Page* page(WebView& view);
    void beginLoad();
    static void failSoon(WebView& view, const QString& error);
    void measured(QSizeF cssSize);
    void deliverFinish(uint64_t generation, bool ok, const QString& error);
    void applySize();
    void applyContentSize(QSizeF cssSize);
    // Holds the run loop busy until the page's picture is current (or the bound).
    void awaitFrame();
    void frameWaitOver();
    void takeSnapshot();
    // A point of the view's bounds on the page's surface (pixels), where the page shows it now.
    QPointF surfacePoint(const WebView& view, Point point) const;

    Weak<WebView> view_;
    std::unique_ptr<Page> page_;
    bool engineMissing_ = false;
    std::unique_ptr<runloop::BusyToken> loadBusy_;
    std::unique_ptr<runloop::BusyToken> frameBusy_;
    QTimer frameBound_;
    QTimer quiet_;
    QElapsedTimer awaiting_;                // since the latest wait for a picture began
    QTimer idleSnapshot_;
    uint64_t paintTicket_ = 0;              // of the latest wait for a picture
    bool painted_ = false;                  // the page has confirmed it for that wait
    bool shown_ = false;                    // a page has loaded (a picture is worth waiting for)
    uint64_t generation_ = 0;               // of the latest load; only its outcome is told
    bool expectStart_ = false;              // the app's own load has not reported its start yet
    bool snapshotQueued_ = false;
    bool loading_ = false;
    bool deciding_ = false;     // inside should-start (scripts answer "" there)
    bool followingPage_ = false; // moving the scroll view to where the page scrolled itself
    QImage snapshot_;
    Point snapshotOffset_;
    double snapshotScale_ = pixelsPerPoint;
    double surfaceScale_ = pixelsPerPoint;  // pixels per point of the surface
    double fitScale_ = 1.0;                 // points per CSS pixel
    double surfaceZoom_ = 0;                // pixels per CSS pixel
    QSize surfacePixels_;
};

}  // namespace pf::web
