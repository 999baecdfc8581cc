#pragma once
// The seam between the web kit (linked into the program) and the web engine module (a shared
// module on QtWebEngine that the kit loads on first use, so that start-up does not load the
// engine's libraries). Only Qt value types and the standard library cross it.
//
// Threads: every call in both directions happens on the main thread. The page's reports come from
// inside the engine's own event handling: a client must not run nested event loops there, and
// answers `pageShouldNavigate` at once.

#include <QImage>
#include <QPointF>
#include <QSize>
#include <QSizeF>
#include <QString>
#include <QUrl>
#include <QVariant>

#include <functional>
#include <memory>

namespace pf::web {

enum class NavigationKind { LinkClicked, FormSubmitted, BackForward, Reload, FormResubmitted, Other };

// What a page reports to its owner.
class PageClient {
public:
    virtual ~PageClient() = default;
    // A navigation that the page starts itself (link, form, script, redirect, frame, new window);
    // answers whether it may go on.
    virtual bool pageShouldNavigate(const QUrl& url, NavigationKind kind, bool mainFrame) = 0;
    virtual void pageLoadStarted() = 0;
    // The outcome of the latest load; `error` is empty on success.
    virtual void pageLoadFinished(bool ok, const QString& error) = 0;
    // In CSS pixels.
    virtual void pageContentsSizeChanged(QSizeF cssSize) = 0;
    virtual void pageScrollPositionChanged(QPointF cssOffset) = 0;
    // The page has drawn a new frame, which `grab` would now show.
    virtual void pageFrameRendered() = 0;
};

// One page off screen, drawn into a surface of a given size in pixels.
class Page {
public:
    virtual ~Page() = default;
    // Loads that the app starts. Local files are readable only inside `bundleFolder` (see
    // FileAccess.h).
    virtual void load(const QUrl& url, const QString& bundleFolder) = 0;
    virtual void setHtml(const QString& html, const QUrl& baseUrl, const QString& bundleFolder) = 0;
    virtual void stop() = 0;
    // Runs a script in the page; `done` gets its value later (an invalid value when it failed).
    virtual void runScript(const QString& script, std::function<void(const QVariant&)> done) = 0;
    // The surface in pixels and the page's zoom (pixels per CSS pixel).
    virtual void resize(QSize pixels, double zoom) = 0;
    virtual void scrollTo(QPointF cssOffset) = 0;
    virtual QPointF scrollPosition() const = 0;  // CSS pixels
    virtual QSizeF contentsSize() const = 0;     // CSS pixels
    // What the page shows now, at the surface's size.
    virtual QImage grab() = 0;
    // Calls `done` once the page has drawn a frame with what it holds now (its script and layout
    // changes included); not at all when the page cannot draw (the caller bounds the wait).
    virtual void whenPainted(std::function<void()> done) = 0;
    // A click of the primary button at a point of the surface (pixels).
    virtual void click(QPointF pixels) = 0;
    // The primary button pressed, moved while held, or released at a point of the surface
    // (pixels): a drag as the page's own pointer sees it.
    enum class Pointer { Press, Move, Release };
    virtual void pointer(Pointer phase, QPointF pixels) = 0;
};

class Engine {
public:
    virtual ~Engine() = default;
    // The client outlives the page.
    virtual std::unique_ptr<Page> makePage(PageClient& client) = 0;
};

// The module's one entry point: the process-wide engine (started by its first page).
using EngineEntry = Engine* (*)();
inline constexpr const char* engineEntryName = "pf_web_engine";

}  // namespace pf::web
