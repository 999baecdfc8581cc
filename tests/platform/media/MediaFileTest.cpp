// The file that the media engines play for an address: the app's own files as they are, clips and
// sounds from the web streamed into a temporary file (whole, within a size cap, not a web page),
// and nothing else: no file elsewhere on the machine, no device, no other scheme.
#include "platform/media/MediaFile.h"

#include "platform/foundation/AppHome.h"
#include "tests/support/ServerFixture.h"

#include <QDir>
#include <QFile>

#include <optional>

namespace {

using devserver::Answer;

// Fixture over a local web server whose fetch blocks, through waitFor, until the callback passed
// to fetchMediaFile has filled the optional, so each case reads a finished MediaFile.
class MediaFileTest : public lqtest::ServerFixture {
protected:
    // Fetches the address and waits for the answer.
    pf::media::MediaFile fetch(const QUrl& url, qint64 maximumBytes = pf::media::maximumVideoBytes) {
        // out stays empty until the callback runs. If waitFor gives up, fetch returns a default
        // MediaFile, whose empty path the checks read as "does not play".
        std::optional<pf::media::MediaFile> out;
        // The fixture's alive pointer goes along with every fetch.
        // ADownloadThatNobodyWaitsForStops resets it mid-download and expects the callback never
        // to run and the temporary file to go.
        pf::media::fetchMediaFile(url, QStringLiteral("video"), maximumBytes, alive,
                                  [&out](pf::media::MediaFile file) { out = std::move(file); });
        EXPECT_TRUE(waitFor([&] { return out.has_value(); }));
        return out ? std::move(*out) : pf::media::MediaFile{};
    }
    // Joins a path such as "/video/whole.avi" onto the server's origin, so the address points at
    // this fixture's own server.
    QUrl url(const std::string& path) const { return QUrl(QString::fromStdString(server.origin() + path)); }
    // The temporary files of downloads left in the caches folder.
    static QStringList downloadsLeft() {
        // QDir::Hidden is needed so names starting with a dot, which Unix treats as hidden, are
        // listed along with the "video-*" ones.
        return QDir(pf::home::caches()).entryList({QStringLiteral("video-*"), QStringLiteral(".video-*")},
                                                  QDir::Files | QDir::Hidden);
    }

