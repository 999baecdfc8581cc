// The offline downloads: audio guides downloaded into the caches' audio folder and played, and the
// city's offline map package downloaded, viewed and deleted, against the devserver (a small
// package of two zooms, 12 and 13).
#include "MemberFixture.h"

#include "devserver/HostilePackages.h"
#include "devserver/MapData.h"
#include "devserver/MapService.h"
#include "devserver/OfflinePackage.h"
#include "platform/foundation/FileWriter.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/map/MapServices.h"
#include "platform/media/StandInAudioEngine.h"
#include "platform/ui/overlays/ActionSheet.h"
#include "src/map/OfflineMapViewController.h"
#include "src/member/DownloadCell.h"
#include "src/member/DownloadViewController.h"
#include "src/member/LoginViewController.h"
#include "src/member/SoundDownloadView.h"

#include <QDir>
#include <QFile>

namespace {

using namespace membertest;

// A player that plays on the virtual clock's say-so.
struct FakePlayer : GuidePlayer {
    // FakePlayer keeps the path it was built for, so a test can check which file the screen chose.
    // Its time moves only when the test writes `now`, so progress checks do not depend on real
    // playback.
    explicit FakePlayer(QString file) : path(std::move(file)) {}
    void setDelegate(GuidePlayerDelegate* d) override { delegate = pf::Weak<GuidePlayerDelegate>(d); }
    bool prepareToPlay() override { return true; }
    // Returns the value of the assignment, which is always true, so the screen sees every play
    // call succeed.
    bool play() override { return playing = true; }
    void pause() override { playing = false; }
    void stop() override {
        playing = false;
        // Stopping rewinds to the start, so a later currentTime reads 0.
        now = 0;
    }
    bool isPlaying() const override { return playing; }
    double currentTime() const override { return now; }
    // A fixed 125.7 s: the screen shows it as "02:05", and setting `now` to 62.85 puts the
    // progress at exactly half.
    double duration() const override { return 125.7; }
    QString path;
    // The test calls guidePlayerDidFinishPlaying through this pointer to make the player report
    // that it reached the end.
    pf::Weak<GuidePlayerDelegate> delegate;
    bool playing = false;
    double now = 0;
};

class DownloadsTest : public MemberFixture {
protected:
    void SetUp() override {
        MemberFixture::SetUp();
        // If the demo map data fails to load, the ASSERT ends the test before any service is built
        // on it.
        auto data = devserver::map::MapData::load(LQ_SOURCE_DIR "/resources/demo");
        ASSERT_TRUE(data);
        mapService = std::make_shared<devserver::map::MapService>(data);
        // City 1 and its name are what the city row and cityId() later show. The fifth value is 0
        // here; the pause test raises it to 20000 so the package download is still running when
        // the first reports arrive.
        mapService->setOfflineSettings({1, "岚渠市", 12, 13, 0});  // a map at level 12 draws zoom 13
        // The lambda holds its own copy of the shared pointer, so the service lives as long as the
        // route that answers through it.
        server.addService("/map/", [s = mapService](const devserver::Request& r) { return s->answer(r); });
        pf::MapServiceAddresses a;
        // The tile and offline-package addresses point at this server, so map tiles and the
        // package come from the MapService above. TearDown resets them for the next test.
        a.tileUrlTemplate = origin() + "/map/tile/{z}/{x}/{y}@2x.png";
        a.offlineServer = origin() + "/map/offline/";
        pf::MapServices::configure(a);
        // Two guides. Id "12" has a served file. Id "../12" is not a plain file name, and its
        // audio path is never answered, so any request to it shows up in the refusal test.
        const std::string list = "[{\"id\": \"12\", \"name\": \"望渠塔\", \"audioPath\": \"" + server.origin() +
                                 "/audio/12.mp3\"}, {\"id\": \"../12\", \"name\": \"坏名字\", \"audioPath\": \"" +
                                 server.origin() + "/audio/x.mp3\"}]";
        server.answer("POST", "/api/all_audio_list.jspx", devserver::Answer::json(list));
        // 60000 bytes with a varying pattern rather than all zeros. A byte-for-byte compare after
        // download then catches data that was dropped, repeated or misplaced.
        mp3 = std::string(60000, '\0');
        for (size_t i = 0; i < mp3.size(); ++i) mp3[i] = static_cast<char>(i * 13);
        // Overwriting three bytes keeps the size at 60000, the figure that the rate and cut
        // settings below are reckoned from.
        mp3.replace(0, 3, "ID3");  // it begins as a sound file does
        server.answer("GET", "/audio/12.mp3", devserver::Answer::text(mp3, "audio/mpeg"));
        // Every player the screen asks for becomes a FakePlayer and is kept in `players`, so a
        // test can drive its clock and inspect its path. TearDown clears the factory.
        GuidePlayer::setFactory([this](const QString& path) {
            auto p = std::make_shared<FakePlayer>(path);
            players.push_back(p);
            return p;
        });
    }
    // Undoes the global state that SetUp configured, so the next test starts without this server's
    // map addresses or offline service.
    void TearDown() override {
        GuidePlayer::setFactory({});
        pf::ActionSheet::dismissAll();
        MemberFixture::TearDown();
        pf::OfflineMapService::reset();
        pf::MapServices::reset();
    }

