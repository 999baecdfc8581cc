// The video list and the video screen: the list shows the clips the server names and opens one
// (an empty list is an empty table, an answer empty as a whole says "暂无数据");
// the video screen plays it on the player stand-in (clock-driven): spinner until ready, time text
// and slider every second, seeking, the bottom bar's auto-hide, the zoom to landscape and back, and
// leaving the screen stops playback.
#include "devserver/HostileStreams.h"
#include "platform/media/StandInVideoEngine.h"
#include "platform/render/Renderer.h"
#include "platform/ui/Application.h"
#include "platform/ui/Device.h"
#include "platform/ui/Screen.h"
#include "platform/ui/overlays/ProgressHUD.h"
#include "src/app/AppDelegate.h"
#include "src/media/AudioRootCell.h"
#include "src/media/AudioRootViewController.h"
#include "src/media/JZVideoPlayerView.h"
#include "src/media/Singleton.h"
#include "src/media/VedioDetailViewController.h"
#include "tests/src/guides/EditorialFixture.h"
#include "tests/support/FailureKinds.h"

#include <QImage>

#include <cmath>
#include <limits>
#include <optional>

using namespace editorialtest;

namespace {

using devserver::Answer;
constexpr const char* kVideoList = "/api/member/video.jspx";
const QString kClip = QStringLiteral("http://video.test/3001.avi");

class VideoTest : public EditorialFixture {
protected:
    void SetUp() override {
        EditorialFixture::SetUp();
        pf::Device::current().reset();
        pf::Application::shared().reset();
        delegate = std::make_shared<AppDelegate>();
        pf::Application::shared().setDelegate(delegate);
        Singleton::reset();
        pf::StandInVideoEngine::reset();
        pf::StandInVideoEngine::install();
        pf::StandInVideoEngine::addClip(QUrl(kClip), 10.0, 0.5);
    }
    void TearDown() override {
        window.reset();
        nav.reset();
        pf::StandInVideoEngine::reset();
        pf::Application::shared().reset();
        pf::Device::current().reset();
        Singleton::reset();
        EditorialFixture::TearDown();
    }
    // The video screen for a clip, on screen with its player made.
    std::shared_ptr<VedioDetailViewController> openClip(const QString& url = kClip) {
        auto screen = std::make_shared<VedioDetailViewController>();
        screen->setVedioURL(url);
        show(screen);
        drain();
        return screen;
    }
    // A tap in the middle of the player's view (on the picture).
    void tapPicture(JZVideoPlayerView& p) {
        const pf::Rect r = p.convertRect(p.bounds(), nullptr);
        window->tap({r.x + r.width / 2, r.y + r.height / 2});
    }
    // Where the seek thumb shows on screen, from the window's picture: the middle of its orange
    // ring's upper half (above the track, which has the ring's colour), in window points.
    std::optional<pf::Point> thumbShown(JZVideoPlayerView& p) {
        pf::Slider* slider = p.progressBar();
        const pf::Rect s = slider->convertRect(slider->bounds(), nullptr);
        const QImage picture = pf::Renderer::renderWindow(*window, 2.0);
        double sum = 0;
        int count = 0;
        for (int y = int((s.y - 4) * 2); y < int((s.midY() - 3) * 2); ++y) {
            for (int x = int((s.x - 20) * 2); x < int((s.maxX() + 20) * 2); ++x) {
                const QColor c = picture.pixelColor(x, y);
                if (std::abs(c.red() - 242) < 40 && std::abs(c.green() - 96) < 40 && c.blue() < 60) {
                    sum += x;
                    ++count;
                }
            }
        }
        if (count == 0) return std::nullopt;
        return pf::Point{sum / count / 2.0, s.midY()};
    }
    std::shared_ptr<AppDelegate> delegate;
};

TEST_F(VideoTest, TheTimeTextIsHoursMinutesSeconds) {
    const struct {
        double seconds;
        const char* text;
    } cases[] = {
        {3725, "01:02:05"}, {59, "00:00:59"}, {100 * 3600 + 5, "100:00:05"}, {59.9, "00:00:59"}, {0, "00:00:00"},
        {std::numeric_limits<double>::quiet_NaN(), "00:00:00"}, {std::numeric_limits<double>::infinity(), "00:00:00"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.seconds);
        EXPECT_EQ(JZVideoPlayerView::getStringFromCMTime(c.seconds), c.text);
    }
}

TEST_F(VideoTest, TheListShowsTheClipsAndOpensOne) {
    server.answer("POST", kVideoList, Answer::json(R"({"list":[
        {"name":"渠湖晨光","imgPath":"","videoPath":"http://video.test/3001.avi"},
        {"name":"望渠塔夕照","imgPath":"http://127.0.0.1:1/3002.jpg","videoPath":"http://video.test/3002.avi"}]})"));
    auto list = show(std::make_shared<AudioRootViewController>());
    ASSERT_TRUE(answered(kVideoList));
    drain();
    EXPECT_EQ(forms(kVideoList), std::vector<Fields>{Fields{}});
    EXPECT_EQ(shownTitle(*list), "视频");
    pf::TableView* table = list->tableView();
    ASSERT_EQ(table->numberOfRowsInSection(0), 2);
    EXPECT_EQ(table->rectForRowAtIndexPath({0, 1}).height, 175);
    auto* cell = dynamic_cast<AudioRootCell*>(table->cellForRowAtIndexPath({0, 1}));
    ASSERT_NE(cell, nullptr);
    EXPECT_EQ(cell->titleText()->text(), "望渠塔夕照");

