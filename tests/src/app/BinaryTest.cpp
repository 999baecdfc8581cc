// The app binary, headless: screenshots of the start screen in both screen sizes, and scripts.
#include "devserver/DevServer.h"
#include "platform/foundation/PropertyList.h"
#include "tests/support/Fixture.h"
#include "tests/support/MappedFiles.h"

#include <QDir>
#include <QFileInfo>
#include <QHostAddress>
#include <QImage>
#include <QProcess>
#include <QTcpServer>

#include <sys/stat.h>

namespace {

bool writeFile(const QString& path, const QByteArray& text) {
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(text) == text.size();
}

class BinaryTest : public lqtest::Fixture {
protected:
    void SetUp() override {
        Fixture::SetUp();
        config = QDir(pf::home::path()).filePath("Info.plist");
        // Nothing listens on port 1: the app starts without content. The network probe finds a
        // listener of this test, so there is no "no network" alert.
        ASSERT_TRUE(probed.listen(QHostAddress::LocalHost));
        writeConfig("127.0.0.1:" + QString::number(probed.serverPort()));
    }
    void writeConfig(const QString& probeHost) {
        ASSERT_TRUE(pf::plist::writeFile(pf::Value(pf::Dictionary{{"WebAPI", "http://127.0.0.1:1/api/"},
                                                                   {"Reachability Host", probeHost},
                                                                   {"Data File", "App.sqlite"}}),
                                         config));
    }
    // Runs the app with the arguments; answers its exit code (-1 when it did not finish).
    int runApp(QStringList args, QString* err = nullptr) {
        QProcess p;
        p.setProcessChannelMode(QProcess::SeparateChannels);
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("QT_QPA_PLATFORM", "offscreen");
        p.setProcessEnvironment(env);
        args = QStringList{"--home", QDir(pf::home::path()).filePath("app"), "--config", config} + args;
        p.start(QStringLiteral(LQ_APP_BIN), args);
        if (!p.waitForFinished(60000)) {
            p.kill();
            return -1;
        }
        if (err) *err = QString::fromUtf8(p.readAllStandardError());
        return p.exitCode();
    }
    QString config;
    QTcpServer probed;
};

}  // namespace

TEST_F(BinaryTest, ScreenshotsHaveThePhoneSize) {
    const struct {
        QStringList extra;
        QSize size;
    } cases[] = {{{}, {640, 1136}}, {{"--screen", "4"}, {640, 1136}}, {{"--screen", "3.5"}, {640, 960}}};
    for (const auto& c : cases) {
        const QString file = QDir(pf::home::path()).filePath("home.png");
        QFile::remove(file);
        ASSERT_EQ(runApp(QStringList{"--screenshot", file} + c.extra), 0);
        QImage image(file);
        ASSERT_FALSE(image.isNull());
        EXPECT_EQ(image.size(), c.size);
    }
}

TEST_F(BinaryTest, TheStartScreenShowsTheNoNetworkAlertOnlyWhenTheProbeFindsNothing) {
    // A point inside the alert's box, left of its texts: the box's own light grey when the alert
    // is up, the home page's content otherwise.
    const QPoint inBox(60, 568);
    const QColor box(247, 247, 247);
    const QString file = QDir(pf::home::path()).filePath("start.png");
    ASSERT_EQ(runApp({"--screenshot", file}), 0);
    QImage online(file);
    ASSERT_FALSE(online.isNull());
    EXPECT_NE(online.pixelColor(inBox), box);

    writeConfig("127.0.0.1:1");
    QFile::remove(file);
    ASSERT_EQ(runApp({"--screenshot", file}), 0);
    QImage offline(file);
    ASSERT_FALSE(offline.isNull());
    EXPECT_EQ(offline.pixelColor(inBox), box);
}

TEST_F(BinaryTest, ScriptsRunAndBadLinesFail) {
    const QString script = QDir(pf::home::path()).filePath("s.txt");
    const QString shot = QDir(pf::home::path()).filePath("after.png");
    // Opens the attractions list (a screen with its own location manager) and leaves it open when
    // the app exits: the exit must still be clean.
    ASSERT_TRUE(writeFile(script, QString("settle\ntap 82 411\nwait 1\nshot %1\n").arg(shot).toUtf8()));
    EXPECT_EQ(runApp({"--script", script}), 0);
    EXPECT_FALSE(QImage(shot).isNull());
    ASSERT_TRUE(writeFile(script, "settle\njump 1\n"));
    QString err;
    EXPECT_EQ(runApp({"--script", script}, &err), 2);
    EXPECT_TRUE(err.contains("line 2")) << err.toStdString();
    EXPECT_EQ(runApp({"--screen", "5"}, &err), 2);
}