    // Waits until the sound rows are filled from the audio list and no run-loop work is pending.
    // It then advances one second and lays out, so callers meet settled rows. EXPECT rather than
    // ASSERT still returns the screen after a timeout.
    DownloadViewController* open() {
        auto* screen = showAsRoot<DownloadViewController>().get();
        EXPECT_TRUE(waitFor([&] { return !screen->soundRows().empty() && pf::runloop::busyCount() == 0; }));
        advance(1);
        window->layoutIfNeeded();
        return screen;
    }
    // Layout comes first so the table has built its first row. The cast yields nullptr if that row
    // is not a DownloadCell, which callers check.
    DownloadCell* cityRow(DownloadViewController* s) {
        window->layoutIfNeeded();
        return dynamic_cast<DownloadCell*>(s->tableView()->cellForRowAtIndexPath({0, 0}));
    }
    // The guide's file is named after its id, so guide "12" lives at "12.mp3" in the audio folder.
    static QString guideFile() { return SysConfig::getAudioFolderPath() + "/12.mp3"; }
    // Hidden files are listed too, so a hidden partial or temporary file would also make the
    // folder non-empty and fail the checks.
    static QStringList audioFolder() {
        return QDir(SysConfig::getAudioFolderPath()).entryList(QDir::Files | QDir::Hidden);
    }

    std::shared_ptr<devserver::map::MapService> mapService;
    std::string mp3;
    std::vector<std::shared_ptr<FakePlayer>> players;
};

TEST_F(DownloadsTest, AGuideDownloadsWithProgressIsDoneOnlyWhenCompleteAndPlays) {
    devserver::Answer slow = devserver::Answer::text(mp3, "audio/mpeg");
    // Slow enough that the row can be seen midway, with progress above zero but not yet done.
    slow.bytesPerSecond = 120000;  // half a second
    server.answer("GET", "/audio/12.mp3", slow);
    DownloadViewController* screen = open();
    EXPECT_EQ(screen->navigationItem()->title(), "离线下载");
    // The sound button swaps the map table for the guide list.
    tapCentre(screen->soundBtn());
    EXPECT_FALSE(screen->soundView()->isHidden());
    EXPECT_TRUE(screen->tableView()->isHidden());
    ASSERT_EQ(screen->soundRows().size(), 2u);
    SoundDownloadView* row = screen->soundRows()[0];
    EXPECT_EQ(row->name()->text(), "望渠塔");
    EXPECT_EQ(row->downBtn()->title(), "下载");
    // Before the guide is on disk, its play button takes no taps.
    EXPECT_FALSE(row->showBtn()->isUserInteractionEnabled());

    tapCentre(row->downBtn());
    // While the guide arrives, its button offers to cancel the download.
    EXPECT_TRUE(row->downBtn()->isSelected());
    EXPECT_EQ(row->downBtn()->title(pf::ControlStateSelected), "取消");
    // Progress above zero means bytes have arrived but the download has not finished, so the
    // percentage shows and the button must not yet read done.
    ASSERT_TRUE(waitFor([&] { return row->progressBar()->progress() > 0; }));
    EXPECT_FALSE(row->percentage()->isHidden());
    EXPECT_TRUE(row->percentage()->text().endsWith("%"));
    EXPECT_NE(row->downBtn()->title(pf::ControlStateDisabled), "下载完成");
    // No pending run-loop work means the download has ended, so the row has to read done.
    ASSERT_TRUE(waitFor([&] { return pf::runloop::busyCount() == 0; }));
    EXPECT_EQ(row->downBtn()->title(pf::ControlStateDisabled), "下载完成");
    EXPECT_FALSE(row->downBtn()->isEnabled());
    EXPECT_TRUE(row->showBtn()->isUserInteractionEnabled());
    EXPECT_EQ(row->percentage()->text(), "100%");
    QFile file(guideFile());
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll().toStdString(), mp3);
    // The folder holds exactly the finished file and no temporary or partial file beside it.
    EXPECT_EQ(audioFolder(), QStringList{"12.mp3"});

