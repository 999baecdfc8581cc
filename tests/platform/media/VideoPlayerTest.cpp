#include "platform/media/MoviePlayerController.h"
#include "platform/media/PlayerLayer.h"
#include "platform/media/StandInVideoEngine.h"
#include "platform/media/VideoPlayer.h"
#include "platform/render/Renderer.h"
#include "platform/ui/controls/Button.h"

#include "devserver/HostileStreams.h"
#include "platform/foundation/AppHome.h"
#include "tests/support/WindowFixture.h"

#include <QDir>
#include <QFile>
#include <QStringList>

#include <cmath>

namespace {

using Key = pf::PlayerItem::Key;

// The player's item with every change written down, in order.
class VideoPlayerTest : public lqtest::WindowFixture {
protected:
    // The engine is reset before installing, so clips, logged calls and load counts from an
    // earlier test do not carry over.
    void SetUp() override {
        WindowFixture::SetUp();
        pf::StandInVideoEngine::reset();
        pf::StandInVideoEngine::install();
    }
    void TearDown() override {
        player.reset();
        item.reset();
        pf::StandInVideoEngine::reset();
        WindowFixture::TearDown();
    }
    void open(const QUrl& url) {
        item = pf::PlayerItem::withURL(url);
        ASSERT_TRUE(item);
        // Each observed key becomes one word: Status gives "ready" or "failed", LoadedTimeRanges
        // gives "loaded N" from the end of the first range, the buffer key gives "empty" or
        // "filled", and the end gives "end". For example, a 4-second clip loaded whole yields
        // "loaded 4".
        for (Key key : {Key::Status, Key::LoadedTimeRanges, Key::PlaybackBufferEmpty, Key::DidPlayToEnd}) {
            item->addObserver(key, [this, key](pf::PlayerItem& i) {
                switch (key) {
                case Key::Status:
                    events << (i.status() == pf::PlayerItem::Status::ReadyToPlay ? "ready" : "failed");
                    break;
                // front() needs at least one loaded range whenever this key fires.
                case Key::LoadedTimeRanges: events << QStringLiteral("loaded %1").arg(i.loadedTimeRanges().front().end()); break;
                case Key::PlaybackBufferEmpty: events << (i.isPlaybackBufferEmpty() ? "empty" : "filled"); break;
                case Key::DidPlayToEnd: events << "end"; break;
                default: break;
                }
            });
        }
        player = std::make_shared<pf::Player>(item);
        // Reports the current time once every second of clock time while playing, appending it to
        // times.
        player->addPeriodicTimeObserver(1.0, [this](double t) { times.push_back(t); });
    }
    const QUrl clip{QStringLiteral("http://video.test/clip.avi")};
    std::shared_ptr<pf::PlayerItem> item;
    std::shared_ptr<pf::Player> player;
    QStringList events;
    std::vector<double> times;
};

TEST_F(VideoPlayerTest, AnItemNeedsAnAddress) {
    // An empty string, a string without a scheme and a scheme without a host all yield no item. A
    // load count of zero shows that no engine load was started for them.
    for (const char* url : {"", "no scheme", "http://"}) {
        SCOPED_TRACE(url);
        EXPECT_FALSE(pf::PlayerItem::withURL(QUrl(QString::fromUtf8(url))));
    }
    EXPECT_EQ(pf::StandInVideoEngine::loadCount(), 0);
}

TEST_F(VideoPlayerTest, BecomesReadyPlaysOnTheClockAndEnds) {
    // A 4-second clip that, by the timing checked below, is ready after 0.5 s. At 0.4 s nothing
    // has happened, and at 0.6 s "ready" and "loaded 4" have arrived.
    pf::StandInVideoEngine::addClip(clip, 4.0, 0.5);
    open(clip);
    EXPECT_FALSE(item->duration().isNumeric()) << "the duration is indefinite until the item is ready";
    player->play();  // asked before the item is ready: starts once it is
    advance(0.4);
    EXPECT_TRUE(events.isEmpty());
    EXPECT_EQ(player->currentTime(), 0);
    advance(0.2);
    EXPECT_EQ(events, (QStringList{"ready", "loaded 4"}));
    EXPECT_DOUBLE_EQ(item->duration().seconds, 4.0);
    EXPECT_EQ(item->presentationSize(), (pf::Size{320, 180}));

    advance(2.0);
    // The 0.11 tolerance allows for the step between the clock's ticks.
    EXPECT_NEAR(player->currentTime(), 2.0, 0.11);
    // Over two seconds of play, a one-second observer reports at least twice.
    EXPECT_GE(times.size(), 2u) << "the periodic observer reports while playing";
    // Clock time reaches 5.1 s against a start at 0.5 s plus 4 s of clip, so the end has passed
    // and the rate drops to 0.
    advance(2.5);
    EXPECT_EQ(events.back(), "end");
    EXPECT_EQ(player->rate(), 0);
    EXPECT_DOUBLE_EQ(player->currentTime(), 4.0) << "the player stays at the end";
    const size_t reported = times.size();
    advance(3.0);
    EXPECT_EQ(times.size(), reported) << "no reports once playback stopped";
    // With playback stopped, the player leaves no timer on the clock.
    EXPECT_EQ(pf::Clock::pendingCount(), 0) << "nothing waits on the clock while the player stands still";
}

TEST_F(VideoPlayerTest, WaitsForTheBufferAndGoesOnWhenMoreIsLoaded) {
    // A 10-second clip ready after 0.2 s, with only its first 3 seconds loaded.
    pf::StandInVideoEngine::addClip(clip, 10.0, 0.2, 3.0);
    open(clip);
    player->play();
    advance(0.2);
    advance(4.0);
    // After four seconds of clock time, playback has stopped exactly at 3.0, the edge of the
    // loaded part.
    EXPECT_NEAR(player->currentTime(), 3.0, 1e-9) << "time stands at the end of what is loaded";
    EXPECT_TRUE(item->isPlaybackBufferEmpty());
    EXPECT_EQ(player->rate(), 1) << "still asked to play";
    EXPECT_FALSE(player->isPlaybackMoving());

    pf::StandInVideoEngine::loadMore(clip, 10.0);
    // loadMore reports at once, with no advance, in this order: the new range and then the buffer
    // filling again.
    EXPECT_EQ(events, (QStringList{"ready", "loaded 3", "empty", "loaded 10", "filled"}));
    EXPECT_TRUE(player->isPlaybackMoving());
    advance(2.0);
    // 3.0 plus two seconds of play gives 5.0.
    EXPECT_NEAR(player->currentTime(), 5.0, 1e-9);
}

TEST_F(VideoPlayerTest, SeekingWhilePausedMovesTimeWithoutPlaying) {
    pf::StandInVideoEngine::addClip(clip, 8.0);
    open(clip);
    // Once the item is ready at 0.3 s, a seek while paused moves the time, and two seconds of
    // clock time leave it at 5.
    advance(0.3);
    player->seekToTime(5.0);
    advance(2.0);
    EXPECT_DOUBLE_EQ(player->currentTime(), 5.0);
    EXPECT_EQ(player->rate(), 0);
    player->seekToTime(99);
    // 99 is beyond the 8-second clip, so the time lands on 8.0.
    EXPECT_DOUBLE_EQ(player->currentTime(), 8.0) << "kept within the clip";
    player->seekToTime(std::nan(""));
    EXPECT_DOUBLE_EQ(player->currentTime(), 8.0) << "a time that is not a number is ignored";
    // Playing from 8.0, the end, restarts at 0, so one second later the time is 1.0.
    player->play();  // from the end: starts over
    advance(1.0);
    EXPECT_NEAR(player->currentTime(), 1.0, 1e-9);
    player->pause();
    advance(1.0);
    EXPECT_NEAR(player->currentTime(), 1.0, 1e-9);
    EXPECT_TRUE(pf::StandInVideoEngine::calls().contains("seek 5"));
}

TEST_F(VideoPlayerTest, AFailedClipReportsAndNeverPlays) {
    pf::StandInVideoEngine::addFailure(clip, QStringLiteral("broken"));
    open(clip);
    player->play();
    advance(1.0);
    // Only "failed" is reported: no "loaded" or "end" follows, and the play request does not move
    // time.
    EXPECT_EQ(events, (QStringList{"failed"}));
    EXPECT_EQ(item->errorText(), "broken");
    EXPECT_EQ(player->rate(), 0);
    EXPECT_EQ(player->currentTime(), 0);
}

TEST_F(VideoPlayerTest, AnIndefiniteDurationPlaysWithoutAnEnd) {
    // An indefinite duration with 30 seconds loaded: after readiness at 0.2 s and 5 s of play, the
    // time is 5 and no end is reported.
    pf::StandInVideoEngine::addClip(clip, pf::StandInVideoEngine::indefinite, 0.2, 30.0);
    open(clip);
    player->play();
    advance(5.2);
    EXPECT_FALSE(item->duration().isNumeric());
    EXPECT_NEAR(player->currentTime(), 5.0, 1e-9);
    EXPECT_FALSE(events.contains("end"));
}

TEST_F(VideoPlayerTest, TheLayerPaintsTheCurrentFrame) {
    pf::StandInVideoEngine::addClip(clip, 4.0);
    open(clip);
    auto layer = place(pf::PlayerLayer::withPlayer(player));
    // A 320x320 square holds the 320x180 picture at full width, centred vertically with (320 -
    // 180) / 2 = 70 above it.
    layer->setFrame({0, 0, 320, 320});
    advance(0.3);
    EXPECT_EQ(layer->videoRect(), (pf::Rect{0, 70, 320, 180})) << "fitted, keeping its shape";
    const QImage image = pf::Renderer::renderView(*layer, 1.0);
    EXPECT_EQ(image.pixelColor(160, 160), QColor(40, 90, 140)) << "the frame";
    // The point at y 20 lies in the band above the picture.
    EXPECT_EQ(image.pixelColor(160, 20), QColor(0, 0, 0)) << "black around it";
}

TEST_F(VideoPlayerTest, TheMoviePlayerGoesFullScreenAndBackWithItsNotifications) {
    pf::StandInVideoEngine::addClip(clip, 6.0);
    QStringList heard;
    auto& center = pf::NotificationCenter::defaultCenter();
    // heard keeps each name minus its first 11 characters, the form the expected list at the end
    // uses.
    for (const QString& name : {pf::MoviePlayerController::playbackStateDidChangeNotification,
                                pf::MoviePlayerController::didEnterFullscreenNotification,
                                pf::MoviePlayerController::didExitFullscreenNotification,
                                pf::MoviePlayerController::playbackDidFinishNotification})
        center.addObserver(name, [&heard, name](const pf::Value&) { heard << name.mid(11); /* without "MoviePlayer" */ });

    // A host view of 320x568, placed in the window, that the movie returns to when leaving full
    // screen.
    auto host = place(std::make_shared<pf::View>(pf::Rect{0, 0, 320, 568}));
    pf::MoviePlayerController movie(clip);
    movie.view()->setFrame(host->bounds());
    movie.setControlStyle(pf::MovieControlStyle::Embedded);
    host->addSubview(movie.viewShared());
    movie.setFullscreen(true);
    // A second request while already in full screen, with the extra argument true, adds no second
    // enter notification, as the expected list shows.
    movie.setFullscreen(true, true);
    // In full screen the movie's view hangs directly on the window.
    EXPECT_EQ(movie.view()->superview(), window.get());
    movie.play();
    advance(0.5);
    EXPECT_EQ(movie.playbackState(), pf::MoviePlaybackState::Playing);
    EXPECT_FALSE(movie.doneButton()->superview()->isHidden()) << "full screen shows the Done button";

    window->layoutIfNeeded();
    // Layout runs first, so the Done button's bounds, converted to window coordinates (target
    // nullptr), are current and the tap lands at their centre.
    const pf::Rect done = movie.doneButton()->convertRect(movie.doneButton()->bounds(), nullptr);
    window->tap({done.x + done.width / 2, done.y + done.height / 2});
    advance(0.5);
    // Done both leaves full screen and pauses, giving the second state change and the exit
    // notification.
    EXPECT_FALSE(movie.isFullscreen());
    EXPECT_EQ(movie.view()->superview(), host.get()) << "back where it was";
    EXPECT_EQ(movie.view()->frame(), host->bounds());
    EXPECT_EQ(movie.playbackState(), pf::MoviePlaybackState::Paused);
    movie.play();
    // Seven seconds outlast the 6-second clip, so playback stops, with a state change and then the
    // finish notification.
    advance(7.0);
    EXPECT_EQ(movie.playbackState(), pf::MoviePlaybackState::Stopped);
    EXPECT_EQ(pf::Clock::pendingCount(), 0) << "a finished movie player lets the run loop settle";
    // Playing; in full screen; paused by Done; out of full screen; playing; stopped at the end.
    EXPECT_EQ(heard, (QStringList{"PlaybackStateDidChangeNotification", "DidEnterFullscreenNotification",
                                  "PlaybackStateDidChangeNotification", "DidExitFullscreenNotification",
                                  "PlaybackStateDidChangeNotification", "PlaybackStateDidChangeNotification",
                                  "PlaybackDidFinishNotification"}));
}

}  // namespace

