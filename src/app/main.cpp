// lanqu-guide: the app as a phone-sized desktop window, or headless for screenshots and scripts.
//   --home DIR         the app's home folder (Documents, Library/Caches)
//   --config FILE      a bundle configuration in place of resources/Info.plist
//   --server ORIGIN    the configuration's addresses on its "Server Origin" (the devserver's fixed
//                      address) pointed at ORIGIN instead ("http://127.0.0.1:PORT")
//   --screenshot FILE  render the first screen once start-up has settled, write a PNG, exit
//   --script FILE      drive the window headless (tap, drag, type, settle, wait, shot, open, idle), then exit
//   --shots DIR        where the script's pictures go: a relative `shot PATH` writes DIR/<file name of
//                      PATH>; without it, a new temporary folder, named at the end when it holds any
//   --screen 3.5|4     the 3.5-inch (320 x 480) or 4-inch (320 x 568, default) screen

#include "platform/foundation/AppHome.h"
#include "platform/foundation/Bundle.h"
#include "platform/foundation/FilesAtRest.h"
#include "platform/foundation/PropertyList.h"
#include "platform/foundation/UrlOpener.h"
#include "platform/camera/CameraSource.h"
#include "platform/location/LocationSource.h"
#include "platform/shell/Shell.h"
#include "platform/ui/Application.h"
#include "platform/ui/Screen.h"
#include "platform/ui/Window.h"
#include "platform/web/WebKit.h"
#include "src/app/AppDelegate.h"
#include "src/app/MainStoryboard.h"
#include "src/app/AppServices.h"
#include "src/config/SysConfig.h"
#include "src/map/MapSettings.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <cstdio>
#include <cstring>
#include <optional>

namespace {

struct Options {
    QString home, config, server, screenshot, script, shots;
    bool fourInch = true;
};

int usage(const char* why) {
    std::fprintf(stderr,
                 "lanqu-guide: %s\nusage: lanqu-guide [--home DIR] [--config FILE] [--server ORIGIN] "
                 "[--screenshot FILE | --script FILE [--shots DIR]] "
                 "[--screen 3.5|4]\n",
                 why);
    return 2;
}

// What keeps a file from serving as the bundle configuration, or "" when nothing does.
QString configurationProblem(const QString& path) {
    const QFileInfo info(path);
    if (!info.exists()) return QStringLiteral("the configuration file does not exist");
    if (info.isDir()) return QStringLiteral("the configuration file is a folder");
    // A regular file under the bound only: a FIFO would hold the start up, a huge file fill memory.
    const pf::files::WholeFile file = pf::files::readWhole(path, pf::plist::maximumFileBytes);
    if (file.unusable()) return QStringLiteral("the configuration file ") + file.problem;
    if (!file.read()) return QStringLiteral("the configuration file does not exist");
    const QByteArray data = file.data;
    if (data.trimmed().isEmpty()) return QStringLiteral("the configuration file is empty");
    const std::optional<pf::Value> root = pf::plist::parse(data);
    if (!root) return QStringLiteral("the configuration file is not a property list");
    if (!root->isDictionary()) return QStringLiteral("the configuration file is a property list but not a dictionary");
    if (const QString centre = MapSettings::centreProblem((*root)["Map Centre"]); !centre.isEmpty()) {
        return QStringLiteral("the configuration file says ") + centre;
    }
    return QString();
}

}  // namespace

