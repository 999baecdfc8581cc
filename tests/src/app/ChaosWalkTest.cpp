// The app against a server that spoils every answer (wrong kinds, nulls, huge and odd texts, deep
// nesting, cut-short bodies, HTML error pages, broken pictures): a walk through the built screens
// (home page, attraction and hotel lists with search, filter and paging, back) for several seeds
// ends cleanly, and the app writes nothing outside its home folder.
#include "devserver/Chaos.h"
#include "devserver/DevServer.h"
#include "tests/support/Fixture.h"

#include <QDateTime>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QProcess>

namespace {

// Taps and drags in points of the 4-inch screen.
const char* const kWalk = R"(settle
tap 82 411
settle
tap 100 86
type 古镇
tap 244 86
settle
tap 290 42
settle
tap 90 88
settle
tap 290 42
settle
drag 160 520 160 120
settle
drag 160 520 160 120
settle
tap 24 43
settle
tap 238 411
settle
tap 290 42
settle
tap 90 130
settle
tap 290 42
settle
drag 160 520 160 120
settle
tap 100 86
type 酒店
tap 244 86
settle
tap 24 43
settle
drag 160 300 20 300
settle
)";

// Every file below the folder, with its size and time of change, relative to it.
QStringList snapshot(const QString& folder, const QStringList& skip = {}) {
    QStringList out;
    const QDir root(folder);
    QDirIterator it(folder, QDir::Files | QDir::Hidden | QDir::System, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        const QString rel = root.relativeFilePath(path);
        if (std::any_of(skip.begin(), skip.end(), [&](const QString& s) { return rel.startsWith(s); })) continue;
        const QFileInfo info(path);
        out << QStringLiteral("%1 %2 %3").arg(rel).arg(info.size()).arg(info.lastModified().toMSecsSinceEpoch());
    }
    out.sort();
    return out;
}

class ChaosWalkTest : public lqtest::Fixture {
protected:
    void SetUp() override {
        Fixture::SetUp();
        server.setDataDir(lqtest::sourcePath("resources/demo").toStdString());
        ASSERT_GT(server.start(), 0);
        sandbox = pf::home::path();
        for (const char* dir : {"app", "user", "tmp", "cwd", "runtime"}) ASSERT_TRUE(QDir(sandbox).mkpath(dir));
        QFile::setPermissions(path("runtime"), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        // The bundle configuration with every loopback address pointed at this server.
        QFile bundled(lqtest::sourcePath("resources/Info.plist"));
        ASSERT_TRUE(bundled.open(QIODevice::ReadOnly));
        QByteArray config = bundled.readAll();
        config.replace("http://127.0.0.1:8790/", QByteArray::fromStdString(server.origin() + "/"));
        QFile out(path("Info.plist"));
        ASSERT_TRUE(out.open(QIODevice::WriteOnly));
        out.write(config);
        out.close();
        QFile script(path("walk.txt"));
        ASSERT_TRUE(script.open(QIODevice::WriteOnly));
        script.write(kWalk);
    }
    void TearDown() override {
        server.stop();
        Fixture::TearDown();
    }
    QString path(const QString& rel) const { return QDir(sandbox).filePath(rel); }

    struct Run {
        bool finished = false;
        QProcess::ExitStatus status = QProcess::CrashExit;
        int code = -1;
        QString err;
    };
    // Runs the walk with the app's home in "app" and everything else a program might write to
    // (its working folder, the user's home, temporary files) in folders of the sandbox.
    Run walk() {
        QProcess p;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("QT_QPA_PLATFORM", "offscreen");
        env.insert("HOME", path("user"));
        env.insert("XDG_CONFIG_HOME", path("user/.config"));
        env.insert("XDG_DATA_HOME", path("user/.local/share"));
        env.insert("XDG_CACHE_HOME", path("user/.cache"));
        env.insert("XDG_RUNTIME_DIR", path("runtime"));
        env.insert("TMPDIR", path("tmp"));
        p.setProcessEnvironment(env);
        p.setWorkingDirectory(path("cwd"));
        p.start(QStringLiteral(LQ_APP_BIN),
                {"--home", path("app"), "--config", path("Info.plist"), "--script", path("walk.txt")});
        Run run;
        // A guard against a hang, far beyond what the walk takes.
        run.finished = p.waitForFinished(120000);
        if (!run.finished) {
            p.kill();
            p.waitForFinished();
        }
        run.status = p.exitStatus();
        run.code = p.exitCode();
        run.err = QString::fromUtf8(p.readAllStandardError());
        return run;
    }

    devserver::DevServer server;
    QString sandbox;
};

TEST_F(ChaosWalkTest, TheWalkEndsCleanlyAndWritesOnlyIntoTheHome) {
    // The source tree (the bundle's resources) and the sandbox outside the app's home.
    const QString resources = lqtest::sourcePath("resources");
    const QStringList resourcesBefore = snapshot(resources);
    const QStringList outsideSkip = {"app/", "Info.plist", "walk.txt"};
    // The font library keeps its own cache in the user's cache folder; that is not the app's write.
    const QStringList allowed = {"user/.cache/fontconfig/"};

    for (const uint64_t seed : {1u, 2u, 3u, 4u, 5u}) {
        SCOPED_TRACE(testing::Message() << "seed " << seed);
        server.setChaos(seed);
        server.clearRequests();
        QDir(path("app")).removeRecursively();
        const Run run = walk();
        ASSERT_TRUE(run.finished) << "the app hung";
        EXPECT_EQ(run.status, QProcess::NormalExit) << run.err.toStdString();
        EXPECT_EQ(run.code, 0) << run.err.toStdString();
        EXPECT_GT(server.requests().size(), 5u) << "the walk reached the server";
        EXPECT_EQ(snapshot(sandbox, outsideSkip + allowed), QStringList()) << "written outside the app's home";
        EXPECT_TRUE(QFileInfo(path("app")).isDir());
    }
    EXPECT_EQ(snapshot(resources), resourcesBefore) << "the bundle's resources changed";
}

}  // namespace
