#pragma once
// Runs the app as its own process in a sandbox, for walks through its screens: the app's home in
// "app", and everything else a program might write to (its working folder, the user's home and
// caches, temporary files) in folders of the sandbox, so a test can tell that the app wrote
// nothing outside its home. The bundle configuration is the source tree's, its addresses pointed
// at a given origin (the app's --server). Header-only; needs LQ_APP_BIN.

#include "devserver/DevServer.h"
#include "tests/support/DemoServer.h"
#include "tests/support/Fixture.h"

#include <QDateTime>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QProcess>

#include <algorithm>
#include <memory>

namespace lqtest {

class AppSandbox {
public:
    struct Run {
        bool finished = false;
        QProcess::ExitStatus status = QProcess::CrashExit;
        int code = -1;
        QString err;
    };

    // In `folder` (a fresh one), with the configuration's addresses pointed at `origin`.
    AppSandbox(const QString& folder, const QString& origin) : folder_(folder), origin_(origin) {
        ready_ = true;
        for (const char* dir : {"app", "user", "tmp", "cwd", "runtime"}) ready_ = QDir(folder_).mkpath(QString::fromLatin1(dir)) && ready_;
        QFile::setPermissions(path("runtime"), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    }

    bool ready() const { return ready_; }
    QString path(const QString& rel) const { return QDir(folder_).filePath(rel); }

    // Runs the app with the script (the shell's commands, one a line) and `args` besides; a run
    // still going after `guardMs` (times the sanitizer builds' factor) is a hang, and is ended.
    Run walk(const QByteArray& script, int guardMs = 120000, const QStringList& args = {}) const {
        QFile file(path("walk.txt"));
        if (!file.open(QIODevice::WriteOnly)) return {};
        file.write(script);
        file.close();
        QProcess p;
        prepare(p, "offscreen");
        p.start(QStringLiteral(LQ_APP_BIN),
                QStringList{"--home", path("app"), "--server", origin_, "--script", path("walk.txt")} + args);
        Run run;
        run.finished = p.waitForFinished(realTimeBoundMs(guardMs));
        if (!run.finished) {
            p.kill();
            p.waitForFinished();
        }
        run.status = p.exitStatus();
        run.code = p.exitCode();
        run.err = QString::fromUtf8(p.readAllStandardError());
        return run;
    }

    // Starts the app headless with the script (as `walk` does) and leaves it running; the caller
    // ends it (a kill, for a test of what a killed app leaves).
    std::unique_ptr<QProcess> start(const QByteArray& script) const {
        QFile file(path("walk.txt"));
        if (!file.open(QIODevice::WriteOnly)) return nullptr;
        file.write(script);
        file.close();
        auto p = std::make_unique<QProcess>();
        prepare(*p, "offscreen");
        p->start(QStringLiteral(LQ_APP_BIN), {"--home", path("app"), "--server", origin_, "--script", path("walk.txt")});
        return p;
    }

    // Starts the app in its desktop window on the X display `display` (":N"), with `args` besides;
    // the caller ends it.
    std::unique_ptr<QProcess> launchWindow(const QString& display, const QStringList& args = {}) const {
        auto p = std::make_unique<QProcess>();
        prepare(*p, "xcb");
        QProcessEnvironment env = p->processEnvironment();
        env.insert("DISPLAY", display);
        env.remove("WAYLAND_DISPLAY");
        p->setProcessEnvironment(env);
        p->start(QStringLiteral(LQ_APP_BIN), QStringList{"--home", path("app"), "--server", origin_} + args);
        return p;
    }

    // What lies in the sandbox outside the app's home and the run's own files (the pictures a
    // run is asked to write into "shots"; the font library and the media framework under the
    // camera keep their own caches in the user's cache folder: not the app's writes); empty when
    // nothing.
    QStringList writtenOutsideTheHome() const {
        return snapshot(folder_, {"app/", "shots/", "walk.txt", "user/.cache/fontconfig/", "user/.cache/gstreamer-1.0/"});
    }

    // A walk's run ended as it must: it finished (the app did not hang), the app exited normally
    // with 0, and nothing was written outside its home.
    testing::AssertionResult endedCleanly(const Run& run) const {
        const std::string err = run.err.toStdString();
        if (!run.finished) return testing::AssertionFailure() << "the app hung\n" << err;
        if (run.status != QProcess::NormalExit || run.code != 0)
            return testing::AssertionFailure() << "the app ended with exit status " << run.status << ", code " << run.code
                                               << "\n" << err;
        const QStringList outside = writtenOutsideTheHome();
        if (!outside.isEmpty())
            return testing::AssertionFailure() << "written outside the app's home: " << outside.join("; ").toStdString();
        return testing::AssertionSuccess();
    }

    // Every file below the folder, with its size and time of change, relative to it.
    static QStringList snapshot(const QString& folder, const QStringList& skip = {}) {
        QStringList out;
        const QDir root(folder);
        QDirIterator it(folder, QDir::Files | QDir::Hidden | QDir::System, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString file = it.next();
            const QString rel = root.relativeFilePath(file);
            if (std::any_of(skip.begin(), skip.end(), [&](const QString& s) { return rel.startsWith(s); })) continue;
            const QFileInfo info(file);
            out << QStringLiteral("%1 %2 %3").arg(rel).arg(info.size()).arg(info.lastModified().toMSecsSinceEpoch());
        }
        out.sort();
        return out;
    }

private:
    // Everything the app might write to outside its home points into the sandbox.
    void prepare(QProcess& p, const char* platform) const {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("QT_QPA_PLATFORM", platform);
        env.insert("HOME", path("user"));
        env.insert("XDG_CONFIG_HOME", path("user/.config"));
        env.insert("XDG_DATA_HOME", path("user/.local/share"));
        env.insert("XDG_CACHE_HOME", path("user/.cache"));
        env.insert("XDG_RUNTIME_DIR", path("runtime"));
        env.insert("TMPDIR", path("tmp"));
        p.setProcessEnvironment(env);
        p.setWorkingDirectory(path("cwd"));
    }

    QString folder_;
    QString origin_;
    bool ready_ = false;
};

// A test that walks the app in a sandbox against the devserver serving the demo data.
class DemoWalkFixture : public Fixture {
protected:
    void SetUp() override {
        Fixture::SetUp();
        server.setDataDir(sourcePath("resources/demo").toStdString());
        ASSERT_GT(server.start(), 0);
        openSandbox(QString::fromStdString(server.origin()));
    }
    void TearDown() override {
        server.stop();
        Fixture::TearDown();
    }
    // The sandbox in the test's home, with the configuration's addresses pointed at `origin`.
    void openSandbox(const QString& origin) {
        sandbox = std::make_unique<AppSandbox>(pf::home::path(), origin);
        ASSERT_TRUE(sandbox->ready());
    }
    // In place of SetUp's server: the demo data with its member services, the answers `extra` sets
    // besides, and the offline map packed before the app asks for it (seconds of tiles).
    template <class Extra>
    void serveDemoWithPackedMap(Extra extra) {
        std::string error;
        ASSERT_TRUE(serveDemoData(server, &error)) << error;
        extra(server);
        ASSERT_GT(server.start(), 0);
        ASSERT_TRUE(packOfflineMap(server));
        openSandbox(QString::fromStdString(server.origin()));
    }
    // A path in the app's home in the sandbox, and the files of one of its folders (hidden ones
    // too), by name.
    QString home(const QString& rel) const { return sandbox->path("app/" + rel); }
    QStringList files(const QString& folder) const {
        return QDir(home(folder)).entryList(QDir::Files | QDir::Hidden | QDir::System, QDir::Name);
    }
    devserver::DevServer server;
    std::unique_ptr<AppSandbox> sandbox;
};

}  // namespace lqtest
