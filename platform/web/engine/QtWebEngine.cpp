// The web engine module: pages on QtWebEngine, each drawn off screen in a widget that never gets
// a window on the display (the app's own window shows the pages' pictures), with a request filter
// that keeps local files out of reach (FileAccess.h). The kit loads this module on first use; it
// is the only code that links QtWebEngine.

#include "platform/web/PageBackend.h"
#include "platform/web/engine/FileAccess.h"

#include <QApplication>
#include <QList>
#include <QMouseEvent>
#include <QPointer>
#include <QQuickWidget>
#include <QQuickWindow>
#include <QTimer>
#include <QWebEngineLoadingInfo>
#include <QWebEnginePage>
#include <QWebEngineProfile>
#include <QWebEngineScript>
#include <QWebEngineSettings>
#include <QWebEngineUrlRequestInfo>
#include <QWebEngineUrlRequestInterceptor>
#include <QWebEngineView>

#include <algorithm>
#include <memory>

namespace pf::web {

namespace {

class QtPage;

NavigationKind kindOf(QWebEnginePage::NavigationType type) {
    switch (type) {
        case QWebEnginePage::NavigationTypeLinkClicked: return NavigationKind::LinkClicked;
        case QWebEnginePage::NavigationTypeFormSubmitted: return NavigationKind::FormSubmitted;
        case QWebEnginePage::NavigationTypeBackForward: return NavigationKind::BackForward;
        case QWebEnginePage::NavigationTypeReload: return NavigationKind::Reload;
        default: return NavigationKind::Other;
    }
}

FileRequest fileRequestOf(QWebEngineUrlRequestInfo::ResourceType type) {
    switch (type) {
        case QWebEngineUrlRequestInfo::ResourceTypeSubFrame: return FileRequest::Frame;
        case QWebEngineUrlRequestInfo::ResourceTypeStylesheet:
        case QWebEngineUrlRequestInfo::ResourceTypeScript:
        case QWebEngineUrlRequestInfo::ResourceTypeImage:
        case QWebEngineUrlRequestInfo::ResourceTypeFontResource:
        case QWebEngineUrlRequestInfo::ResourceTypeMedia:
        case QWebEngineUrlRequestInfo::ResourceTypeFavicon: return FileRequest::Asset;
        default: return FileRequest::Data;
    }
}

// A page of the engine: navigations go to the owner's client first; script dialogs and file
// choosers show nothing (they would block the run loop); console lines are dropped.
class EnginePage : public QWebEnginePage {
public:
    EnginePage(QWebEngineProfile* profile, QObject* parent) : QWebEnginePage(profile, parent) {}
    QtPage* owner = nullptr;  // cleared when the owner goes
    // Gone with this part of the page, before the engine's own destructor answers the scripts
    // still running (with no value): their callbacks check it before they touch the page.
    const std::shared_ptr<const bool> alive = std::make_shared<const bool>(true);

protected:
    bool acceptNavigationRequest(const QUrl& url, NavigationType type, bool isMainFrame) override;
    QWebEnginePage* createWindow(WebWindowType type) override;
    void javaScriptAlert(const QUrl&, const QString&) override {}
    bool javaScriptConfirm(const QUrl&, const QString&) override { return false; }
    bool javaScriptPrompt(const QUrl&, const QString&, const QString&, QString*) override { return false; }
    void javaScriptConsoleMessage(JavaScriptConsoleMessageLevel, const QString&, int, const QString&) override {}
    QStringList chooseFiles(FileSelectionMode, const QStringList&, const QStringList&) override { return {}; }
};

// Stands in for a window that a page opens (a link with a target, window.open): its first
// navigation goes to the opener as a link tap, and the stand-in goes away.
class NewWindowCatcher : public QWebEnginePage {
public:
    NewWindowCatcher(QWebEngineProfile* profile, EnginePage* opener) : QWebEnginePage(profile, opener), opener_(opener) {}

protected:
    bool acceptNavigationRequest(const QUrl& url, NavigationType, bool isMainFrame) override;

private:
    QPointer<EnginePage> opener_;
};

// Refuses the local files that the page may not read.
class FileFilter : public QWebEngineUrlRequestInterceptor {
public:
    FileFilter(QtPage& owner, QObject* parent) : QWebEngineUrlRequestInterceptor(parent), owner(&owner) {}
    void interceptRequest(QWebEngineUrlRequestInfo& info) override;
    QtPage* owner;  // cleared when the owner goes
};

class QtEngine;

class QtPage final : public Page {
public:
    QtPage(QtEngine& engine, QWebEngineProfile* profile, PageClient& client);
    ~QtPage() override;

