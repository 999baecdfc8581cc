#include "platform/media/AudioPlayer.h"
#include "platform/media/MediaBackend.h"
#include "platform/media/StandInAudioEngine.h"

#include "tests/support/MappedFiles.h"
#include "tests/support/ServerFixture.h"

#include <QFile>

#include <vector>

namespace {

// What the delegate heard, in order.
class Recorder : public pf::AudioPlayerDelegate {
public:
    void audioPlayerDidStartLoading(pf::AudioPlayer&) override { events.push_back("loading"); }
    // The duration is read inside the ready callback, so the tests check that it was already known
    // when ready was said; it starts at -1 so a missing callback shows.
    void audioPlayerDidBecomeReady(pf::AudioPlayer& p) override {
        events.push_back("ready");
        readyDuration = p.durationSeconds();
    }
    // A finish with ok false is logged as "broken", so any test that expects "ended" also catches
    // a broken finish.
    void audioPlayerDidFinishPlaying(pf::AudioPlayer&, bool ok) override { events.push_back(ok ? "ended" : "broken"); }
    void audioPlayerDidFailWithError(pf::AudioPlayer&, const QString& e) override {
        events.push_back("failed");
        error = e;
    }
    std::vector<std::string> events;
    double readyDuration = -1;
    QString error;
};

class AudioPlayerTest : public lqtest::Fixture {
protected:
    void SetUp() override {
        Fixture::SetUp();
        // Reset comes before install so that files, failures and the load count registered by an
        // earlier test do not carry over.
        pf::StandInAudioEngine::reset();
        pf::StandInAudioEngine::install();
        player.setDelegate(&recorder);
    }
    void TearDown() override {
        pf::StandInAudioEngine::reset();
        Fixture::TearDown();
    }
    const QUrl guide{QStringLiteral("http://audio.test/guide.mp3")};
    Recorder recorder;
    pf::AudioPlayer player;
};

TEST_F(AudioPlayerTest, LoadsPlaysPausesAndEndsOnTheClock) {
    // A 10 second file that becomes ready 0.5 seconds after it is loaded.
    pf::StandInAudioEngine::addFile(guide, 10.0, 0.5);
    player.load(guide);
    EXPECT_EQ(player.status(), pf::AudioPlayer::Status::Loading);
    EXPECT_FALSE(player.play()) << "no playing before the file is ready";
    // At 0.4 seconds the load is still running, so only "loading" has been said; another 0.2
    // seconds passes the 0.5 second mark and "ready" follows.
    advance(0.4);
    EXPECT_EQ(recorder.events, (std::vector<std::string>{"loading"}));
    advance(0.2);
    EXPECT_EQ(recorder.events, (std::vector<std::string>{"loading", "ready"}));
    EXPECT_DOUBLE_EQ(recorder.readyDuration, 10.0);

    ASSERT_TRUE(player.play());
    advance(3.0);
    EXPECT_NEAR(player.currentTimeSeconds(), 3.0, 1e-9);
    player.pause();
    advance(5.0);
    EXPECT_NEAR(player.currentTimeSeconds(), 3.0, 1e-9) << "time stands still while paused";
    ASSERT_TRUE(player.play());
    // 3 seconds were played before the pause, so another 6.9 reaches 9.9 of the 10 seconds and the
    // file is still playing; 0.2 more crosses the end, and the player stops, goes back to 0 and
    // says "ended".
    advance(6.9);
    EXPECT_TRUE(player.isPlaying());
    advance(0.2);
    EXPECT_FALSE(player.isPlaying());
    EXPECT_DOUBLE_EQ(player.currentTimeSeconds(), 0.0) << "back at the start";
    EXPECT_EQ(recorder.events, (std::vector<std::string>{"loading", "ready", "ended"}));

    // Playing again starts from the beginning.
    ASSERT_TRUE(player.play());
    advance(1.0);
    EXPECT_NEAR(player.currentTimeSeconds(), 1.0, 1e-9);
}

TEST_F(AudioPlayerTest, SeekingAndStoppingMoveTheEnd) {
    // An 8 second file, ready after 0.1 seconds; a seek to 7.0 followed by 0.5 seconds gives 7.5,
    // and another 0.6 crosses 8.0, so "ended" follows.
    pf::StandInAudioEngine::addFile(guide, 8.0, 0.1);
    player.load(guide);
    advance(0.1);
    ASSERT_TRUE(player.play());
    player.setCurrentTimeSeconds(7.0);
    advance(0.5);
    EXPECT_NEAR(player.currentTimeSeconds(), 7.5, 1e-9);
    advance(0.6);
    EXPECT_EQ(recorder.events.back(), "ended");

    // Seeks are clamped to the file: 99 becomes the 8.0 duration and -4 becomes 0.
    player.setCurrentTimeSeconds(99);
    EXPECT_DOUBLE_EQ(player.currentTimeSeconds(), 8.0) << "kept within the file";
    player.setCurrentTimeSeconds(-4);
    EXPECT_DOUBLE_EQ(player.currentTimeSeconds(), 0.0);

    ASSERT_TRUE(player.play());
    advance(2.0);
    // Stop rewinds to 0 and drops the coming end, so after 20 more seconds the only "ended" is the
    // one from before.
    player.stop();
    EXPECT_FALSE(player.isPlaying());
    EXPECT_DOUBLE_EQ(player.currentTimeSeconds(), 0.0);
    advance(20.0);
    EXPECT_EQ(std::count(recorder.events.begin(), recorder.events.end(), "ended"), 1) << "a stopped player reports no end";
}

TEST_F(AudioPlayerTest, FailuresAreReportedAndLeaveNothingToPlay) {
    struct Case {
        const char* name;
        QUrl url;
    } cases[] = {
        {"refused by the engine", QUrl(QStringLiteral("http://audio.test/broken.mp3"))},
        {"unknown to the engine", QUrl(QStringLiteral("http://audio.test/missing.mp3"))},
        {"no address", QUrl()},
    };
    // Only the first address is registered as a failure; the second is unknown to the engine and
    // the third is empty, and each must still give "loading" then "failed".
    pf::StandInAudioEngine::addFailure(cases[0].url, QStringLiteral("not a sound file"));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        recorder.events.clear();
        player.load(c.url);
        advance(1.0);
        EXPECT_EQ(recorder.events, (std::vector<std::string>{"loading", "failed"}));
        EXPECT_EQ(player.status(), pf::AudioPlayer::Status::Failed);
        EXPECT_FALSE(recorder.error.isEmpty());
        EXPECT_FALSE(player.play());
        EXPECT_DOUBLE_EQ(player.durationSeconds(), 0.0);
    }
}