    table->tapRowAtIndexPath({0, 1});
    drain();
    auto* video = topAs<VedioDetailViewController>();
    ASSERT_NE(video, nullptr);
    EXPECT_EQ(video->vedioURL(), "http://video.test/3002.avi");
}

// An empty list is an empty table and says nothing; an answer empty as a whole says "暂无数据"; a list
// of wrong kinds shows its rows, and the player opened from one ends its wait and says so.
TEST_F(VideoTest, AnEmptyListIsAnEmptyTableAnEmptyAnswerSaysNoDataAndAWrongRowOpensAPlayerThatSaysSo) {
    const struct {
        const char* answer;
        int rows;
        QStringList said;
    } cases[] = {
        {R"({"list":[]})", 0, {}},
        {R"({})", 0, {QStringLiteral("暂无数据")}},
        {R"({"list":[2,"x",2,"x"]})", 4, {}},
        {R"({"list":[{"name":"无址"},{"name":"坏址","videoPath":7}]})", 2, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.answer);
        server.answer("POST", kVideoList, Answer::json(c.answer));
        const size_t before = server.requestsTo(kVideoList).size();
        auto list = show(std::make_shared<AudioRootViewController>());
        ASSERT_TRUE(answered(kVideoList, before + 1));
        drain();
        EXPECT_EQ(list->tableView()->numberOfRowsInSection(0), c.rows);
        EXPECT_EQ(lqtest::messagesShown(*window), c.said);
        advance(2);
        if (c.rows == 0) continue;

        // A row without a clip address: the player asks for no clip, its spinner stops, its time
        // stays at nothing and the screen says the clip cannot play.
        list->tableView()->tapRowAtIndexPath({0, c.rows - 1});
        drain();
        auto* video = topAs<VedioDetailViewController>();
        ASSERT_NE(video, nullptr);
        JZVideoPlayerView* p = video->player();
        ASSERT_NE(p, nullptr);
        advance(0.5);
        EXPECT_EQ(p->playerItem(), nullptr);
        EXPECT_EQ(lqtest::busyIndicators(*window), QStringList());
        EXPECT_FALSE(p->isPlaying);
        EXPECT_EQ(p->playTime()->text(), "00:00:00/00:00:00");
        EXPECT_EQ(lqtest::messagesShown(*window), QStringList{"网络异常，请稍后再试"});
        advance(2);
    }
    EXPECT_EQ(pf::StandInVideoEngine::loadCount(), 0) << "no clip was asked for";
}