int main(int argc, char** argv) {
    Options opt;
    for (int i = 1; i < argc; ++i) {
        const char* a = argv[i];
        auto next = [&](QString& out) {
            if (i + 1 >= argc) return false;
            out = QString::fromLocal8Bit(argv[++i]);
            return true;
        };
        bool ok = true;
        if (!std::strcmp(a, "--home")) ok = next(opt.home);
        else if (!std::strcmp(a, "--config")) ok = next(opt.config);
        else if (!std::strcmp(a, "--server")) ok = next(opt.server) && SysConfig::isServerOrigin(opt.server);
        else if (!std::strcmp(a, "--screenshot")) ok = next(opt.screenshot);
        else if (!std::strcmp(a, "--script")) ok = next(opt.script);
        else if (!std::strcmp(a, "--shots")) ok = next(opt.shots) && !opt.shots.isEmpty();
        else if (!std::strcmp(a, "--screen")) {
            QString s;
            ok = next(s) && (s == QLatin1String("3.5") || s == QLatin1String("4"));
            opt.fourInch = s != QLatin1String("3.5");
        } else {
            return usage("unknown option");
        }
        if (!ok) return usage("missing or bad value");
    }
    if (!opt.config.isEmpty()) {
        if (const QString problem = configurationProblem(opt.config); !problem.isEmpty()) {
            std::fprintf(stderr, "lanqu-guide: %s: %s\n", opt.config.toLocal8Bit().constData(), problem.toUtf8().constData());
            return 2;
        }
        pf::bundle::setInfoPlistPath(QFileInfo(opt.config).absoluteFilePath());
    }
    if (!opt.server.isEmpty()) {
        // Only a configuration that says which origin its addresses are written for can be moved.
        if (!SysConfig::isServerOrigin(SysConfig::getValue(QStringLiteral("Server Origin")).toString())) {
            std::fprintf(stderr, "lanqu-guide: %s: no \"Server Origin\" (http://HOST:PORT) to point at %s\n",
                         pf::bundle::infoPlistPath().toLocal8Bit().constData(), opt.server.toLocal8Bit().constData());
            return 2;
        }
        SysConfig::setServerOrigin(opt.server);
    }
    const bool headless = !opt.screenshot.isEmpty() || !opt.script.isEmpty();
    if (headless && qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");

    pf::web::prepareApplication();
    QApplication qtApp(argc, argv);
    QApplication::setApplicationName(QStringLiteral("lanqu-guide"));
    // Web views get real pages; the engine starts with the first page that loads.
    pf::web::install();

    if (!opt.home.isEmpty()) pf::home::setPath(opt.home);
    pf::Screen::main().setFourInch(opt.fourInch);

    // Where positions come from: the city centre unless the configuration names another source.
    pf::LocationSource::shared().configure(SysConfig::getValue(QStringLiteral("Location Source")).toString());
    // Where camera frames come from on a machine without a camera.
    pf::CameraSource::shared().configure(SysConfig::getValue(QStringLiteral("Camera Source")).toString());
    // Headless, addresses handed to the system are recorded and listed at the end, not opened.
    if (headless) pf::urls::setRecording(true);
    installAppServices();
    MainStoryboard::registerScenes();
    auto delegate = std::make_shared<AppDelegate>();
    delegate->window = std::make_shared<pf::Window>(pf::Screen::main().bounds());
    pf::Application::shared().launch(delegate, QStringLiteral("Main"));
    pf::Window& window = *delegate->window;

    int status = 0;
    if (!opt.screenshot.isEmpty()) {
        pf::shell::waitUntilSettled();
        if (!pf::shell::writeScreenshot(window, opt.screenshot)) {
            std::fprintf(stderr, "lanqu-guide: could not write %s\n", opt.screenshot.toLocal8Bit().constData());
            status = 1;
        }
    } else if (!opt.script.isEmpty()) {
        // A script's pictures never land beside the script (a session under docs/ would overwrite
        // the committed ones): they go into the folder asked for, or a temporary one.
        QString shots = opt.shots;
        const bool temporary = shots.isEmpty();
        if (temporary) {
            QTemporaryDir made(QDir::temp().filePath(QStringLiteral("lanqu-shots-XXXXXX")));
            made.setAutoRemove(false);
            if (made.isValid()) shots = made.path();
        }
        if (shots.isEmpty()) {
            std::fprintf(stderr, "lanqu-guide: cannot make a temporary folder for the pictures (try --shots DIR)\n");
            status = 1;
        } else {
            pf::shell::setShotFolder(shots);
            pf::shell::waitUntilSettled();
            status = pf::shell::runScript(window, opt.script);
            // An empty temporary folder goes again; one with pictures is named.
            if (temporary && !QDir().rmdir(shots)) std::printf("pictures in %s\n", shots.toLocal8Bit().constData());
        }
    } else {
        status = pf::shell::runDesktop(window);
    }
    for (const QString& url : pf::urls::opened()) std::printf("opened %s\n", url.toUtf8().constData());
    // Screens go before the process-wide objects they use (clock, location, store) are torn down.
    delegate->window.reset();
    pf::Application::shared().reset();
    delegate.reset();
    return status;
}