    void load(const QUrl& url, const QString& bundleFolder) override {
        bundleFolder_ = bundleFolder;
        ownFileLoad_ = url.isLocalFile() ? url : QUrl();
        if (page_) page_->load(url);
    }
    void setHtml(const QString& html, const QUrl& baseUrl, const QString& bundleFolder) override {
        bundleFolder_ = bundleFolder;
        ownFileLoad_ = QUrl();
        if (page_) page_->setHtml(html, baseUrl);
    }
    void stop() override {
        if (page_) page_->triggerAction(QWebEnginePage::Stop);
    }
    void runScript(const QString& script, std::function<void(const QVariant&)> done) override {
        if (!page_) {
            done(QVariant());
            return;
        }
        page_->runJavaScript(script, QWebEngineScript::MainWorld, [done = std::move(done)](const QVariant& v) { done(v); });
    }
    void resize(QSize pixels, double zoom) override;
    void scrollTo(QPointF css) override {
        if (!page_) return;
        page_->runJavaScript(QStringLiteral("window.scrollTo(%1, %2)").arg(css.x()).arg(css.y()),
                             QWebEngineScript::ApplicationWorld);
    }
    QPointF scrollPosition() const override { return page_ ? page_->scrollPosition() / zoom_ : QPointF(); }
    QSizeF contentsSize() const override { return page_ ? page_->contentsSize() / zoom_ : QSizeF(); }
    QImage grab() override;
    void whenPainted(std::function<void()> done) override;
    void click(QPointF pixels) override;
    void pointer(Pointer phase, QPointF pixels) override;

    // For the page and the filter.
    void pollPainted(int ticket, int left, std::function<void()> done);
    bool shouldNavigate(const QUrl& url, QWebEnginePage::NavigationType type, bool mainFrame);
    void navigateFromNewWindow(const QUrl& url);
    bool mayRequest(const QWebEngineUrlRequestInfo& info);

private:
    void loadingChanged(const QWebEngineLoadingInfo& info);
    // Follows the frames of the widget that draws the page (it changes with the page's process).
    void watchFrames();