TEST_F(VideoTest, TheClipLoadsPlaysAndShowsItsTime) {
    auto screen = openClip();
    EXPECT_TRUE(delegate->isFullScreen) << "the window may turn while the video screen is on";
    JZVideoPlayerView* p = screen->player();
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->frame(), (pf::Rect{0, 0, 320, 568}));
    EXPECT_EQ(p->playerLayer()->frame(), (pf::Rect{0, 0, 320, 568}));
    EXPECT_FALSE(p->loadView()->isHidden()) << "the spinner until the clip is ready";
    EXPECT_EQ(p->playTime()->text(), "00:00:00/00:00:00") << "no length is shown while it is unknown";
    EXPECT_TRUE(p->playBtn()->isSelected());

    advance(0.5);
    EXPECT_TRUE(p->loadView()->isHidden());
    EXPECT_DOUBLE_EQ(p->loadProgressView()->progress(), 1.0);
    advance(3.5);  // the progress ticks every second of playback: the last 3 s into the clip
    EXPECT_EQ(p->playTime()->text(), "00:00:03/00:00:10");
    EXPECT_NEAR(p->progressBar()->value(), 0.3, 1e-9);

    // Paused, the slider moves the time; released, playback stays paused.
    p->OnPlayBtn(p->playBtn());
    EXPECT_FALSE(p->isPlaying);
    p->progressBar()->setValue(0.8);
    p->progressBarChanged(p->progressBar());
    p->progressBarChangeEnded(p->progressBar());
    EXPECT_DOUBLE_EQ(p->player()->currentTime(), 8.0);
    advance(2.0);
    EXPECT_EQ(p->player()->rate(), 0);
    EXPECT_DOUBLE_EQ(p->player()->currentTime(), 8.0);
    EXPECT_FALSE(p->playBtn()->isSelected());
}