    // Playing: the panel slides up, the total time shows, the progress follows the player.
    tapCentre(row->showBtn());
    // 0.3 s lets the panel's slide-up animation finish and the player be created.
    advance(0.3);
    ASSERT_EQ(players.size(), 1u);
    EXPECT_EQ(players[0]->path, guideFile());
    // 125.7 s is 125 whole seconds, that is 2 minutes and 5 seconds, so "02:05".
    EXPECT_EQ(screen->timeLabel()->text(), "02:05");
    // The panel has moved up by exactly its own height.
    EXPECT_EQ(screen->voiceView()->transform(), pf::AffineTransform::translation(0, -screen->voiceView()->frame().height));
    tapCentre(screen->voicePlayBtn());
    EXPECT_TRUE(players[0]->playing);
    EXPECT_TRUE(screen->voicePlayBtn()->isSelected());
    // 62.85 of 125.7 is 0.5. The 0.1 s advance lets the progress timer read the new time.
    players[0]->now = 62.85;
    advance(0.1);
    EXPECT_NEAR(screen->voiceProgress()->progress(), 0.5, 0.001);
    tapCentre(screen->voicePlayBtn());
    EXPECT_FALSE(players[0]->playing);
    // When the player reports the end, the progress returns to 0 and the play button is
    // deselected.
    players[0]->delegate.get()->guidePlayerDidFinishPlaying(true);
    EXPECT_EQ(screen->voiceProgress()->progress(), 0);
    EXPECT_FALSE(screen->voicePlayBtn()->isSelected());
}

TEST_F(DownloadsTest, ACutDownloadLeavesNoFileAndNoDoneAndABadIdIsRefused) {
    devserver::Answer cut = devserver::Answer::text(mp3, "audio/mpeg");
    // The server stops after 30000 of the 60000 bytes.
    cut.cutAfter = static_cast<long long>(mp3.size() / 2);
    server.answer("GET", "/audio/12.mp3", cut);
    DownloadViewController* screen = open();
    tapCentre(screen->soundBtn());
    SoundDownloadView* row = screen->soundRows()[0];
    tapCentre(row->downBtn());
    // Checking that a request was made keeps the wait from passing before the tap's download has
    // even started.
    ASSERT_TRUE(waitFor([&] { return pf::runloop::busyCount() == 0 && !server.requestsTo("/audio/12.mp3").empty(); }));
    // Delivers the failure handling queued after the connection ended, before the row and folder
    // are checked.
    pf::runloop::processEvents();
    EXPECT_TRUE(audioFolder().isEmpty());
    EXPECT_NE(row->downBtn()->title(pf::ControlStateDisabled), "下载完成");
    EXPECT_FALSE(row->showBtn()->isUserInteractionEnabled());
    // The failed download gives its button back, so it can be asked again, and says so.
    EXPECT_TRUE(row->downBtn()->isEnabled());
    EXPECT_EQ(toasts(), QStringList{"网络异常，请稍后再试"});
    // Lets the first toast go, so the next check sees only the refusal message.
    advance(2);

    // A guide whose id is not a plain file name is refused and nothing is sent or written.
    SoundDownloadView* bad = screen->soundRows()[1];
    tapCentre(bad->downBtn());
    advance(0.2);
    EXPECT_EQ(toasts(), QStringList{"该语音无法下载"});
    EXPECT_TRUE(bad->downBtn()->isEnabled());
    EXPECT_TRUE(server.requestsTo("/audio/x.mp3").empty());
    // Joining "../12" onto the audio folder would land in its parent, so nothing may exist there.
    EXPECT_FALSE(QFile::exists(SysConfig::getAudioFolderPath() + "/../12.mp3"));

    // Opened again, the guide offers its download again.
    DownloadViewController* again = open();
    tapCentre(again->soundBtn());
    EXPECT_EQ(again->soundRows()[0]->downBtn()->title(), "下载");
}

// A guide served a byte at a time ends once a rate window brings too little, and the row offers
// its download again; a tap on the button of a guide on its way cancels it. Neither leaves a file.
TEST_F(DownloadsTest, ATrickledGuideEndsAtItsRateWindowAndATapOnItsButtonCancelsADownload) {
    devserver::Answer trickle = devserver::Answer::text(mp3, "audio/mpeg");
    trickle.bytesPerSecond = 1;  // a first piece of 1 KB, then nothing for seventeen minutes
    server.answer("GET", "/audio/12.mp3", trickle);
    DownloadViewController* screen = open();
    tapCentre(screen->soundBtn());
    SoundDownloadView* row = screen->soundRows()[0];
    // The same row is used for both passes, so the first must leave it fully reset for the second
    // to start again from "下载".
    for (const bool byTap : {false, true}) {
        SCOPED_TRACE(byTap ? "cancelled by a tap" : "too slow");
        tapCentre(row->downBtn());
        ASSERT_TRUE(waitFor([&] { return row->progressBar()->progress() > 0; }));
        // The first 1 KB of 60000 bytes is about 1.7 %, shown as "2%".
        EXPECT_EQ(row->percentage()->text(), "2%");
        if (byTap) {
            tapCentre(row->downBtn());
        } else {
            // Moving the virtual clock one second past the rate window lets that window close with
            // too little data.
            advance(pf::URLRequest::rateWindowSeconds + 1);
        }
        // A deselected button means the row has left its downloading state, by timeout or by the
        // tap.
        ASSERT_TRUE(waitFor([&] { return !row->downBtn()->isSelected(); }));
        pf::runloop::processEvents();
        EXPECT_TRUE(row->downBtn()->isEnabled());
        EXPECT_EQ(row->downBtn()->title(), "下载");
        EXPECT_TRUE(row->percentage()->isHidden());
        EXPECT_EQ(row->progressBar()->progress(), 0);
        EXPECT_FALSE(row->showBtn()->isUserInteractionEnabled());
        // On failure, the message lists the files that were left.
        EXPECT_TRUE(audioFolder().isEmpty()) << audioFolder().join(",").toStdString();
    }
}