namespace {

// The Qt Multimedia engine decoding a real demo clip, headless, in real time.
class QtVideoEngineTest : public lqtest::Fixture {};

TEST_F(QtVideoEngineTest, DecodesADemoClipToItsEnd) {
    // Clears the engine factory on PlayerItem; this test makes the engine directly with
    // makeQtVideoEngine.
    pf::PlayerItem::setEngineFactory(nullptr);
    auto engine = pf::makeQtVideoEngine();
    bool ready = false, ended = false;
    QString error;
    double duration = -1, loaded = -1;
    pf::Size size;
    int frames = 0;
    pf::VideoEngine::Callbacks callbacks;
    callbacks.ready = [&](pf::MediaTime d, pf::Size s) {
        ready = true;
        // -2 marks a duration that is not a number, distinct from -1, which means ready never
        // arrived.
        duration = d.isNumeric() ? d.seconds : -2;
        size = s;
    };
    // An empty error text becomes "failed", so the waits that end on a non-empty error still stop.
    callbacks.failed = [&](const QString& e) { error = e.isEmpty() ? QStringLiteral("failed") : e; };
    callbacks.loaded = [&](double s) { loaded = s; };
    callbacks.frame = [&] { ++frames; };
    callbacks.ended = [&] { ended = true; };
    engine->load(QUrl::fromLocalFile(lqtest::sourcePath(QStringLiteral("resources/demo/static/video/3002.avi"))),
                 std::move(callbacks));
    // Real decoding in real time, so the limits of runUntil are generous: 20000 for readiness and
    // 30000 for the end.
    ASSERT_TRUE(pf::runloop::runUntil([&] { return ready || !error.isEmpty(); }, 20000));
    ASSERT_TRUE(error.isEmpty()) << error.toStdString();
    EXPECT_NEAR(duration, 4.0, 0.2);
    EXPECT_EQ(size, (pf::Size{320, 180}));
    // For a local file, the loaded report equals the full duration.
    pf::runloop::runUntil([&] { return loaded >= 0; }, 5000);
    EXPECT_NEAR(loaded, duration, 1e-9) << "a file on the machine is loaded whole";

    engine->play(0);
    ASSERT_TRUE(pf::runloop::runUntil([&] { return ended || !error.isEmpty(); }, 30000));
    EXPECT_TRUE(error.isEmpty()) << error.toStdString();
    // Frames may be dropped under load, so only half of the 32 are required.
    EXPECT_GE(frames, 16) << "most of the 32 frames reach the sink";
    const QImage last = engine->currentFrame();
    ASSERT_FALSE(last.isNull());
    EXPECT_EQ(last.size(), QSize(320, 180));
    // The scene, not a blank picture: its pixels vary.
    EXPECT_NE(last.pixelColor(10, 170), last.pixelColor(160, 20));
}

}  // namespace