TEST_F(AudioPlayerTest, ANewLoadDropsTheOldOneAndItsEnd) {
    const QUrl slow(QStringLiteral("http://audio.test/slow.mp3"));
    // The slow file takes 2 seconds to load and the guide 0.1; loading the guide at 0.5 seconds
    // drops the slow load, so only one "ready" comes within the 3 seconds.
    pf::StandInAudioEngine::addFile(slow, 30.0, 2.0);
    pf::StandInAudioEngine::addFile(guide, 5.0, 0.1);
    player.load(slow);
    advance(0.5);
    player.load(guide);
    advance(3.0);
    EXPECT_EQ(recorder.events, (std::vector<std::string>{"loading", "loading", "ready"}));
    EXPECT_DOUBLE_EQ(player.durationSeconds(), 5.0);

    // A playing file replaced by another says nothing more.
    ASSERT_TRUE(player.play());
    // Replacing a file while it plays stops it and rewinds it, and nothing follows but the new
    // load's "loading" and, 2 seconds later, its "ready"; the load count of 3 includes the dropped
    // load.
    player.load(slow);
    EXPECT_FALSE(player.isPlaying());
    EXPECT_DOUBLE_EQ(player.currentTimeSeconds(), 0.0);
    advance(10.0);
    EXPECT_EQ(recorder.events, (std::vector<std::string>{"loading", "loading", "ready", "loading", "ready"}));
    EXPECT_EQ(pf::StandInAudioEngine::loadCount(), 3);
}

TEST_F(AudioPlayerTest, APlayerThatGoesAwayHearsNothing) {
    pf::StandInAudioEngine::addFile(guide, 5.0, 0.1);
    {
        // The player is destroyed before its 0.1 second load ends, so its "ready" never reaches
        // the recorder that outlives it.
        pf::AudioPlayer gone;
        gone.setDelegate(&recorder);
        gone.load(guide);
    }
    advance(1.0);
    EXPECT_EQ(recorder.events, (std::vector<std::string>{"loading"}));
}