    PageClient& client_;
    QPointer<QWebEngineView> view_;
    QPointer<EnginePage> page_;
    QPointer<FileFilter> filter_;
    QPointer<QQuickWindow> watched_;
    QMetaObject::Connection frames_;
    QString bundleFolder_;
    QUrl ownFileLoad_;
    QUrl refused_;  // the main-frame navigation that the client refused last
    double zoom_ = 1.0;
    bool grabbing_ = false;
    int paintTicket_ = 0;
};

// The process-wide engine: one profile kept in memory (no cookies, cache or storage on disk),
// made by the first page. At exit, before Qt's own web engine goes, the pages' widgets and the
// profile are deleted.
class QtEngine final : public Engine {
public:
    static constexpr int kHttpCacheBytes = 4 * 1024 * 1024;
    std::unique_ptr<Page> makePage(PageClient& client) override {
        start();
        return std::make_unique<QtPage>(*this, profile_, client);
    }
    void adopt(QWebEngineView* view) {
        views_.removeAll(nullptr);
        views_.append(view);
    }
    static QtEngine& shared() {
        static QtEngine engine;
        return engine;
    }

private:
    void start() {
        if (profile_) return;
        profile_ = new QWebEngineProfile(qApp);  // off the record
        QWebEngineSettings* s = profile_->settings();
        s->setAttribute(QWebEngineSettings::ShowScrollBars, false);
        s->setAttribute(QWebEngineSettings::ErrorPageEnabled, false);
        s->setAttribute(QWebEngineSettings::ScrollAnimatorEnabled, false);
        s->setAttribute(QWebEngineSettings::FocusOnNavigationEnabled, false);
        s->setAttribute(QWebEngineSettings::AutoLoadIconsForPage, false);
        s->setAttribute(QWebEngineSettings::JavascriptCanOpenWindows, false);
        s->setAttribute(QWebEngineSettings::PluginsEnabled, false);
        s->setAttribute(QWebEngineSettings::PdfViewerEnabled, false);
        // A page of the bundle (HTML text on the bundle folder) shows pictures from the web, as the
        // phone's web view does; without this the engine loads nothing remote into a local page.
        s->setAttribute(QWebEngineSettings::LocalContentCanAccessRemoteUrls, true);
        // The pages' HTTP cache lives in memory (the profile is off the record): a few pages' worth.
        profile_->setHttpCacheMaximumSize(kHttpCacheBytes);
        // Runs before Qt's web engine context goes (post routines run newest first).
        qAddPostRoutine(&QtEngine::teardown);
    }
    static void teardown() {
        QtEngine& e = shared();
        for (const QPointer<QWebEngineView>& v : std::as_const(e.views_)) {
            if (v) delete v->page();
        }
        e.views_.clear();
        delete e.profile_;
        e.profile_ = nullptr;
    }