// A login page or an error page served with status 200 in place of the guide is no guide.
TEST_F(DownloadsTest, AWebPageInPlaceOfAGuideIsNotKept) {
    // The body does not begin as a sound file does, though it is served as a normal answer.
    server.answer("GET", "/audio/12.mp3",
                  devserver::Answer::text("<!DOCTYPE html><html><body>请先登录</body></html>", "text/html"));
    DownloadViewController* screen = open();
    tapCentre(screen->soundBtn());
    SoundDownloadView* row = screen->soundRows()[0];
    tapCentre(row->downBtn());
    // Same wait as in the cut test: the request must have been made and all work done.
    ASSERT_TRUE(waitFor([&] { return pf::runloop::busyCount() == 0 && !server.requestsTo("/audio/12.mp3").empty(); }));
    pf::runloop::processEvents();
    EXPECT_TRUE(audioFolder().isEmpty());
    EXPECT_EQ(row->downBtn()->title(), "下载");
    EXPECT_FALSE(row->showBtn()->isUserInteractionEnabled());
}

// A file already present at start has to be recognised without any download.
TEST_F(DownloadsTest, AGuideFileInPlaceReadsAsDownloaded) {
    QDir().mkpath(SysConfig::getAudioFolderPath());
    QFile f(guideFile());
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    // Only three bytes: the row counts a file in place as downloaded whatever its length.
    f.write("ID3");
    f.close();
    DownloadViewController* screen = open();
    SoundDownloadView* row = screen->soundRows()[0];
    EXPECT_EQ(row->downBtn()->title(), "下载完成");
    EXPECT_EQ(row->progressBar()->progress(), 1.0);
    EXPECT_TRUE(row->showBtn()->isUserInteractionEnabled());
    // The guide with id "../12" has no file it could map to, so its play button stays off.
    EXPECT_FALSE(screen->soundRows()[1]->showBtn()->isUserInteractionEnabled());
    // ".." and the empty id give no file, while the number 12 maps to the same path as the string
    // id "12".
    EXPECT_EQ(DownloadViewController::audioFileForId(pf::Value("..")), std::nullopt);
    EXPECT_EQ(DownloadViewController::audioFileForId(pf::Value("")), std::nullopt);
    EXPECT_EQ(DownloadViewController::audioFileForId(pf::Value(12)), guideFile());
}

TEST_F(DownloadsTest, TheAudioPlayerPlaysADownloadedGuideToItsEnd) {
    // With the factory cleared, the screen builds its real player over the audio engine installed
    // next.
    GuidePlayer::setFactory({});
    pf::StandInAudioEngine::install();
    QDir().mkpath(SysConfig::getAudioFolderPath());
    QFile f(guideFile());
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("ID3");
    f.close();
    // Registers the file with the engine at 125.7 s, so loading it reports that duration.
    pf::StandInAudioEngine::addFile(QUrl::fromLocalFile(guideFile()), 125.7);
    DownloadViewController* screen = open();
    tapCentre(screen->soundBtn());
    tapCentre(screen->soundRows()[0]->showBtn());
    advance(0.5);
    EXPECT_EQ(pf::StandInAudioEngine::lastLoaded(), QUrl::fromLocalFile(guideFile()));
    EXPECT_EQ(screen->timeLabel()->text(), "02:05");
    tapCentre(screen->voicePlayBtn());
    EXPECT_TRUE(screen->player()->isPlaying());
    // 62.85 s of playing is half of 125.7.
    advance(62.85);
    EXPECT_NEAR(screen->voiceProgress()->progress(), 0.5, 0.01);
    // 70 s more reaches 132.85 s, past the end, so the finish resets the progress and the button.
    advance(70);
    EXPECT_EQ(screen->voiceProgress()->progress(), 0);
    EXPECT_FALSE(screen->voicePlayBtn()->isSelected());
    tapCentre(screen->voiceView()->subviews().back().get());  // the close button
    advance(0.3);
    EXPECT_EQ(screen->voiceView()->transform(), pf::AffineTransform::identity());
    // Closing the panel also stops the timer that follows the player.
    EXPECT_FALSE(screen->isProgressTimerRunning());
    pf::StandInAudioEngine::reset();
}

