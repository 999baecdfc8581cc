#include "platform/web/WebPageEngine.h"

#include "platform/foundation/Bundle.h"
#include "platform/foundation/Delivery.h"
#include "platform/ui/ScrollView.h"

#include <QEventLoop>
#include <QPainter>
#include <QVariantList>

#include <algorithm>
#include <cmath>
#include <memory>
#include <optional>

namespace pf::web {

namespace {

WebViewNavigationType typeOf(NavigationKind kind) {
    switch (kind) {
        case NavigationKind::LinkClicked: return WebViewNavigationType::LinkClicked;
        case NavigationKind::FormSubmitted: return WebViewNavigationType::FormSubmitted;
        case NavigationKind::BackForward: return WebViewNavigationType::BackForward;
        case NavigationKind::Reload: return WebViewNavigationType::Reload;
        case NavigationKind::FormResubmitted: return WebViewNavigationType::FormResubmitted;
        case NavigationKind::Other: return WebViewNavigationType::Other;
    }
    return WebViewNavigationType::Other;
}

// The document's full size in CSS pixels.
const QString measureScript = QStringLiteral(
    "(function(){var d=document.documentElement,b=document.body;"
    "return [Math.max(d?d.scrollWidth:0,b?b.scrollWidth:0),Math.max(d?d.scrollHeight:0,b?b.scrollHeight:0)];})()");

// Idle pictures (a page that animates by itself) are taken at most this often.
constexpr int idleSnapshotMs = 200;

// Whether the element at a point of the viewport (CSS pixels), or one around it, asks for no
// panning: the page moves things under the finger there itself.
const QString takesTouchScript = QStringLiteral(
    "(function(x,y){for(var e=document.elementFromPoint(x,y);e&&e.nodeType===1;e=e.parentElement){"
    "if(getComputedStyle(e).touchAction==='none')return true;}return false;})(%1,%2)");

// Runs a script in the page and waits on the run loop (user input held back) for its value, at
// most `boundMs`; nothing on time-out.
std::optional<QVariant> runAndWait(Page& page, const QString& script, int boundMs) {
    struct Wait {
        bool done = false;
        QVariant value;
        QEventLoop* loop = nullptr;
    };
    auto wait = std::make_shared<Wait>();
    page.runScript(script, [wait](const QVariant& v) {
        wait->value = v;
        wait->done = true;
        if (wait->loop) wait->loop->quit();
    });
    if (!wait->done) {
        QEventLoop loop;
        wait->loop = &loop;
        QTimer::singleShot(boundMs, &loop, &QEventLoop::quit);
        loop.exec(QEventLoop::ExcludeUserInputEvents);
        wait->loop = nullptr;
    }
    // Only `wait` is touched here: the page may be gone by now.
    if (!wait->done) return std::nullopt;
    return wait->value;
}

}  // namespace

WebPageEngine::WebPageEngine() {
    // A real-time bound on waiting for the engine's own processes to draw, not app time.
    frameBound_.setSingleShot(true);
    frameBound_.setInterval(frameWaitMs);
    QObject::connect(&frameBound_, &QTimer::timeout, [this] { frameWaitOver(); });
    quiet_.setSingleShot(true);
    QObject::connect(&quiet_, &QTimer::timeout, [this] { frameWaitOver(); });
    idleSnapshot_.setSingleShot(true);
    idleSnapshot_.setInterval(idleSnapshotMs);
    QObject::connect(&idleSnapshot_, &QTimer::timeout, [this] { takeSnapshot(); });
}

WebPageEngine::~WebPageEngine() = default;

QString WebPageEngine::scriptText(const QVariant& value) {
    if (!value.isValid() || value.isNull()) return {};
    switch (value.typeId()) {
        case QMetaType::Bool: return value.toBool() ? QStringLiteral("true") : QStringLiteral("false");
        case QMetaType::Int:
        case QMetaType::UInt:
        case QMetaType::LongLong:
        case QMetaType::ULongLong:
        case QMetaType::Double:
        case QMetaType::Float: {
            const double d = value.toDouble();
            if (std::isnan(d)) return QStringLiteral("NaN");
            if (std::isinf(d)) return d > 0 ? QStringLiteral("Infinity") : QStringLiteral("-Infinity");
            if (d == std::floor(d) && std::fabs(d) < 1e15) return QString::number(static_cast<qint64>(d));
            return QString::number(d, 'g', QLocale::FloatingPointShortest);
        }
        case QMetaType::QString: return value.toString();
        case QMetaType::QVariantList: {
            QStringList parts;
            for (const QVariant& v : value.toList()) parts << scriptText(v);
            return parts.join(QLatin1Char(','));
        }
        case QMetaType::QVariantMap:
        case QMetaType::QVariantHash: return QStringLiteral("[object Object]");
        default: return value.toString();
    }
}

Page* WebPageEngine::page(WebView& view) {
    view_ = Weak<WebView>(&view);
    if (page_ || engineMissing_) return page_.get();
    Engine* engine = loadedEngine();
    if (!engine) {
        engineMissing_ = true;
        return nullptr;
    }
    page_ = engine->makePage(*this);
    applySize();
    return page_.get();
}

void WebPageEngine::beginLoad() {
    ++generation_;
    expectStart_ = true;
    loading_ = true;
    fitScale_ = 1.0;
    if (!loadBusy_) loadBusy_ = std::make_unique<runloop::BusyToken>();
}

void WebPageEngine::failSoon(WebView& view, const QString& error) {
    deliverLater(&view, [error](WebView& v) { v.engineDidFail(error); });
}

void WebPageEngine::load(WebView& view, const QUrl& url) {
    if (!view.engineShouldStart(url, WebViewNavigationType::Other)) return;
    Page* p = page(view);
    if (!p) return failSoon(view, QStringLiteral("the web engine is not available"));
    beginLoad();
    applySize();
    p->load(url, bundle::resourcePath());
}

void WebPageEngine::loadHTML(WebView& view, const QString& html, const QUrl& baseUrl) {
    if (!view.engineShouldStart(baseUrl, WebViewNavigationType::Other)) return;
    Page* p = page(view);
    if (!p) return failSoon(view, QStringLiteral("the web engine is not available"));
    beginLoad();
    applySize();
    p->setHtml(html, baseUrl, bundle::resourcePath());
}

QString WebPageEngine::evaluateJavaScript(WebView& view, const QString& script) {
    view_ = Weak<WebView>(&view);
    // Nothing loaded yet: no page, and no reason to start the engine for it.
    if (!page_ || deciding_) return {};
    Weak<WebPageEngine> alive(this);
    const std::optional<QVariant> value = runAndWait(*page_, script, scriptWaitMs);
    if (!value) return QString();
    // The script may have changed the page: its picture is current again once the page has drawn
    // (unless this engine has gone meanwhile, with its view).
    if (WebPageEngine* self = alive.get(); self && self->shown_ && !self->loading_) self->awaitFrame();
    return scriptText(*value);
}

void WebPageEngine::stop(WebView&) {
    if (page_) page_->stop();
    // Whatever the stopped load reports later is not told.
    ++generation_;
    expectStart_ = false;
    loading_ = false;
    loadBusy_.reset();
}

bool WebPageEngine::pageShouldNavigate(const QUrl& url, NavigationKind kind, bool) {
    WebView* v = view_.get();
    if (!v) return false;
    auto keep = v->sharedAs<WebView>();
    deciding_ = true;
    const bool go = v->engineShouldStart(url, typeOf(kind));
    deciding_ = false;
    return go;
}

void WebPageEngine::pageLoadStarted() {
    if (expectStart_) {
        expectStart_ = false;
    } else {
        ++generation_;  // the page's own navigation
        fitScale_ = 1.0;
    }
    loading_ = true;
    if (!loadBusy_) loadBusy_ = std::make_unique<runloop::BusyToken>();
    const uint64_t generation = generation_;
    deliverLater(this, [generation](WebPageEngine& e) {
        // Not for a load that was stopped or replaced meanwhile.
        if (generation != e.generation_) return;
        if (Held<WebView> v = hold(e.view_)) v->engineDidStart();
    });
}

void WebPageEngine::pageLoadFinished(bool ok, const QString& error) {
    if (!loading_) return;  // stopped, or nothing under way (a process that ended while idle)
    loading_ = false;
    expectStart_ = false;
    const uint64_t generation = generation_;
    if (!ok) {
        deliverLater(this, [generation, error](WebPageEngine& e) { e.deliverFinish(generation, false, error); });
        return;
    }
    // Measured first, so that the delegate finds the page's size in the scroll view.
    page_->runScript(measureScript, deliveryTo(this, [generation](WebPageEngine& engine, const QVariant& size) {
        deliverLater(&engine, [generation, size](WebPageEngine& e) {
            if (generation != e.generation_) return;
            const QVariantList wh = size.toList();
            if (wh.size() == 2) e.measured(QSizeF(wh[0].toDouble(), wh[1].toDouble()));
            e.deliverFinish(generation, true, {});
        });
    }));
}

void WebPageEngine::measured(QSizeF cssSize) {
    WebView* v = view_.get();
    if (v && v->scalesPageToFit() && fitScale_ == 1.0 && cssSize.width() > v->bounds().width + 0.5) {
        // Scaled once per load from the page's natural width (a page that grows with its
        // viewport would otherwise shrink without end).
        fitScale_ = std::max(0.125, v->bounds().width / cssSize.width());
        applySize();
    }
    applyContentSize(cssSize);
}

void WebPageEngine::deliverFinish(uint64_t generation, bool ok, const QString& error) {
    if (generation != generation_) return;  // a newer load (or a stop) came in between
    Held<WebView> v = hold(view_);
    if (ok) {
        shown_ = true;
        awaitFrame();
    }
    loadBusy_.reset();
    if (!v) return;
    if (ok) v->engineDidFinish();
    else v->engineDidFail(error);
}

void WebPageEngine::pageContentsSizeChanged(QSizeF cssSize) { applyContentSize(cssSize); }

void WebPageEngine::applyContentSize(QSizeF cssSize) {
    WebView* v = view_.get();
    if (!v || cssSize.isEmpty()) return;
    v->scrollView()->setContentSize({cssSize.width() * fitScale_, cssSize.height() * fitScale_});
}

void WebPageEngine::pageScrollPositionChanged(QPointF css) {
    WebView* v = view_.get();
    if (!v) return;
    ScrollView* sv = v->scrollView();
    const Point at{css.x() * fitScale_, css.y() * fitScale_};
    const Point now = sv->contentOffset();
    // The page moved itself (an anchor, a script): the scroll view follows, unless a finger is
    // on it or the page is still catching up with it.
    if (sv->isDragging() || sv->isDecelerating() || (frameBusy_ && !painted_)) return;
    if (std::fabs(at.x - now.x) < 0.5 && std::fabs(at.y - now.y) < 0.5) return;
    followingPage_ = true;
    sv->setContentOffset(at);
    followingPage_ = false;
}

void WebPageEngine::pageFrameRendered() {
    if (!frameBusy_) {
        if (!idleSnapshot_.isActive()) idleSnapshot_.start();
        return;
    }
    if (!painted_) return;
    quiet_.start();
    if (snapshotQueued_) return;
    snapshotQueued_ = true;
    deliverLater(this, [](WebPageEngine& e) { e.takeSnapshot(); });
}

void WebPageEngine::awaitFrame() {
    if (!page_) return;
    if (!frameBusy_) frameBusy_ = std::make_unique<runloop::BusyToken>();
    painted_ = false;
    quiet_.stop();
    frameBound_.start();
    awaiting_.start();
    const uint64_t ticket = ++paintTicket_;
    page_->whenPainted(deliveryTo(this, [ticket](WebPageEngine& engine) {
        deliverLater(&engine, [ticket](WebPageEngine& e) {
            if (ticket != e.paintTicket_ || !e.frameBusy_) return;
            // Drawn: the picture now, and each new frame until they stop coming.
            e.painted_ = true;
            e.quiet_.setInterval(static_cast<int>(std::clamp<qint64>(2 * e.awaiting_.elapsed(), quietMs, frameWaitMs / 2)));
            e.takeSnapshot();
            e.quiet_.start();
        });
    }));
}

void WebPageEngine::frameWaitOver() {
    takeSnapshot();
    frameBound_.stop();
    quiet_.stop();
    frameBusy_.reset();
}

void WebPageEngine::takeSnapshot() {
    snapshotQueued_ = false;
    if (!page_) return;
    QImage image = page_->grab();
    if (image.isNull()) return;
    const QPointF css = page_->scrollPosition();
    snapshot_ = std::move(image);
    snapshotScale_ = surfaceScale_;
    snapshotOffset_ = {css.x() * fitScale_, css.y() * fitScale_};
    if (WebView* v = view_.get()) v->setNeedsDisplay();
}

void WebPageEngine::applySize() {
    WebView* v = view_.get();
    if (!v || !page_) return;
    const Size points = v->bounds().size();
    double scale = pixelsPerPoint;
    const double longest = std::max(points.width, points.height);
    if (longest * scale > maxSurfacePixels) scale = maxSurfacePixels / longest;
    const QSize pixels(static_cast<int>(std::lround(points.width * scale)),
                       static_cast<int>(std::lround(points.height * scale)));
    const double zoom = scale * fitScale_;
    if (pixels == surfacePixels_ && zoom == surfaceZoom_) return;
    surfacePixels_ = pixels;
    surfaceScale_ = scale;
    surfaceZoom_ = zoom;
    page_->resize(pixels, zoom);
    if (shown_) awaitFrame();
}

void WebPageEngine::layout(WebView& view) {
    view_ = Weak<WebView>(&view);
    applySize();
}

void WebPageEngine::scrolled(WebView& view) {
    if (followingPage_ || !page_) return;
    const Point at = view.scrollView()->contentOffset();
    const QPointF css(std::max(0.0, at.x / fitScale_), std::max(0.0, at.y / fitScale_));
    page_->scrollTo(css);
    awaitFrame();
}

void WebPageEngine::scalingChanged(WebView& view) {
    view_ = Weak<WebView>(&view);
    if (!view.scalesPageToFit()) {
        fitScale_ = 1.0;
        applySize();
    } else if (page_ && !loading_) {
        measured(page_->contentsSize());
    }
}

QPointF WebPageEngine::surfacePoint(const WebView& view, Point point) const {
    // The point of the document, where the page shows it now.
    const Point now = view.scrollView()->contentOffset();
    const QPointF pageAt = page_->scrollPosition() * fitScale_;
    return {(point.x + now.x - pageAt.x()) * surfaceScale_, (point.y + now.y - pageAt.y()) * surfaceScale_};
}

void WebPageEngine::tap(WebView& view, Point point) {
    if (!page_) return;
    page_->click(surfacePoint(view, point));
    awaitFrame();
}

bool WebPageEngine::pageTakesTouch(WebView& view, Point point) {
    view_ = Weak<WebView>(&view);
    if (!page_ || !shown_ || deciding_ || surfaceZoom_ <= 0) return false;
    const QPointF css = surfacePoint(view, point) / surfaceZoom_;
    const std::optional<QVariant> takes = runAndWait(*page_, takesTouchScript.arg(css.x()).arg(css.y()), touchQueryWaitMs);
    return takes && takes->toBool();
}

void WebPageEngine::pagePointer(WebView& view, PagePointerPhase phase, Point point) {
    if (!page_) return;
    const QPointF at = surfacePoint(view, point);
    switch (phase) {
        case PagePointerPhase::Down: page_->pointer(Page::Pointer::Press, at); break;
        case PagePointerPhase::Move: page_->pointer(Page::Pointer::Move, at); break;
        case PagePointerPhase::Up: page_->pointer(Page::Pointer::Release, at); break;
    }
    // The page's pictures follow the finger; a wait already under way takes each new frame.
    if (phase != PagePointerPhase::Move || !frameBusy_) awaitFrame();
}

void WebPageEngine::paint(const WebView& view, QPainter& painter) const {
    if (snapshot_.isNull()) return;
    const Rect b = view.bounds();
    const Point now = view.scrollView()->contentOffset();
    const QRectF target(b.x + snapshotOffset_.x - now.x, b.y + snapshotOffset_.y - now.y,
                        snapshot_.width() / snapshotScale_, snapshot_.height() / snapshotScale_);
    painter.save();
    painter.setClipRect(QRectF(b.x, b.y, b.width, b.height), Qt::IntersectClip);
    painter.setRenderHint(QPainter::SmoothPixmapTransform, true);
    painter.drawImage(target, snapshot_);
    painter.restore();
}

}  // namespace pf::web