    QWebEngineProfile* profile_ = nullptr;
    QList<QPointer<QWebEngineView>> views_;
};

QtPage::QtPage(QtEngine& engine, QWebEngineProfile* profile, PageClient& client) : client_(client) {
    view_ = new QWebEngineView();
    view_->setAttribute(Qt::WA_DontShowOnScreen);
    page_ = new EnginePage(profile, view_);
    page_->owner = this;
    filter_ = new FileFilter(*this, view_);
    page_->setUrlRequestInterceptor(filter_);
    view_->setPage(page_);
    view_->resize(1, 1);
    // The page's drawing surface (a texture widget) is made when the page starts, and putting it
    // into a top-level widget that is already shown makes Qt make that widget's native window
    // again and show it, whatever WA_DontShowOnScreen says: on a desktop display each page became
    // a window of its own over the app's window, taking its clicks. Started now, while the view
    // is still hidden, the surface goes in before the view's window is first made, and showing
    // the view then shows no window.
    page_->runJavaScript(QStringLiteral("0"), QWebEngineScript::ApplicationWorld);
    view_->show();
    engine.adopt(view_);
    QObject::connect(page_, &QWebEnginePage::loadingChanged, page_,
                     [this](const QWebEngineLoadingInfo& info) { loadingChanged(info); });
    QObject::connect(page_, &QWebEnginePage::contentsSizeChanged, page_,
                     [this](const QSizeF& size) { client_.pageContentsSizeChanged(size / zoom_); });
    QObject::connect(page_, &QWebEnginePage::scrollPositionChanged, page_,
                     [this](const QPointF& p) { client_.pageScrollPositionChanged(p / zoom_); });
    QObject::connect(page_, &QWebEnginePage::renderProcessTerminated, page_,
                     [this](QWebEnginePage::RenderProcessTerminationStatus status, int) {
                         if (status != QWebEnginePage::NormalTerminationStatus) {
                             client_.pageLoadFinished(false, QStringLiteral("the page's process ended"));
                         }
                     });
}

QtPage::~QtPage() {
    QObject::disconnect(frames_);
    if (filter_) filter_->owner = nullptr;
    if (page_) {
        page_->owner = nullptr;
        QObject::disconnect(page_, nullptr, page_, nullptr);
        page_->triggerAction(QWebEnginePage::Stop);
    }
    // Deleted on a later turn of the run loop: this may run inside the page's own callbacks.
    if (view_) {
        view_->hide();
        view_->deleteLater();
    }
}

void QtPage::loadingChanged(const QWebEngineLoadingInfo& info) {
    // A navigation that the client refused still reports a start and a stop: neither is told.
    if (!refused_.isEmpty()) {
        if (info.url() == refused_) {
            if (info.status() != QWebEngineLoadingInfo::LoadStartedStatus) refused_.clear();
            return;
        }
        refused_.clear();
    }
    switch (info.status()) {
        case QWebEngineLoadingInfo::LoadStartedStatus:
            watchFrames();
            client_.pageLoadStarted();
            break;
        case QWebEngineLoadingInfo::LoadSucceededStatus:
            client_.pageLoadFinished(true, {});
            break;
        case QWebEngineLoadingInfo::LoadStoppedStatus:
            client_.pageLoadFinished(false, QStringLiteral("the load was stopped"));
            break;
        case QWebEngineLoadingInfo::LoadFailedStatus:
            // A server's error page is still a page that loaded.
            if (info.errorDomain() == QWebEngineLoadingInfo::HttpStatusCodeDomain && !info.isErrorPage()) {
                client_.pageLoadFinished(true, {});
            } else {
                const QString error = info.errorString().isEmpty() || info.errorString().contains(QLatin1Char('<'))
                                          ? QStringLiteral("error %1").arg(info.errorCode())
                                          : info.errorString();
                client_.pageLoadFinished(false, error);
            }
            break;
    }
}

void QtPage::watchFrames() {
    if (!view_) return;
    auto* surface = qobject_cast<QQuickWidget*>(view_->focusProxy());
    QQuickWindow* window = surface ? surface->quickWindow() : nullptr;
    if (window == watched_.data()) return;
    QObject::disconnect(frames_);
    watched_ = window;
    if (window) {
        frames_ = QObject::connect(
            window, &QQuickWindow::afterRendering, page_,
            [this] {
                if (!grabbing_) client_.pageFrameRendered();
            },
            Qt::DirectConnection);
    }
}

void QtPage::resize(QSize pixels, double zoom) {
    if (!view_ || !page_) return;
    view_->resize(pixels.expandedTo(QSize(1, 1)));
    zoom_ = std::clamp(zoom, 0.25, 5.0);
    if (page_->zoomFactor() != zoom_) page_->setZoomFactor(zoom_);
    watchFrames();
}

QImage QtPage::grab() {
    if (!view_) return {};
    watchFrames();
    grabbing_ = true;
    // Drawn now, with the latest frame the page has handed over (a plain widget grab would show
    // the last one that the widget happened to draw).
    auto* surface = qobject_cast<QQuickWidget*>(view_->focusProxy());
    QImage image = surface ? surface->grabFramebuffer() : view_->grab().toImage();
    grabbing_ = false;
    return image;
}

// Two animation frames in the page's own (isolated) script world: the second runs once the first
// frame, with everything done before it, has been drawn. Polled, since a script's value cannot
// wait for it.
void QtPage::whenPainted(std::function<void()> done) {
    if (!page_) return;
    const int ticket = ++paintTicket_;
    page_->runJavaScript(QStringLiteral("(function(t){requestAnimationFrame(function(){requestAnimationFrame(function(){"
                                        "window.__pfPainted=t;});});})(%1)")
                             .arg(ticket),
                         QWebEngineScript::ApplicationWorld);
    pollPainted(ticket, 200, std::move(done));
}

void QtPage::pollPainted(int ticket, int left, std::function<void()> done) {
    QPointer<EnginePage> page = page_;
    if (!page || ticket != paintTicket_ || left <= 0) return;
    page->runJavaScript(
        QStringLiteral("window.__pfPainted>=%1").arg(ticket), QWebEngineScript::ApplicationWorld,
        [page, alive = std::weak_ptr<const bool>(page->alive), ticket, left, done = std::move(done)](const QVariant& painted) {
            if (alive.expired() || !page || !page->owner) return;
            if (painted.toBool()) {
                done();
                return;
            }
            QTimer::singleShot(15, page.data(), [page, ticket, left, done] {
                if (page && page->owner) page->owner->pollPainted(ticket, left - 1, done);
            });
        });
}

void QtPage::click(QPointF at) {
    pointer(Pointer::Press, at);
    pointer(Pointer::Release, at);
}

// Straight to the widget that draws the page, as its mouse: never through the display.
void QtPage::pointer(Pointer phase, QPointF at) {
    QWidget* target = view_ ? view_->focusProxy() : nullptr;
    if (!target) return;
    const QPointF global = target->mapToGlobal(at);
    auto send = [&](QEvent::Type type, Qt::MouseButton button, Qt::MouseButtons held) {
        QMouseEvent event(type, at, global, button, held, Qt::NoModifier);
        QCoreApplication::sendEvent(target, &event);
    };
    switch (phase) {
        case Pointer::Press:
            send(QEvent::MouseMove, Qt::NoButton, Qt::NoButton);
            send(QEvent::MouseButtonPress, Qt::LeftButton, Qt::LeftButton);
            break;
        case Pointer::Move: send(QEvent::MouseMove, Qt::NoButton, Qt::LeftButton); break;
        case Pointer::Release: send(QEvent::MouseButtonRelease, Qt::LeftButton, Qt::NoButton); break;
    }
}

bool QtPage::shouldNavigate(const QUrl& url, QWebEnginePage::NavigationType type, bool mainFrame) {
    // The app's own loads were asked about before they started.
    if (type == QWebEnginePage::NavigationTypeTyped && mainFrame) return true;
    const bool go = client_.pageShouldNavigate(url, kindOf(type), mainFrame);
    if (!go && mainFrame) refused_ = url;
    return go;
}

void QtPage::navigateFromNewWindow(const QUrl& url) {
    if (!client_.pageShouldNavigate(url, NavigationKind::LinkClicked, true)) return;
    // Not from inside the engine's callback.
    QMetaObject::invokeMethod(
        page_.data(), [page = page_, url] {
            if (page) page->load(url);
        },
        Qt::QueuedConnection);
}

bool QtPage::mayRequest(const QWebEngineUrlRequestInfo& info) {
    const QUrl url = info.requestUrl();
    if (url.scheme().compare(QLatin1String("file"), Qt::CaseInsensitive) != 0) return true;
    FileRequest kind = fileRequestOf(info.resourceType());
    if (info.resourceType() == QWebEngineUrlRequestInfo::ResourceTypeMainFrame) {
        const bool own = !ownFileLoad_.isEmpty() && ownFileLoad_.adjusted(QUrl::NormalizePathSegments) ==
                                                        url.adjusted(QUrl::NormalizePathSegments);
        ownFileLoad_ = QUrl();
        kind = own ? FileRequest::AppPage : FileRequest::PageNavigation;
    }
    return mayReadLocalFile(url, info.firstPartyUrl(), kind, bundleFolder_);
}

bool EnginePage::acceptNavigationRequest(const QUrl& url, NavigationType type, bool isMainFrame) {
    return owner && owner->shouldNavigate(url, type, isMainFrame);
}

QWebEnginePage* EnginePage::createWindow(WebWindowType) { return new NewWindowCatcher(profile(), this); }

bool NewWindowCatcher::acceptNavigationRequest(const QUrl& url, NavigationType, bool isMainFrame) {
    if (isMainFrame) {
        if (opener_ && opener_->owner) opener_->owner->navigateFromNewWindow(url);
        deleteLater();
    }
    return false;
}

void FileFilter::interceptRequest(QWebEngineUrlRequestInfo& info) {
    if (!owner || !owner->mayRequest(info)) info.block(true);
}

}  // namespace

}  // namespace pf::web

extern "C" Q_DECL_EXPORT pf::web::Engine* pf_web_engine() { return &pf::web::QtEngine::shared(); }