// Start-up does not load Qt Multimedia (nor the sound libraries behind it): that waits for the
// first sound, clip or camera.
TEST_F(BinaryTest, TheStartScreenMapsNoMediaLibrary) {
    const QString script = QDir(pf::home::path()).filePath("s.txt");
    const QString shot = QDir(pf::home::path()).filePath("start.png");
    ASSERT_TRUE(writeFile(script, QString("settle\nshot %1\nwait 60\n").arg(shot).toUtf8()));
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("QT_QPA_PLATFORM", "offscreen");
    p.setProcessEnvironment(env);
    p.start(QStringLiteral(LQ_APP_BIN),
            {"--home", QDir(pf::home::path()).filePath("app"), "--config", config, "--script", script});
    ASSERT_TRUE(p.waitForStarted());
    // The start screen has settled once its picture is written; the app then waits.
    bool running = true;
    for (int i = 0; i < 600 && running && !QFile::exists(shot); ++i) running = !p.waitForFinished(100);
    ASSERT_TRUE(running) << "the app ended before its picture: " << p.readAllStandardError().toStdString();
    ASSERT_TRUE(QFile::exists(shot));
    const QStringList mapped = lqtest::mappedFiles(QStringLiteral("libQt6"), p.processId());
    const QStringList media = lqtest::mappedMediaLibraries(p.processId());
    p.kill();
    p.waitForFinished();
    ASSERT_FALSE(mapped.isEmpty()) << "the app's maps could not be read";
    EXPECT_EQ(media, QStringList());
}