namespace {

// A clip file of the app (under its home) with the bytes.
QUrl clipFile(const std::string& bytes, const QString& name) {
    // mkpath makes sure the caches folder exists. The QFile closes, flushing the bytes, when it
    // goes out of scope at the return, before the caller hands the address to the engine.
    QDir().mkpath(pf::home::caches());
    const QString path = pf::home::caches() + QStringLiteral("/") + name;
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes.data(), static_cast<qint64>(bytes.size()));
    return QUrl::fromLocalFile(path);
}

// The engine's reports of one clip, in order.
struct Reports {
    QStringList events;
    // Each callback captures this, so a Reports must live as long as the engine may call it.
    pf::VideoEngine::Callbacks callbacks() {
        pf::VideoEngine::Callbacks cb;
        cb.ready = [this](pf::MediaTime, pf::Size s) { events << QStringLiteral("ready %1x%2").arg(s.width).arg(s.height); };
        cb.failed = [this](const QString&) { events << QStringLiteral("failed"); };
        cb.frame = [this] { ++frames; };
        cb.ended = [this] { events << QStringLiteral("ended"); };
        return cb;
    }
    // A clip has settled once it either failed or ended.
    bool settled() const { return events.contains("failed") || events.contains("ended"); }
    int frames = 0;
};