TEST_F(VideoTest, ASeekStartsFromAnywhereOnTheThumbAtEitherEndAndKeepsTheBar) {
    struct Case {
        const char* name;
        bool atEnd;        // the clip played to its end (the thumb at the right), else paused at its start
        double fromThumb;  // where the finger lands, from the thumb's centre (points)
        double by;         // how far it moves
        double seconds;    // the time it seeks to
    };
    // The thumb (14 points) runs over the slider's 260 points less its own width: 246 points for
    // the 10-second clip.
    const std::vector<Case> cases = {
        {"at the end, its centre", true, 0, -123, 5},
        {"at the end, its outer half", true, 5, -123, 5},
        {"at the end, its inner half", true, -5, -61.5, 7.5},
        {"at the start, its centre", false, 0, 123, 5},
        {"at the start, its outer half", false, -5, 61.5, 2.5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto screen = openClip();
        JZVideoPlayerView* p = screen->player();
        advance(0.5);
        if (c.atEnd) {
            advance(10.5);
        } else {
            p->OnPlayBtn(p->playBtn());
        }
        advance(1.0);
        ASSERT_DOUBLE_EQ(p->progressBar()->value(), c.atEnd ? 1.0 : 0.0);
        ASSERT_FALSE(p->playerHUDBottomView()->isHidden());
        const std::optional<pf::Point> thumb = thumbShown(*p);
        ASSERT_TRUE(thumb);
        const pf::Rect bar = p->playerHUDBottomView()->convertRect(p->playerHUDBottomView()->bounds(), nullptr);
        EXPECT_GE(thumb->x - 7, bar.x + 30 - 0.5) << "the thumb shows inside the slider";
        EXPECT_LE(thumb->x + 7, bar.x + 290 + 0.5);
        const pf::Point from{thumb->x + c.fromThumb, thumb->y};
        window->drag(from, {from.x + c.by, from.y}, 6, 0.3);
        EXPECT_NEAR(p->player()->currentTime(), c.seconds, 0.05);
        EXPECT_FALSE(p->playerHUDBottomView()->isHidden()) << "the bar stays for the seek";
        nav->popViewController(false);
        drain();
    }
}

TEST_F(VideoTest, AnEmptyBufferWaitsAndPlaysOnWhenMoreIsLoaded) {
    pf::StandInVideoEngine::addClip(QUrl(kClip), 10.0, 0.5, 2.0);
    auto screen = openClip();
    JZVideoPlayerView* p = screen->player();
    advance(3.0);
    EXPECT_TRUE(p->playerIsBuffering);
    EXPECT_DOUBLE_EQ(p->player()->currentTime(), 2.0);
    pf::StandInVideoEngine::loadMore(QUrl(kClip), 6.0);
    EXPECT_FALSE(p->playerIsBuffering);
    EXPECT_DOUBLE_EQ(p->loadProgressView()->progress(), 0.6);
    advance(1.0);
    EXPECT_NEAR(p->player()->currentTime(), 3.0, 1e-9);
}

TEST_F(VideoTest, WithoutAValidAddressThereIsNoMediaItemAndTheWaitEnds) {
    for (const char* url : {"", "not an address", "http://"}) {
        SCOPED_TRACE(url);
        auto screen = openClip(QString::fromUtf8(url));
        JZVideoPlayerView* p = screen->player();
        ASSERT_NE(p, nullptr);
        EXPECT_EQ(p->playerItem(), nullptr);
        EXPECT_TRUE(p->loadView()->isHidden());
        EXPECT_FALSE(p->activityIndicatorView()->isAnimating());
        EXPECT_FALSE(p->playBtn()->isSelected()) << "the play icon, not the pause icon";
        pf::ProgressHUD* toast = pf::ProgressHUD::HUDForView(screen->view());
        ASSERT_NE(toast, nullptr);
        EXPECT_EQ(toast->labelText(), "网络异常，请稍后再试");
        advance(2.0);
        EXPECT_EQ(p->playTime()->text(), "00:00:00/00:00:00");
    }
    EXPECT_EQ(pf::StandInVideoEngine::loadCount(), 0);
}

TEST_F(VideoTest, TheBottomBarHidesOnATapAndFiveSecondsAfterShowing) {
    auto screen = openClip();
    JZVideoPlayerView* p = screen->player();
    advance(0.5);
    EXPECT_FALSE(p->playerHUDBottomView()->isHidden());
    EXPECT_FALSE(p->isTimerRunning()) << "at start the bar shows without a timer";
    tapPicture(*p);
    EXPECT_TRUE(p->playerHUDBottomView()->isHidden());
    EXPECT_FALSE(p->playerHUDTopView()->isHidden()) << "the top bar never hides";
    tapPicture(*p);
    EXPECT_FALSE(p->playerHUDBottomView()->isHidden());
    advance(3.0);
    // Moving the slider does not restart the running timer.
    p->progressBarChanged(p->progressBar());
    p->progressBarChangeEnded(p->progressBar());
    advance(1.9);
    EXPECT_FALSE(p->playerHUDBottomView()->isHidden());
    advance(0.2);
    EXPECT_TRUE(p->playerHUDBottomView()->isHidden());
    EXPECT_FALSE(p->isTimerRunning());
    // A tap on an empty part of the bar toggles it too.
    tapPicture(*p);
    const pf::Rect bar = p->playerHUDBottomView()->convertRect(p->playerHUDBottomView()->bounds(), nullptr);
    window->tap({bar.x + 250, bar.y + 5});
    EXPECT_TRUE(p->playerHUDBottomView()->isHidden());
}

TEST_F(VideoTest, ZoomTurnsToLandscapeAndBackTurnsToPortrait) {
    auto screen = openClip();
    JZVideoPlayerView* p = screen->player();
    advance(0.5);
    p->OnZoomBtn(p->zoomBtn());
    EXPECT_TRUE(p->zoomBtn()->isSelected());
    EXPECT_EQ(pf::Device::current().orientation(), pf::DeviceOrientation::LandscapeLeft);
    EXPECT_EQ(pf::Application::shared().statusBarOrientation(), pf::InterfaceOrientation::LandscapeRight);
    EXPECT_EQ(Singleton::GetInstance().singleValue, "Nonfullscreen") << "read and written back on the turn";
    advance(pf::Application::rotationDuration);
    window->layoutIfNeeded();
    EXPECT_EQ(window->bounds(), (pf::Rect{0, 0, 568, 320}));
    EXPECT_EQ(p->frame(), (pf::Rect{0, 0, 568, 320})) << "the player fills the landscape screen";
    EXPECT_EQ(p->playerLayer()->frame(), (pf::Rect{0, 0, 568, 320}));
    EXPECT_EQ(p->playerHUDBottomView()->frame(), (pf::Rect{0, 276, 568, 44}));
    EXPECT_EQ(p->zoomBtn()->frame(), (pf::Rect{541, 10, 20, 20}));
    EXPECT_TRUE(p->isFullScreen);

    // Back in full screen: portrait again, the screen stays.
    p->OnBackBtn(p->backBtn());
    advance(pf::Application::rotationDuration);
    window->layoutIfNeeded();
    EXPECT_EQ(pf::Application::shared().statusBarOrientation(), pf::InterfaceOrientation::Portrait);
    EXPECT_EQ(p->frame(), (pf::Rect{0, 0, 320, 568}));
    EXPECT_EQ(p->playerHUDBottomView()->frame(), (pf::Rect{0, 524, 320, 44}));
    EXPECT_FALSE(p->isFullScreen);
    EXPECT_EQ(top(), screen.get());

    // On the 3.5-inch screen the player follows the view too, not a fixed height.
    nav.reset();
    window.reset();
    pf::Screen::main().setFourInch(false);
    pf::Device::current().reset();
    auto small = openClip();
    advance(0.5);
    small->player()->OnZoomBtn(small->player()->zoomBtn());
    advance(pf::Application::rotationDuration);
    small->player()->OnBackBtn(small->player()->backBtn());
    advance(pf::Application::rotationDuration);
    EXPECT_EQ(small->player()->frame(), (pf::Rect{0, 0, 320, 480}));
}

// Turned to landscape and back with the finger, on either screen: from the moment the screen is
// upright again (the turn still under way) the bottom bar lies on the screen where it stays, and
// a tap on its play button pauses the clip rather than falling through to the picture.
TEST_F(VideoTest, TurnedBackUprightTheBarIsInReachAtOnce) {
    struct Case {
        const char* screen;
        bool fourInch;
        double height;
    };
    for (const Case& c : {Case{"4-inch", true, 568}, Case{"3.5-inch", false, 480}}) {
        SCOPED_TRACE(c.screen);
        nav.reset();
        window.reset();
        pf::Device::current().reset();
        pf::Screen::main().setFourInch(c.fourInch);
        auto screen = openClip();
        JZVideoPlayerView* p = screen->player();
        advance(0.5);
        ASSERT_TRUE(p->isPlaying);

        window->tap({303, c.height - 24});  // the zoom button
        advance(pf::Application::rotationDuration);
        ASSERT_EQ(window->bounds(), (pf::Rect{0, 0, c.height, 320}));
        window->tap({30, 35});  // the back arrow, upright again
        ASSERT_EQ(window->bounds(), (pf::Rect{0, 0, 320, c.height}));
        advance(pf::Application::rotationDuration / 3);

        const pf::Rect upright{0, 0, 320, c.height};
        auto barOnScreen = [&] {
            window->layoutIfNeeded();
            return p->playerHUDBottomView()->convertRect(p->playerHUDBottomView()->bounds(), nullptr);
        };
        EXPECT_EQ(p->frame(), upright) << "while the screen turns";
        EXPECT_EQ(barOnScreen(), (pf::Rect{0, c.height - 44, 320, 44})) << "while the screen turns";
        window->tap({18, c.height - 24});  // the play button
        EXPECT_FALSE(p->isPlaying) << "the tap reached the play button";
        EXPECT_EQ(p->player()->rate(), 0);
        EXPECT_FALSE(p->playBtn()->isSelected());
        EXPECT_FALSE(p->playerHUDBottomView()->isHidden()) << "the tap fell through to the picture";
        EXPECT_FALSE(p->isTimerRunning());

        advance(pf::Application::rotationDuration);
        EXPECT_EQ(p->frame(), upright) << "once the turn is over";
        EXPECT_EQ(barOnScreen(), (pf::Rect{0, c.height - 44, 320, 44})) << "once the turn is over";
        window->tap({18, c.height - 24});
        EXPECT_TRUE(p->isPlaying);
        EXPECT_FALSE(p->playerHUDBottomView()->isHidden());
    }
}

TEST_F(VideoTest, LeavingTheScreenStopsPlaybackAndTurnsBack) {
    auto screen = openClip();
    JZVideoPlayerView* p = screen->player();
    advance(0.5);
    tapPicture(*p);
    tapPicture(*p);  // the auto-hide timer runs
    p->OnZoomBtn(p->zoomBtn());
    advance(pf::Application::rotationDuration);
    ASSERT_EQ(window->bounds().width, 568);

    nav->popViewController(false);
    drain();
    EXPECT_FALSE(delegate->isFullScreen);
    EXPECT_EQ(pf::Application::shared().statusBarOrientation(), pf::InterfaceOrientation::Portrait);
    EXPECT_EQ(pf::Device::current().orientation(), pf::DeviceOrientation::Portrait);
    advance(pf::Application::rotationDuration);
    EXPECT_EQ(window->bounds(), (pf::Rect{0, 0, 320, 568}));
    EXPECT_EQ(p->player()->rate(), 0);
    EXPECT_EQ(p->player()->timeObserverCount(), 0) << "the progress observer is gone";
    EXPECT_FALSE(p->isTimerRunning());
    const double stoppedAt = p->player()->currentTime();
    advance(20.0);
    EXPECT_DOUBLE_EQ(p->player()->currentTime(), stoppedAt);

    // A player view that goes away leaves nothing running on the clock.
    screen.reset();
    p = nullptr;
    EXPECT_EQ(pf::StandInVideoEngine::liveCount(), 0);
}

}  // namespace