TEST_F(DownloadsTest, TheCityMapDownloadsOpensInTheViewerAndDeletes) {
    DownloadViewController* screen = open();
    EXPECT_FALSE(screen->tableView()->isHidden());
    // City 1 comes from the offline settings given in SetUp.
    EXPECT_EQ(screen->cityId(), 1);
    DownloadCell* row = cityRow(screen);
    ASSERT_NE(row, nullptr);
    EXPECT_EQ(row->city()->text(), "岚渠市");
    EXPECT_FALSE(row->size()->text().isEmpty());
    EXPECT_EQ(row->downBtn()->title(), "下载");
    EXPECT_TRUE(row->percentage()->isHidden());

    tapCentre(row->downBtn());
    // The stored ratio reaching 100 marks the package as complete.
    ASSERT_TRUE(waitFor([&] { return DownloadViewController::storedRatio() == 100; }));
    pf::runloop::processEvents();
    // The row is fetched again because the reload after completion may have replaced the cell.
    row = cityRow(screen);
    EXPECT_FALSE(row->downBtn()->isEnabled());
    // The button that read "暂停" while the map downloaded now reads "下载完成", greyed.
    EXPECT_EQ(row->downBtn()->titleLabel()->text(), "下载完成");
    EXPECT_EQ(screen->ratio(), 100);
    EXPECT_EQ(row->percentage()->text(), "100%");

    // The row offers the viewer, which centres on the package's centre.
    screen->tableViewDidSelectRowAtIndexPath(*screen->tableView(), {0, 0});
    pf::ActionSheet* sheet = pf::ActionSheet::topSheet();
    ASSERT_NE(sheet, nullptr);
    EXPECT_EQ(sheet->buttonTitleAtIndex(0), "查看地图");
    EXPECT_EQ(sheet->buttonTitleAtIndex(1), "删除");
    sheet->tapButton(0);
    advance(1);
    // "查看地图" pushes the viewer onto the navigation stack.
    auto* viewer = dynamic_cast<OfflineMapViewController*>(nav->topViewController());
    ASSERT_NE(viewer, nullptr);
    EXPECT_EQ(viewer->navigationItem()->title(), "离线地图");
    EXPECT_EQ(viewer->cityId(), 1);
    // The viewer uses the same offline service object as the downloads screen.
    EXPECT_EQ(viewer->offlineServiceOfMapview(), screen->offlineMap());
    EXPECT_NEAR(viewer->mapView()->centerCoordinate().latitude, 30.2515, 0.001);
    EXPECT_NEAR(viewer->mapView()->centerCoordinate().longitude, 120.147, 0.001);
    EXPECT_EQ(viewer->mapView()->delegate(), viewer);
    nav->popViewController(false);
    advance(1);

    // Delete: the package goes and the row offers the download again.
    screen->tableViewDidSelectRowAtIndexPath(*screen->tableView(), {0, 0});
    pf::ActionSheet::topSheet()->tapButton(1);
    advance(0.2);
    EXPECT_EQ(toasts(), QStringList{"删除成功"});
    EXPECT_EQ(DownloadViewController::storedRatio(), 0);
    // No package file is left in the folder after the delete.
    EXPECT_TRUE(QDir(pf::OfflineMapService::packageFolder()).entryList(QDir::Files).isEmpty());
    row = cityRow(screen);
    EXPECT_TRUE(row->downBtn()->isEnabled());
    EXPECT_EQ(row->downBtn()->title(), "下载");
    EXPECT_EQ(row->progressBar()->progress(), 0);
    EXPECT_TRUE(row->percentage()->isHidden());
}

TEST_F(DownloadsTest, TheCityRowShowsThePackagesSizeInWholeAndTenthMegabytes) {
    const struct {
        long long bytes;
        const char* shown;
    } cases[] = {
        {1048576 + 500000, "1.4M"},
        {1048576 + 520000, "1.6M"},
        {1048576 + 60000, "1.1M"},
        {2097152, "2M"},
        {700000, "683K"},
    };
    // Each case serves its own city list and resets the offline service, so the size is fetched
    // afresh. Closing the window keeps screens from stacking across cases.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.shown);
        server.answer("GET", "/map/offline/cities.json",
                      devserver::Answer::json(R"({"cities":[{"id":1,"name":"岚渠市","size":)" + std::to_string(c.bytes) +
                                              R"(,"centre":[30.25,120.15],"package":"1.mbtiles"}]})"));
        pf::OfflineMapService::reset();
        DownloadViewController* screen = open();
        ASSERT_TRUE(waitFor([&] { return screen->cityId() == 1; }));
        window->layoutIfNeeded();
        DownloadCell* row = cityRow(screen);
        ASSERT_NE(row, nullptr);
        EXPECT_EQ(row->size()->text(), c.shown);
        closeWindow();
    }
}