TEST_F(BinaryTest, AConfigurationThatIsNoPropertyListDictionaryOrHasABadMapCentreIsRefusedInOneLine) {
    const QString dir = QDir(pf::home::path()).filePath("configs");
    ASSERT_TRUE(QDir().mkpath(dir));
    struct Case {
        const char* name;
        QByteArray content;  // none: the file is not made
        bool folder;
        const char* problem;
    };
    // A FIFO would hold the start up for a writer, a huge file fill memory: neither is read.
    ASSERT_EQ(::mkfifo(QFile::encodeName(QDir(dir).filePath("fifo.plist")).constData(), 0600), 0);
    {
        QFile huge(QDir(dir).filePath("huge.plist"));
        ASSERT_TRUE(huge.open(QIODevice::WriteOnly) && huge.resize(500LL * 1024 * 1024));
    }
    const Case cases[] = {
        {"missing.plist", QByteArray(), false, "does not exist"},
        {"folder.plist", QByteArray(), true, "is a folder"},
        {"fifo.plist", QByteArray(), false, "is a FIFO"},
        {"huge.plist", QByteArray(), false, "is 524288000 bytes, more than the 4194304 it may have"},
        {"empty.plist", QByteArray(""), false, "is empty"},
        {"text.plist", QByteArray("WebAPI = http://127.0.0.1/api/\n"), false, "is not a property list"},
        {"json.plist", QByteArray(R"({"WebAPI": "http://127.0.0.1:1/api/"})"), false, "is not a property list"},
        {"cut.plist", pf::plist::toXml(pf::Value(pf::Dictionary{{"WebAPI", "x"}})).left(60), false,
         "is not a property list"},
        {"deep.plist", "<plist>" + QByteArray("<array>").repeated(600) + QByteArray("</array>").repeated(600) + "</plist>",
         false, "is not a property list"},
        {"array.plist", pf::plist::toXml(pf::Value(pf::Array{pf::Value("WebAPI")})), false,
         "is a property list but not a dictionary"},
        {"text-root.plist", pf::plist::toXml(pf::Value("WebAPI")), false, "is a property list but not a dictionary"},
        {"centre-nan.plist", pf::plist::toXml(pf::Value(pf::Dictionary{{"Map Centre", "nan nan"}})), false,
         R"(says Map Centre "nan nan" is not a latitude and a longitude in degrees ("LAT LNG"))"},
        {"centre-far.plist", pf::plist::toXml(pf::Value(pf::Dictionary{{"Map Centre", "95 200"}})), false,
         R"(says Map Centre "95 200" is not a latitude and a longitude in degrees ("LAT LNG"))"},
        {"centre-number.plist", pf::plist::toXml(pf::Value(pf::Dictionary{{"Map Centre", 30.25}})), false,
         R"(says Map Centre "30.25" is not a latitude and a longitude in degrees ("LAT LNG"))"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString path = QDir(dir).filePath(QString::fromUtf8(c.name));
        if (c.folder) {
            ASSERT_TRUE(QDir().mkpath(path));
        } else if (!c.content.isNull()) {
            ASSERT_TRUE(writeFile(path, c.content));
        }
        config = path;
        QString err;
        EXPECT_EQ(runApp({"--screenshot", QDir(dir).filePath("never.png")}, &err), 2);
        EXPECT_EQ(err, QStringLiteral("lanqu-guide: %1: the configuration file %2\n").arg(path, QString::fromUtf8(c.problem)));
        EXPECT_FALSE(QFile::exists(QDir(dir).filePath("never.png")));
    }
}

// `--server ORIGIN` moves the addresses written on the configuration's "Server Origin" (the
// devserver's fixed address in the bundled one) to the server of a run: the start screen's
// requests reach it.
TEST_F(BinaryTest, TheServerOptionPointsTheConfiguredAddressesAtTheServerOfTheRun) {
    devserver::DevServer server;
    ASSERT_GT(server.start(), 0);
    ASSERT_TRUE(pf::plist::writeFile(pf::Value(pf::Dictionary{{"Server Origin", "http://127.0.0.1:1"},
                                                              {"WebAPI", "http://127.0.0.1:1/api/"},
                                                              {"Reachability Host", "127.0.0.1"},
                                                              {"Data File", "App.sqlite"}}),
                                     config));
    const QString file = QDir(pf::home::path()).filePath("home.png");
    EXPECT_EQ(runApp({"--server", QString::fromStdString(server.origin()), "--screenshot", file}), 0);
    EXPECT_FALSE(QImage(file).isNull());
    EXPECT_EQ(server.requestsTo("/api/raiders/ad/list.jspx").size(), 1u);
    server.stop();

    // An origin that is not one, and a configuration that names none, are refused in one line.
    struct Case {
        const char* origin;
        bool configured;  // the configuration names its "Server Origin"
        const char* said;
    } cases[] = {
        {"http://127.0.0.1:2/api/", true, "lanqu-guide: missing or bad value\n"},
        {"127.0.0.1:2", true, "lanqu-guide: missing or bad value\n"},
        {"http://127.0.0.1:2", false, "no \"Server Origin\" (http://HOST:PORT) to point at http://127.0.0.1:2\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.origin);
        pf::Dictionary d{{"WebAPI", "http://127.0.0.1:1/api/"}, {"Data File", "App.sqlite"}};
        if (c.configured) d.set("Server Origin", pf::Value("http://127.0.0.1:1"));
        ASSERT_TRUE(pf::plist::writeFile(pf::Value(d), config));
        QString err;
        EXPECT_EQ(runApp({"--server", c.origin, "--screenshot", file}, &err), 2);
        EXPECT_TRUE(err.startsWith("lanqu-guide: ") && err.contains(c.said)) << err.toStdString();
    }
}

TEST_F(BinaryTest, AnswersNestedAHundredThousandDeepLeaveTheStartScreenEmptyButAlive) {
    devserver::DevServer server;
    ASSERT_GT(server.start(), 0);
    const std::string deep = std::string(100000, '[') + std::string(100000, ']');
    const std::string deepObject = [] {
        std::string s;
        for (int i = 0; i < 100000; ++i) s += "{\"list\":";
        return s + "1" + std::string(100000, '}');
    }();
    server.answer("POST", "/api/raiders/ad/list.jspx", devserver::Answer::json(deepObject));
    server.answer("POST", "/api/dandt/list.jspx", devserver::Answer::json(deep));
    ASSERT_TRUE(pf::plist::writeFile(
        pf::Value(pf::Dictionary{{"WebAPI", QStringLiteral("http://127.0.0.1:%1/api/").arg(server.port())},
                                 {"Reachability Host", "127.0.0.1"},
                                 {"Data File", "App.sqlite"}}),
        config));
    const QString file = QDir(pf::home::path()).filePath("home.png");
    EXPECT_EQ(runApp({"--screenshot", file}), 0);
    EXPECT_FALSE(QImage(file).isNull());
    EXPECT_EQ(server.requestsTo("/api/raiders/ad/list.jspx").size(), 1u);
    EXPECT_EQ(server.requestsTo("/api/dandt/list.jspx").size(), 2u);
    server.stop();
}

// User defaults at rest that a start cannot read (a FIFO at their path, damaged bytes) neither hold
// the start up nor are written over: they are set aside beside the new ones, the log says why, and
// the app starts with fresh values.
TEST_F(BinaryTest, UserDefaultsThatCannotBeReadAreSetAsideAndTheAppStarts) {
    const QString prefs = QDir(pf::home::path()).filePath("app/Library/Preferences");
    const QString defaults = prefs + "/defaults.plist";
    const QByteArray damaged = "<plist><dict><key>memberId</key><string>42</string><key>userName";
    struct Case {
        const char* name;
        const char* reason;
    };
    const Case cases[] = {{"a FIFO", "is a FIFO"}, {"damaged", "is not a property list"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QDir(prefs).removeRecursively();
        ASSERT_TRUE(QDir().mkpath(prefs));
        if (QByteArray(c.name) == "a FIFO") {
            ASSERT_EQ(::mkfifo(QFile::encodeName(defaults).constData(), 0600), 0);
        } else {
            ASSERT_TRUE(writeFile(defaults, damaged));
        }
        const QString file = QDir(pf::home::path()).filePath("start.png");
        QFile::remove(file);
        QString err;
        EXPECT_EQ(runApp({"--screenshot", file}, &err), 0);
        EXPECT_FALSE(QImage(file).isNull());
        EXPECT_TRUE(err.contains(QStringLiteral("User defaults: defaults.plist set aside as defaults.plist.damaged: it %1\n").arg(c.reason)))
            << err.toStdString();
        const QFileInfo aside(defaults + ".damaged");
        EXPECT_TRUE(aside.exists());
        if (aside.isFile()) {
            QFile kept(aside.filePath());
            ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
            EXPECT_EQ(kept.readAll(), damaged);
        }
        // The new defaults are a property list of their own.
        EXPECT_TRUE(pf::plist::readFile(defaults).has_value());
    }
}
