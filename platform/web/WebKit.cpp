#include "platform/web/WebKit.h"

#include "platform/foundation/Log.h"
#include "platform/web/PageBackend.h"
#include "platform/web/WebPageEngine.h"

#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QLibrary>
#include <QLoggingCategory>

#include <unistd.h>

namespace pf::web {

namespace {

Engine* g_engine = nullptr;
bool g_tried = false;

QString modulePath() {
    const QString built = QStringLiteral(PF_WEB_ENGINE_MODULE);
    if (QFileInfo::exists(built)) return built;
    return QDir(QCoreApplication::applicationDirPath()).filePath(QFileInfo(built).fileName());
}

// The engine reads these when it starts.
void prepareEnvironment() {
    const QString platform = QGuiApplication::platformName();
    const bool headless = platform == QLatin1String("offscreen") || platform == QLatin1String("minimal");
    if (headless || ::geteuid() == 0) qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
    QByteArray flags = qgetenv("QTWEBENGINE_CHROMIUM_FLAGS");
    if (!flags.contains("--disable-gpu")) flags = (flags + " --disable-gpu").trimmed();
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
    QLibrary module(modulePath());
    if (!module.load()) {
        log(QStringLiteral("web: cannot load the engine: %1").arg(module.errorString()));
        return nullptr;
    }
    auto entry = reinterpret_cast<EngineEntry>(module.resolve(engineEntryName));
    g_engine = entry ? entry() : nullptr;
    if (!g_engine) log(QStringLiteral("web: the engine module has no entry point"));
    return g_engine;
}

void install() {
    WebView::setEngineFactory([] { return std::make_unique<WebPageEngine>(); });
}

bool isEngineLoaded() { return g_engine != nullptr; }

}  // namespace pf::web