// The ratio claims 100 but no package is on disk. The screen sets it back to 0, offers the
// download, and selecting the row opens no sheet.
TEST_F(DownloadsTest, AStoredRatioWithoutThePackageIsNotBelieved) {
    pf::UserDefaults::standard().setObject(pf::Value(100), "ratio");
    DownloadViewController* screen = open();
    EXPECT_EQ(DownloadViewController::storedRatio(), 0);
    DownloadCell* row = cityRow(screen);
    EXPECT_TRUE(row->downBtn()->isEnabled());
    EXPECT_EQ(row->downBtn()->title(), "下载");
    screen->tableViewDidSelectRowAtIndexPath(*screen->tableView(), {0, 0});
    EXPECT_EQ(pf::ActionSheet::topSheet(), nullptr);
}

TEST_F(DownloadsTest, ADownloadedMapShowsWithTheNetworkOff) {
    DownloadViewController* screen = open();
    tapCentre(cityRow(screen)->downBtn());
    ASSERT_TRUE(waitFor([&] { return DownloadViewController::storedRatio() == 100; }));
    // Dropping the window and navigation ends this run's screens, so only the disk and user
    // defaults carry over.
    window.reset();
    nav.reset();

    // A new run: nothing known but the package on disk; no server, no network.
    pf::OfflineMapService::reset();
    server.stop();
    // The forced status makes the platform report no network, on top of the stopped server.
    pf::Reachability::setForcedStatus(pf::Reachability::Status::NotReachable);
    auto* again = showAsRoot<DownloadViewController>().get();
    ASSERT_TRUE(waitFor([&] { return again->cityId() == 1; }));
    EXPECT_EQ(DownloadViewController::storedRatio(), 100);
    EXPECT_FALSE(cityRow(again)->downBtn()->isEnabled());

    auto viewer = std::make_shared<OfflineMapViewController>();
    viewer->setCityId(1);
    viewer->setOfflineServiceOfMapview(again->offlineMap());
    nav->pushViewController(viewer, false);
    window->layoutIfNeeded();
    ASSERT_TRUE(waitFor([&] {
        window->layoutIfNeeded();
        return pf::runloop::busyCount() == 0;
    }));
    advance(0.5);
    window->layoutIfNeeded();
    pf::MapView* map = viewer->mapView();
    // Takes the zoom-13 tile under the viewer's centre. With no server, it can be cached only if
    // it came from the package on disk.
    const pf::TileKey shown = pf::mercator::tileForMapPoint(pf::mercator::mapPointForCoordinate(map->centerCoordinate()), 13);
    EXPECT_TRUE(pf::MapView::defaultTileSource()->cachedTile(shown));
}

}  // namespace

namespace {

TEST_F(DownloadsTest, TheMapButtonReadsPauseWhileTheMapDownloadsAndTheFirstTapPauses) {
    // A slow package, so that the download is still running when the first reports come in.
    mapService->setOfflineSettings({1, "岚渠市", 12, 13, 20000});
    DownloadViewController* screen = open();
    tapCentre(cityRow(screen)->downBtn());
    // The first report of the kit (0 %) reloads the row: a running download still reads "暂停".
    ASSERT_TRUE(waitFor([&] {
        const auto info = screen->offlineMap()->getUpdateInfo(1);
        return info && info->status == pf::OfflineMapStatus::Downloading && pf::UserDefaults::standard().objectForKey("ratio").isNumber();
    }));
    pf::runloop::processEvents();
    DownloadCell* row = cityRow(screen);
    // Below 100 confirms the download had not already finished when the button was checked.
    ASSERT_LT(DownloadViewController::storedRatio(), 100);
    EXPECT_TRUE(row->downBtn()->isSelected());
    EXPECT_EQ(row->downBtn()->currentTitle(), "暂停");

    // While running, the first tap pauses the download rather than cancelling it.
    tapCentre(row->downBtn());
    pf::runloop::processEvents();
    const auto info = screen->offlineMap()->getUpdateInfo(1);
    ASSERT_TRUE(info.has_value());
    EXPECT_EQ(info->status, pf::OfflineMapStatus::Paused) << "the first tap pauses";
    row = cityRow(screen);
    EXPECT_FALSE(row->downBtn()->isSelected());
    EXPECT_EQ(row->downBtn()->currentTitle(), "下载");
}

TEST_F(DownloadsTest, WithNoCityTheMapButtonDoesNotPretendToRunAndSaysSo) {
    pf::MapServiceAddresses a;
    a.tileUrlTemplate = origin() + "/map/tile/{z}/{x}/{y}@2x.png";
    // Port 1 answers nothing, so the city list cannot load and cityId stays 0.
    a.offlineServer = "http://127.0.0.1:1/map/offline/";  // nothing answers: no city is found
    pf::MapServices::configure(a);
    DownloadViewController* screen = open();
    ASSERT_EQ(screen->cityId(), 0);
    tapCentre(cityRow(screen)->downBtn());
    advance(0.2);
    DownloadCell* row = cityRow(screen);
    EXPECT_FALSE(row->downBtn()->isSelected());
    EXPECT_EQ(row->downBtn()->currentTitle(), "下载");
    EXPECT_TRUE(toasts().contains("网络异常，请稍后再试"));
}

TEST_F(DownloadsTest, AFinishedMapShowsAFullBarOnTheNextVisit) {
    DownloadViewController* first = open();
    tapCentre(cityRow(first)->downBtn());
    ASSERT_TRUE(waitFor([&] { return DownloadViewController::storedRatio() == 100; }));
    // Clearing the stack and the window means the next screen is built fresh and has to read the
    // stored state.
    nav->popToRootViewController(false);
    window.reset();
    nav.reset();

    DownloadViewController* again = open();
    DownloadCell* row = cityRow(again);
    ASSERT_NE(row, nullptr);
    EXPECT_EQ(row->downBtn()->titleLabel()->text(), "下载完成");
    EXPECT_EQ(row->progressBar()->progress(), 1.0);
    EXPECT_EQ(row->percentage()->text(), "100%");
}

}  // namespace

