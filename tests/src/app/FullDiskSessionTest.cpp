// The app on a real small file system that fills up: a logged-in home on a 3 MB tmpfs, left with
// 40 KB, then a session through the gallery (its pictures and a save to the photo album) and the
// offline downloads (the city's map and an audio guide). Nothing empty or cut is kept as if whole,
// neither download reads as done, and the login is still there. The file system is mounted in a
// mount namespace of the test's own, so it goes with the test; without the rights to mount one
// (not root, or no namespaces here) the test is skipped and says why.
#include "devserver/DevServer.h"
#include "platform/foundation/PropertyList.h"
#include "tests/support/AppSandbox.h"
#include "tests/support/DemoServer.h"
#include "tests/support/PictureCompare.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QImage>

#include <cerrno>
#include <cstring>

#include <sched.h>
#include <sys/mount.h>
#include <sys/statvfs.h>
#include <unistd.h>

namespace {

// Points of the 4-inch screen: the home page's "美图", a wall picture, the viewer's middle (its bars)
// and "保存", the alert's button, the viewer's "返回", the back item; tab "我的", its rows "离线下载"
// and the login item, the login form's fields and button; the downloads' panes, the city row's
// button and the first guide's button.
constexpr const char* kGallery = "tap 32 295\nsettle\n";
constexpr const char* kBack = "tap 24 43\nsettle\n";
constexpr const char* kLogin =
    "tap 288 543\nsettle\ntap 285 42\nsettle\ntap 160 106\ntype demo\ntap 160 162\ntype lanqu2014\ntap 160 226\nsettle\nwait 1.5\n";
constexpr const char* kSaveAPicture =
    "tap 80 150\nsettle\nwait 1\ntap 160 300\nwait 0.8\nsettle\ntap 160 546\nsettle\nwait 0.5\ntap 160 330\nsettle\ntap 40 546\nsettle\n";
constexpr const char* kOpenDownloads = "tap 288 543\nsettle\ntap 160 89\nsettle\n";
const QPoint kCityButtonPixel(2 * 245, 2 * 150);
const QColor kEnabledGreen(89, 167, 58);

class FullDiskSessionTest : public lqtest::DemoWalkFixture {
protected:
    void SetUp() override {
        lqtest::Fixture::SetUp();
        ASSERT_NO_FATAL_FAILURE(serveDemoWithPackedMap([](devserver::DevServer& s) {
            // A guide larger than the room left.
            s.answer("GET", "/offline/audio/2001.mp3", devserver::Answer::text("ID3" + std::string(200000, '\x55'), "audio/mpeg"));
        }));
    }
    void TearDown() override {
        // The file system goes before the test's home is removed (a mount point cannot be).
        if (!mounted.isEmpty()) ::umount2(QFile::encodeName(mounted).constData(), MNT_DETACH);
        DemoWalkFixture::TearDown();
    }
    // Why a small file system cannot be had at `dir` here, or "" once one is mounted there.
    QString mountSmallFileSystem(const QString& dir) {
        if (::geteuid() != 0) return QStringLiteral("mounting a file system needs root; this runs as uid %1").arg(::geteuid());
        // The mounts made from here on are this process's own (and its children's).
        if (::unshare(CLONE_NEWNS) != 0) return QStringLiteral("no mount namespace of its own: %1").arg(std::strerror(errno));
        if (::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0)
            return QStringLiteral("the mounts cannot be made private: %1").arg(std::strerror(errno));
        if (::mount("tmpfs", QFile::encodeName(dir).constData(), "tmpfs", 0, "size=3m") != 0)
            return QStringLiteral("no tmpfs can be mounted: %1").arg(std::strerror(errno));
        mounted = dir;
        return QString();
    }
    QString mounted;
};

TEST_F(FullDiskSessionTest, OnAFullFileSystemNothingCutIsKeptNoDownloadIsDoneAndTheLoginStays) {
    if (const QString why = mountSmallFileSystem(home("")); !why.isEmpty()) GTEST_SKIP() << why.toStdString();

    // A logged-in home.
    const auto first = sandbox->walk(QByteArray("settle\n") + kLogin + "idle\n");
    ASSERT_TRUE(sandbox->endedCleanly(first));

    // The disk left with 40 KB.
    struct statvfs fs {};
    ASSERT_EQ(::statvfs(QFile::encodeName(home("")).constData(), &fs), 0);
    const qint64 room = static_cast<qint64>(fs.f_bavail) * static_cast<qint64>(fs.f_frsize);
    ASSERT_GT(room, 40 * 1024);
    {
        QFile filler(home("filler"));
        ASSERT_TRUE(filler.open(QIODevice::WriteOnly));
        const QByteArray block(4096, 'x');
        for (qint64 left = room - 40 * 1024; left > 0; left -= block.size()) {
            ASSERT_EQ(filler.write(block.constData(), std::min<qint64>(left, block.size())), std::min<qint64>(left, block.size()));
        }
        ASSERT_TRUE(filler.flush());
    }

    QDir().mkpath(sandbox->path("shots"));
    const QString map = sandbox->path("shots/map.png"), guides = sandbox->path("shots/guides.png");
    const auto second = sandbox->walk(QByteArray("settle\n") + kGallery + kSaveAPicture + kBack + kOpenDownloads +
                                      "tap 275 159\nwait 2\nsettle\nwait 2\nshot " + map.toUtf8() +
                                      "\ntap 240 86\nsettle\ntap 280 139\nwait 2\nsettle\nwait 2\nshot " + guides.toUtf8() +
                                      "\nidle\n");
    ASSERT_TRUE(sandbox->endedCleanly(second));

    // Every file kept is whole: none is empty, and every cached or saved picture decodes.
    QDirIterator it(home(""), QDir::Files | QDir::Hidden | QDir::System, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString file = it.next();
        const QString rel = QDir(home("")).relativeFilePath(file);
        EXPECT_GT(QFileInfo(file).size(), 0) << rel.toStdString();
        if (rel.startsWith("Library/Caches/RemoteImages/") || rel.startsWith("Documents/127.0.0.1/") || rel.startsWith("Media/")) {
            EXPECT_FALSE(QImage(file).isNull()) << rel.toStdString() << " is kept but is no whole picture";
        }
    }
    // Neither download is kept nor reads as done; the login is in the user defaults still.
    EXPECT_EQ(files("Library/Caches/Documents/audio"), QStringList());
    EXPECT_EQ(files("Library/OfflineMaps"), QStringList());
    const auto defaults = pf::plist::readFile(home("Library/Preferences/defaults.plist"));
    ASSERT_TRUE(defaults);
    EXPECT_EQ((*defaults)["userName"].toString(), "demo");
    EXPECT_FALSE((*defaults)["memberId"].isNothing());
    EXPECT_NE((*defaults)["ratio"].toInt(), 100);
    const QImage mapShot(map);
    ASSERT_FALSE(mapShot.isNull());
    EXPECT_EQ(mapShot.pixelColor(kCityButtonPixel), kEnabledGreen);
    const lqtest::PictureDifference d =
        lqtest::comparePictures(QImage(guides), QImage(lqtest::sourcePath("docs/downloads-guides.png")), 24);
    EXPECT_TRUE(d.within({24, 0.002})) << d.describe().toStdString();
}

}  // namespace
