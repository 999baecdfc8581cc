#include "platform/web/WebKit.h"

#include "platform/foundation/Log.h"
#include "platform/foundation/Module.h"
#include "platform/web/PageBackend.h"
#include "platform/web/WebPageEngine.h"

#include <QGuiApplication>
#include <QLoggingCategory>

#include <unistd.h>

namespace pf::web {

namespace {

Engine* g_engine = nullptr;
bool g_tried = false;

// The engine reads these when it starts.
void prepareEnvironment() {
    const QString platform = QGuiApplication::platformName();
    const bool headless = platform == QLatin1String("offscreen") || platform == QLatin1String("minimal");
    const bool noSandbox = headless || ::geteuid() == 0 || qEnvironmentVariableIsSet("QTWEBENGINE_DISABLE_SANDBOX") ||
                           qgetenv("QTWEBENGINE_CHROMIUM_FLAGS").contains("--no-sandbox");
    if (noSandbox) qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
    // Pictures of pages only: no GPU. A new page shows as soon as it has drawn (not held back for
    // its first text or picture), so that a page's picture is current once the page says it has
    // drawn. Headless, where a picture is written once (a screenshot, a script's shot) and must be
    // whole, each frame is also drawn whole before the next one starts; that keeps the engine's
    // compositor busy for as long as a page is open (several percent of a core at rest), so the
    // desktop window, whose picture follows every new frame of the page, does without it.
    QByteArray flags = qgetenv("QTWEBENGINE_CHROMIUM_FLAGS");
    auto add = [&flags](const QByteArray& flag) {
        if (!flags.contains(flag)) flags = (flags + ' ' + flag).trimmed();
    };
    add("--disable-gpu");
    if (headless) add("--run-all-compositor-stages-before-draw");
    // Memory: one renderer process for all of the app's pages (they are the app's own and its
    // server's), and, where there is no sandbox to set up, no zygote processes waiting to fork
    // renderers (two processes that otherwise stay for the whole run).
    add("--renderer-process-limit=1");
    if (noSandbox) add("--no-zygote");
    const int features = flags.indexOf("--disable-features=");
    if (features < 0) add("--disable-features=PaintHolding");
    else if (!flags.contains("PaintHolding")) flags.insert(features + int(qstrlen("--disable-features=")), "PaintHolding,");
    qputenv("QTWEBENGINE_CHROMIUM_FLAGS", flags);
    QLoggingCategory::setFilterRules(QStringLiteral("qt.webenginecontext.info=false"));
}

}  // namespace

Engine* loadedEngine() {
    if (g_tried) return g_engine;
    g_tried = true;
    QCoreApplication* app = QCoreApplication::instance();
    if (!app || !app->inherits("QApplication")) {
        log(QStringLiteral("web: no widget application object; pages cannot load"));
        return nullptr;
    }
    if (!QCoreApplication::testAttribute(Qt::AA_ShareOpenGLContexts)) {
        log(QStringLiteral("web: pf::web::prepareApplication() was not called; pages cannot load"));
        return nullptr;
    }
    prepareEnvironment();
    auto entry = reinterpret_cast<EngineEntry>(
        module::entryPoint(QStringLiteral(PF_WEB_ENGINE_MODULE), engineEntryName, QStringLiteral("web")));
    g_engine = entry ? entry() : nullptr;
    return g_engine;
}

void install() {
    WebView::setEngineFactory([] { return std::make_unique<WebPageEngine>(); });
}

bool isEngineLoaded() { return g_engine != nullptr; }

}  // namespace pf::web