// A clip whose frames are beyond the frame-size cap cannot play: the real engine refuses it, by
// what its file says or by its frames, before a frame reaches the screen. A large clip within the
// cap plays, its frames brought down to the screen's size.
TEST_F(QtVideoEngineTest, FramesBeyondTheCapAreRefusedAndLargeFramesComeAtTheScreensSize) {
    pf::PlayerItem::setEngineFactory(nullptr);
    struct Case {
        const char* name;
        std::string clip;
        bool plays;
    };
    // Two clips whose real frame size is beyond the cap, one whose frames exceed the 320x180 its
    // headers give, and one of 2400x1350 within the cap.
    const Case cases[] = {
        {"frames of 16000 x 16000", devserver::hostile::flatClip(16000, 16000, 2), false},
        {"frames of 5000 x 2000", devserver::hostile::flatClip(5000, 2000, 2), false},
        {"frames larger than the headers say", devserver::hostile::flatClip(5000, 2000, 2, 8, 320, 180), false},
        {"frames of 2400 x 1350", devserver::hostile::flatClip(2400, 1350, 4), true},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto engine = pf::makeQtVideoEngine();
        Reports reports;
        // ++n gives each case its own file name, clip-1.avi to clip-4.avi.
        engine->load(clipFile(c.clip, QStringLiteral("clip-%1.avi").arg(++n)), reports.callbacks());
        // The first report decides the case: a refused clip must report only "failed", with no
        // frame delivered and no current frame.
        ASSERT_TRUE(pf::runloop::runUntil([&] { return !reports.events.isEmpty(); }, 30000));
        if (!c.plays) {
            EXPECT_EQ(reports.events, QStringList{"failed"});
            EXPECT_EQ(reports.frames, 0);
            EXPECT_TRUE(engine->currentFrame().isNull());
            continue;
        }
        EXPECT_EQ(reports.events, QStringList{"ready 2400x1350"});
        engine->play(0);
        ASSERT_TRUE(pf::runloop::runUntil([&] { return reports.settled(); }, 30000));
        EXPECT_EQ(reports.events.last(), "ended");
        EXPECT_GE(reports.frames, 1);
        // The screen is 640 x 1136 pixels: in landscape a frame is shown 1136 wide at most.
        EXPECT_EQ(engine->currentFrame().size(), QSize(1136, 639));
    }
}

}  // namespace