namespace {

TEST_F(VideoTest, AClipThatCannotLoadStopsItsSpinnerShowsPlayAndSaysSo) {
    pf::StandInVideoEngine::addFailure(QUrl("http://video.test/broken.avi"));
    auto screen = openClip("http://video.test/broken.avi");
    JZVideoPlayerView* p = screen->player();
    ASSERT_NE(p, nullptr);
    EXPECT_FALSE(p->loadView()->isHidden()) << "the spinner while the clip loads";
    advance(0.5);
    drain();
    EXPECT_TRUE(p->loadView()->isHidden());
    EXPECT_FALSE(p->playBtn()->isSelected()) << "the play icon, not the pause icon";
    EXPECT_FALSE(p->isPlaying);
    EXPECT_EQ(lqtest::busyIndicators(*window), QStringList());
    pf::ProgressHUD* toast = pf::ProgressHUD::HUDForView(screen->view());
    ASSERT_NE(toast, nullptr);
    EXPECT_EQ(toast->labelText(), "网络异常，请稍后再试");
}

}  // namespace

namespace {

// A clip whose frames are beyond the frame-size cap fails on the real engine as any clip that
// cannot play: the spinner stops, the play icon shows and the screen says so.
TEST_F(VideoTest, AClipOfHugeFramesFailsOnTheRealEngineAsAClipThatCannotPlay) {
    pf::PlayerItem::setEngineFactory(nullptr);
    server.answer("GET", "/video/huge.avi", Answer::text(devserver::hostile::flatClip(16000, 16000, 3), "video/avi"));
    auto screen = openClip(origin() + "/video/huge.avi");
    JZVideoPlayerView* p = screen->player();
    ASSERT_NE(p, nullptr);
    ASSERT_TRUE(waitFor([&] { return p->loadView()->isHidden(); }, 30000));
    EXPECT_EQ(p->player()->currentItem()->status(), pf::PlayerItem::Status::Failed);
    EXPECT_FALSE(p->playBtn()->isSelected());
    pf::ProgressHUD* toast = pf::ProgressHUD::HUDForView(screen->view());
    ASSERT_NE(toast, nullptr);
    EXPECT_EQ(toast->labelText(), "网络异常，请稍后再试");
}

}  // namespace