// The Qt Multimedia engine with real files: silent here (a test machine has no sound device), so
// time still runs on the virtual clock.
class QtAudioEngineTest : public lqtest::ServerFixture {
protected:
    void SetUp() override {
        ServerFixture::SetUp();
        // Every player made from here on gets a Qt engine; TearDown clears the factory so it does
        // not outlive this fixture.
        pf::AudioPlayer::setEngineFactory([] { return pf::makeQtAudioEngine(true); });
        player.setDelegate(&recorder);
    }
    void TearDown() override {
        pf::AudioPlayer::setEngineFactory(nullptr);
        ServerFixture::TearDown();
    }
    // Ready and Failed both end the wait, so callers check which status came; the wait gives up
    // after 20000.
    bool waitForOutcome() {
        return waitFor([this] { return player.status() != pf::AudioPlayer::Status::Loading; }, 20000);
    }
    static QString demoGuide() { return lqtest::sourcePath(QStringLiteral("resources/demo/static/audio/2001.mp3")); }

    Recorder recorder;
    pf::AudioPlayer player;
};

TEST_F(QtAudioEngineTest, PlaysADemoFileToItsEnd) {
    player.load(QUrl::fromLocalFile(demoGuide()));
    ASSERT_TRUE(waitForOutcome());
    ASSERT_EQ(player.status(), pf::AudioPlayer::Status::Ready) << player.errorText().toStdString();
    const double duration = player.durationSeconds();
    EXPECT_GT(duration, 2.0);
    EXPECT_LT(duration, 12.0);
    ASSERT_TRUE(player.play());
    // Half the duration leaves the file playing; the other half plus 0.05 seconds crosses its end.
    advance(duration / 2);
    EXPECT_TRUE(player.isPlaying());
    advance(duration / 2 + 0.05);
    EXPECT_FALSE(player.isPlaying());
    EXPECT_EQ(recorder.events, (std::vector<std::string>{"loading", "ready", "ended"}));
}

// Qt Multimedia and the sound libraries behind it are a module of their own, loaded with the
// first file a player opens: a program that links the players does not map them before.
TEST_F(QtAudioEngineTest, QtMultimediaIsLoadedWithTheFirstFileNotBefore) {
    // The test can only see the first load in a process, so it skips once another test has loaded
    // the engines; before the load, no media library may be mapped.
    if (pf::media::areEnginesLoaded()) GTEST_SKIP() << "an earlier test of this process loaded the engines";
    EXPECT_EQ(lqtest::mappedMediaLibraries(), QStringList());
    player.load(QUrl::fromLocalFile(demoGuide()));
    ASSERT_TRUE(waitForOutcome());
    ASSERT_EQ(player.status(), pf::AudioPlayer::Status::Ready) << player.errorText().toStdString();
    EXPECT_TRUE(pf::media::areEnginesLoaded());
    EXPECT_FALSE(lqtest::mappedFiles(QStringLiteral("libQt6Multimedia")).isEmpty());
}

TEST_F(QtAudioEngineTest, FetchesARemoteFileWholeAndRefusesWhatIsNotSound) {
    QFile file(demoGuide());
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    // The real bytes, a 404 and an HTML page are each served under an .mp3 name, so the extension
    // alone must not make a file playable.
    server.answer("GET", "/audio/guide.mp3", devserver::Answer::text(bytes.toStdString(), "audio/mpeg"));
    server.answer("GET", "/audio/missing.mp3", devserver::Answer::text("not here", "text/plain", 404));
    server.answer("GET", "/audio/page.mp3", devserver::Answer::text("<html>no sound</html>", "text/html"));
    const QString origin = QString::fromStdString(server.origin());

    player.load(QUrl(origin + QStringLiteral("/audio/guide.mp3")));
    ASSERT_TRUE(waitForOutcome());
    EXPECT_EQ(player.status(), pf::AudioPlayer::Status::Ready) << player.errorText().toStdString();
    EXPECT_GT(player.durationSeconds(), 2.0);

    for (const char* path : {"/audio/missing.mp3", "/audio/page.mp3"}) {
        SCOPED_TRACE(path);
        player.load(QUrl(origin + QString::fromLatin1(path)));
        ASSERT_TRUE(waitForOutcome());
        EXPECT_EQ(player.status(), pf::AudioPlayer::Status::Failed);
        EXPECT_EQ(recorder.events.back(), "failed");
    }
}

}  // namespace