namespace {

// A broken package is said where the user meets it: a download of one, and one at rest from an
// earlier run, each end with "离线地图无法使用" and the row offering the download again; nothing of
// the downloaded one stays, and the one at rest is set aside.
TEST_F(DownloadsTest, ABrokenPackageDownloadedOrAtRestIsSaidAndNotUsed) {
    // This package is asserted unusable before either pass relies on it.
    const auto endless = devserver::hostile::packages()[1];
    ASSERT_FALSE(endless.usable);
    for (const bool atRest : {false, true}) {
        SCOPED_TRACE(atRest ? "at rest from an earlier run" : "downloaded");
        if (atRest) {
            // Puts the broken bytes where a finished package would lie and stores ratio 100, as an
            // earlier run would have left them.
            QDir().mkpath(pf::OfflineMapService::packageFolder());
            QFile file(pf::OfflineMapService::packageFolder() + "/1.mbtiles");
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
            file.write(endless.bytes.data(), static_cast<qint64>(endless.bytes.size()));
            file.close();
            pf::UserDefaults::standard().setObject(pf::Value(100), "ratio");
        } else {
            server.answer("GET", "/map/offline/1.mbtiles", devserver::Answer::text(endless.bytes, "application/vnd.sqlite3"));
        }
        // Each pass starts with a fresh offline service and fresh screens, so nothing carries over
        // from the previous pass.
        pf::OfflineMapService::reset();
        window.reset();
        nav.reset();
        // (The toast is on show for a second: the screen is not left to settle first.)
        DownloadViewController* screen = atRest ? showAsRoot<DownloadViewController>().get() : open();
        if (!atRest) tapCentre(cityRow(screen)->downBtn());
        ASSERT_TRUE(waitFor([&] { return toasts().contains("离线地图无法使用"); }));
        ASSERT_TRUE(waitFor([&] { return screen->cityId() == 1; }));
        EXPECT_EQ(toasts(), QStringList{"离线地图无法使用"});
        EXPECT_EQ(DownloadViewController::storedRatio(), 0);
        DownloadCell* row = cityRow(screen);
        EXPECT_TRUE(row->downBtn()->isEnabled());
        EXPECT_EQ(row->downBtn()->currentTitle(), "下载");
        EXPECT_TRUE(QDir(pf::OfflineMapService::packageFolder()).entryList(QDir::Files | QDir::Hidden).isEmpty());
        // Only the package that was at rest is kept aside; the downloaded one leaves nothing.
        EXPECT_EQ(QDir(pf::OfflineMapService::packageFolder() + "/SetAside").entryList(QDir::Files).size(), atRest ? 1 : 0);
    }
}

}  // namespace

