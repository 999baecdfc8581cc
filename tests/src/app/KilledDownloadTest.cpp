// The app killed while an audio guide and the city's offline map are arriving (the server holds
// both after their first bytes), then started again on the same home: neither reads as done, both
// download again, and nothing of the killed downloads is left beside them.
#include "devserver/DevServer.h"
#include "platform/foundation/PropertyList.h"
#include "tests/support/AppSandbox.h"
#include "tests/support/DemoServer.h"
#include "tests/support/PictureCompare.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QProcess>

namespace {

// Points of the 4-inch screen: tab "我的", its row "离线下载", the map and guide panes, the city
// row's button and the first guide's button; a point of the city row's button clear of its title.
constexpr const char* kOpenDownloads = "settle\ntap 288 543\nsettle\ntap 160 89\nsettle\n";
constexpr const char* kCityButton = "tap 275 159\n";
constexpr const char* kGuidesPane = "tap 240 86\n";
constexpr const char* kMapPane = "tap 80 86\n";
constexpr const char* kFirstGuideButton = "tap 280 139\n";
const QPoint kCityButtonPixel(2 * 245, 2 * 150);
const QColor kEnabledGreen(89, 167, 58);

class KilledDownloadTest : public lqtest::DemoWalkFixture {
protected:
    void SetUp() override {
        lqtest::Fixture::SetUp();
        ASSERT_NO_FATAL_FAILURE(serveDemoWithPackedMap([](devserver::DevServer&) {}));
    }
    // Whether the process has a file open in the folder (named or not yet named).
    bool writesInto(qint64 pid, const QString& folder) const {
        const QString canonical = QDir(home(folder)).canonicalPath();
        if (canonical.isEmpty()) return false;
        const QString prefix = canonical + "/";
        const QDir fds(QStringLiteral("/proc/%1/fd").arg(pid));
        for (const QString& fd : fds.entryList(QDir::System | QDir::Files | QDir::NoDotAndDotDot)) {
            if (QFileInfo(fds.filePath(fd)).symLinkTarget().startsWith(prefix)) return true;
        }
        return false;
    }
};

TEST_F(KilledDownloadTest, AfterAKillMidDownloadNeitherTheGuideNorTheMapReadsAsDoneAndBothDownloadAgain) {
    const QString audio = "Library/Caches/Documents/audio";
    const QString maps = "Library/OfflineMaps";
    // Both answers send their first bytes, then hold.
    devserver::Answer heldGuide = devserver::Answer::text("ID3" + std::string(300000, '\x55'), "audio/mpeg");
    heldGuide.bytesPerSecond = 1;
    server.answer("GET", "/offline/audio/2001.mp3", heldGuide);
    devserver::Answer heldMap = devserver::Answer::text("SQLite format 3" + std::string(3000000, '\0'), "application/vnd.sqlite3");
    heldMap.bytesPerSecond = 1;
    server.answer("GET", "/map/offline/1.mbtiles", heldMap);

    std::unique_ptr<QProcess> app = sandbox->start(QByteArray(kOpenDownloads) + kCityButton + "wait 1\n" + kGuidesPane +
                                                   "wait 1\n" + kFirstGuideButton + "wait 600\n");
    ASSERT_TRUE(app && app->waitForStarted());
    // Killed once both downloads write their files (a loaded machine takes its time to get there).
    auto asked = [&](const char* path) { return !server.requestsTo(path).empty(); };
    const bool arriving = waitFor(
        [&] {
            return asked("/offline/audio/2001.mp3") && asked("/map/offline/1.mbtiles") && writesInto(app->processId(), audio) &&
                   writesInto(app->processId(), maps);
        },
        100000);
    const bool guideWriting = writesInto(app->processId(), audio), mapWriting = writesInto(app->processId(), maps);
    app->kill();
    app->waitForFinished();
    ASSERT_TRUE(arriving) << "guide asked " << asked("/offline/audio/2001.mp3") << ", written " << guideWriting << "; map asked "
                          << asked("/map/offline/1.mbtiles") << ", written " << mapWriting << "\n"
                          << app->readAllStandardError().toStdString();
    ASSERT_FALSE(files(audio).contains("2001.mp3"));

    // Started again on the same home, with a server that answers in full.
    server.clearAnswers();
    const QString before = sandbox->path("shots/map-before.png");
    const QString guides = sandbox->path("shots/guides-before.png");
    QDir().mkpath(sandbox->path("shots"));
    const auto run = sandbox->walk(QByteArray(kOpenDownloads) + "wait 2\nsettle\nshot " + before.toUtf8() + "\n" + kGuidesPane +
                                   "settle\nshot " + guides.toUtf8() + "\n" + kFirstGuideButton + "wait 6\nsettle\n" + kMapPane +
                                   "settle\n" + kCityButton + "wait 4\nsettle\nwait 2\nidle\n");
    ASSERT_TRUE(sandbox->endedCleanly(run));

    // Neither read as done: the city row's button is the green "下载" (a finished map's is grey),
    // and the guides are as on a first visit.
    const QImage mapBefore(before);
    ASSERT_FALSE(mapBefore.isNull());
    EXPECT_EQ(mapBefore.pixelColor(kCityButtonPixel), kEnabledGreen);
    const lqtest::PictureDifference d =
        lqtest::comparePictures(QImage(guides), QImage(lqtest::sourcePath("docs/downloads-guides.png")), 24);
    EXPECT_TRUE(d.within({24, 0.002})) << d.describe().toStdString();

    // Both downloaded again, and nothing of the killed downloads is left.
    EXPECT_EQ(files(audio), QStringList{"2001.mp3"});
    QFile guide(home(audio + "/2001.mp3")), demo(lqtest::sourcePath("resources/demo/static/audio/2001.mp3"));
    ASSERT_TRUE(guide.open(QIODevice::ReadOnly) && demo.open(QIODevice::ReadOnly));
    EXPECT_TRUE(guide.readAll() == demo.readAll());
    EXPECT_EQ(files(maps), QStringList{"1.mbtiles"});
    const auto defaults = pf::plist::readFile(home("Library/Preferences/defaults.plist"));
    ASSERT_TRUE(defaults);
    EXPECT_EQ((*defaults)["ratio"].toInt(), 100);
}

}  // namespace