    // Owned by the fixture; resetting it is how a test says that nobody waits for the download any
    // more.
    std::shared_ptr<char> alive = std::make_shared<char>(0);
};

TEST_F(MediaFileTest, OnlyTheAppsOwnFilesAndAddressesOfTheWebArePlayed) {
    // The file only has to exist under the app's home; its few bytes start with an ID3 tag, as the
    // sound check in WhatBeginsAsAWebPage expects.
    const QString own = QDir(pf::home::caches()).filePath(QStringLiteral("own.mp3"));
    QFile file(own);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("ID3 a guide");
    file.close();
    const QString demo = lqtest::sourcePath(QStringLiteral("resources/demo/static/audio/2001.mp3"));
    struct Case {
        const char* name;
        QUrl url;
        bool plays;
    } cases[] = {
        {"a file of the app's home", QUrl::fromLocalFile(own), true},
        {"a file of the bundle", QUrl::fromLocalFile(demo), true},
        {"a file elsewhere on the machine", QUrl(QStringLiteral("file:///etc/passwd")), false},
        {"a device", QUrl(QStringLiteral("file:///dev/zero")), false},
        {"a bare path", QUrl(QStringLiteral("/dev/zero")), false},
        {"a path that climbs out of the home",
         QUrl::fromLocalFile(pf::home::caches() + QStringLiteral("/../../../../../../etc/passwd")), false},
        {"another scheme", QUrl(QStringLiteral("ftp://127.0.0.1/clip.avi")), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const pf::media::MediaFile got = fetch(c.url);
        // A case plays exactly when a path came back. The error text is printed when the outcome
        // differs from the one expected.
        EXPECT_EQ(!got.path.isEmpty(), c.plays) << got.error.toStdString();
        if (!c.plays) {
            EXPECT_FALSE(got.error.isEmpty());
        }
    }
    EXPECT_TRUE(server.requests().empty());
}

TEST_F(MediaFileTest, AClipFromTheWebIsStreamedToAFileWholeOrNotAtAll) {
    // A 300000-byte body that begins with "RIFF" and continues with (i * 31) cut to a char, so a
    // lost, added or reordered byte fails the comparison with the file.
    std::string clip = "RIFF";
    clip.resize(300000);
    for (size_t i = 4; i < clip.size(); ++i) clip[i] = static_cast<char>(i * 31);
    Answer cut = Answer::text(clip, "video/avi");
    // The server closes the connection after 100000 bytes, a third of the clip, so the result must
    // be refused and not saved as a whole clip.
    cut.cutAfter = static_cast<long long>(clip.size() / 3);
    server.answer("GET", "/video/whole.avi", Answer::text(clip, "video/avi"));
    server.answer("GET", "/video/cut.avi", cut);
    server.answer("GET", "/video/page.avi", Answer::text("<html><body>log in first</body></html>", "text/html"));
    Answer endless = Answer::text(clip, "video/avi");
    endless.endless = true;  // chunked, without a length, never ending
    server.answer("GET", "/video/endless.avi", endless);
    struct Case {
        const char* name;
        const char* path;
        qint64 cap;
        // cap is the byte limit passed to fetch. "Over the cap" reuses the 300000-byte whole clip
        // with a limit of 100000, and the endless answer is stopped at 1000000.
        bool plays;
    } cases[] = {
        {"a whole clip", "/video/whole.avi", pf::media::maximumVideoBytes, true},
        {"a clip cut at a third", "/video/cut.avi", pf::media::maximumVideoBytes, false},
        {"a web page in its place", "/video/page.avi", pf::media::maximumVideoBytes, false},
        {"a clip over the cap", "/video/whole.avi", 100000, false},
        {"a clip without end", "/video/endless.avi", 1000000, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        pf::media::MediaFile got = fetch(url(c.path), c.cap);
        ASSERT_EQ(!got.path.isEmpty(), c.plays) << got.error.toStdString();
        if (c.plays) {
            QFile file(got.path);
            ASSERT_TRUE(file.open(QIODevice::ReadOnly));
            EXPECT_EQ(file.readAll().toStdString(), clip);
            // The downloaded copy lives under the caches folder, where downloadsLeft looks.
            EXPECT_TRUE(got.path.startsWith(pf::home::caches()));
        }
        // Releasing the result, whether it played or was refused, must leave no video file in
        // caches. A played file therefore lasts no longer than the MediaFile that holds it.
        got = {};
        EXPECT_TRUE(downloadsLeft().isEmpty()) << downloadsLeft().join(",").toStdString();
    }
}

// Both checks judge only the leading bytes. Leading blank lines do not hide a page, and empty
// input or plain text counts as neither markup nor sound.
TEST_F(MediaFileTest, WhatBeginsAsAWebPageIsNoMediaAndSoundFilesAreToldByTheirStart) {
    struct Case {
        const char* name;
        QByteArray bytes;
        bool markup;
        bool sound;
    } cases[] = {
        {"an HTML page", "<!DOCTYPE html><html>", true, false},
        {"a page after blank lines", "\r\n  <html>", true, false},
        {"an MP3 with a tag", "ID3\x03\x00", false, true},
        {"an MP3 frame", QByteArray("\xff\xf3\x38\xc4", 4), false, true},
        {"a WAVE file", "RIFF\x10\x00\x00\x00WAVE", false, true},
        {"an MPEG-4 sound", QByteArray("\x00\x00\x00\x20" "ftypM4A ", 12), false, true},
        {"nothing", "", false, false},
        {"plain text", "sound", false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(pf::media::looksLikeMarkup(c.bytes), c.markup);
        EXPECT_EQ(pf::media::looksLikeSound(c.bytes), c.sound);
    }
}

}  // namespace

namespace {

// A clip that nobody waits for any more (its player went away) stops downloading and leaves no
// file behind.
TEST_F(MediaFileTest, ADownloadThatNobodyWaitsForStops) {
    std::string clip = "RIFF";
    // 2000000 bytes sent at 100000 bytes a second take twenty seconds, far longer than the wait
    // below.
    clip.resize(2000000, 'v');
    Answer slow = Answer::text(clip, "video/avi");
    slow.bytesPerSecond = 100000;  // twenty seconds of real time
    server.answer("GET", "/video/slow.avi", slow);
    bool answered = false;
    pf::media::fetchMediaFile(url("/video/slow.avi"), QStringLiteral("video"), pf::media::maximumVideoBytes, alive,
                              [&answered](pf::media::MediaFile) { answered = true; });
    // The temporary file appearing shows the download has begun, so resetting alive afterwards
    // tests a transfer that is already in flight.
    ASSERT_TRUE(waitFor([] { return !downloadsLeft().isEmpty(); }));
    alive.reset();
    // The 5000 limit is well under the twenty seconds the whole clip would take, so the file can
    // only vanish because the download was dropped.
    EXPECT_TRUE(waitFor([] { return downloadsLeft().isEmpty(); }, 5000)) << downloadsLeft().join(",").toStdString();
    // The callback never runs for a caller that has gone.
    EXPECT_FALSE(answered);
}

}  // namespace