namespace {

// A disk that fills while a guide or the city's map arrives: the download is not done, nothing of
// it is kept, the screen says so with its failure text, and once there is room it downloads again.
TEST_F(DownloadsTest, ADownloadThatTheDiskCannotHoldIsNotDoneIsSaidAndCanBeDownloadedAgain) {
    // Four passes: a guide or the map, each on a full disk and with room for half.
    for (const bool map : {false, true}) {
        for (const double share : {0.0, 0.5}) {
            SCOPED_TRACE(std::string(map ? "map" : "guide") + (share > 0 ? ", room for half of it" : ", a full disk"));
            window.reset();
            nav.reset();
            pf::OfflineMapService::reset();
            DownloadViewController* screen = open();
            const auto city = screen->offlineMap()->getUpdateInfo(1);
            // The map's size from the server is needed, because the space left is reckoned from
            // it.
            ASSERT_TRUE(city && city->serversize > 0);
            const qint64 size = map ? city->serversize : static_cast<qint64>(mp3.size());
            // Space left is share × size: 0 bytes, or half the file, which is still too little to
            // finish.
            pf::disk::setSpaceLeft(static_cast<qint64>(share * static_cast<double>(size)));
            if (map) {
                tapCentre(cityRow(screen)->downBtn());
                ASSERT_TRUE(waitFor([&] { return toasts().contains("离线地图无法使用"); }));
                pf::runloop::processEvents();
                EXPECT_EQ(DownloadViewController::storedRatio(), 0);
                DownloadCell* row = cityRow(screen);
                EXPECT_TRUE(row->downBtn()->isEnabled());
                EXPECT_EQ(row->downBtn()->currentTitle(), "下载");
                EXPECT_TRUE(QDir(pf::OfflineMapService::packageFolder()).entryList(QDir::Files | QDir::Hidden).isEmpty());
            } else {
                tapCentre(screen->soundBtn());
                SoundDownloadView* row = screen->soundRows()[0];
                tapCentre(row->downBtn());
                ASSERT_TRUE(waitFor([&] { return !row->downBtn()->isSelected(); }));
                pf::runloop::processEvents();
                // A guide that the disk cannot hold shows the same message as a network failure.
                EXPECT_EQ(toasts(), QStringList{"网络异常，请稍后再试"});
                EXPECT_TRUE(row->downBtn()->isEnabled());
                EXPECT_EQ(row->downBtn()->currentTitle(), "下载");
                EXPECT_TRUE(row->percentage()->isHidden());
                EXPECT_FALSE(row->showBtn()->isUserInteractionEnabled());
                EXPECT_TRUE(audioFolder().isEmpty()) << audioFolder().join(",").toStdString();
            }
            advance(2);

            // With room again, the same tap downloads it.
            pf::disk::reset();
            if (map) {
                tapCentre(cityRow(screen)->downBtn());
                ASSERT_TRUE(waitFor([&] { return DownloadViewController::storedRatio() == 100; }));
                EXPECT_EQ(QDir(pf::OfflineMapService::packageFolder()).entryList(QDir::Files), QStringList{"1.mbtiles"});
                // Removing the package and zeroing the ratio lets the next pass start with no map.
                ASSERT_TRUE(screen->offlineMap()->remove(1));
                pf::UserDefaults::standard().setObject(pf::Value(0), "ratio");
            } else {
                SoundDownloadView* row = screen->soundRows()[0];
                tapCentre(row->downBtn());
                ASSERT_TRUE(waitFor([&] { return row->downBtn()->title(pf::ControlStateDisabled) == "下载完成"; }));
                EXPECT_EQ(audioFolder(), QStringList{"12.mp3"});
                // Removing the guide leaves the audio folder empty for the next pass.
                QFile::remove(guideFile());
            }
        }
    }
}

}  // namespace

namespace {

// A member logged in through the login screen stays logged in across a restart after the disk has
// filled: the downloads screen's own writes of the user defaults fail, and the defaults file keeps
// the login it had.
TEST_F(DownloadsTest, ALoginSurvivesTheFailedWritesOfAFullDisk) {
    // Registers an account on the member service, so the login below can succeed.
    services.members->addAccount("lin", "s3cret");
    auto* centre = showAsRoot<MemberCenterViewController>().get();
    tapItem(centre->navigationItem()->rightBarButtonItem());
    advance(1);
    auto* login = presentedTop<LoginViewController>();
    ASSERT_NE(login, nullptr);
    typeInto(login->phoneTf(), "lin");
    typeInto(login->pwdTf(), "s3cret");
    tapCentre(login->loginButton());
    ASSERT_TRUE(answered());
    ASSERT_EQ(rightItemTitle(*centre), "注销");
    advance(2);

    // With no space left, the downloads screen's writes to the user defaults fail.
    pf::disk::setSpaceLeft(0);
    DownloadViewController* screen = open();
    tapCentre(cityRow(screen)->downBtn());
    ASSERT_TRUE(waitFor([&] { return toasts().contains("离线地图无法使用"); }));
    advance(2);

    // A new run on the same home.
    window.reset();
    nav.reset();
    pf::OfflineMapService::reset();
    // Reloading from the defaults file stands for a new run that reads only what was saved.
    pf::UserDefaults::standard().reload();
    centre = showAsRoot<MemberCenterViewController>().get();
    advance(1);
    EXPECT_EQ(rightItemTitle(*centre), "注销");
    // The user name written at login is still in the defaults file.
    EXPECT_EQ(pf::UserDefaults::standard().objectForKey("userName").toString(), "lin");
}

}  // namespace
