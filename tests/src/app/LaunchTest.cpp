/*
 * Launches the app through its delegate and the "Main" storyboard against a loopback content
 * server, then checks what the launch leaves behind: the tab shell, the sharing kits and backend
 * it registers, the network alert, the handling of incoming URLs, orientation, a tags request and
 * the startup sync with its overlay. Each test configures its keys before calling launch, since
 * launch reads them. SetUp resets the shared kits, alerts and application, so what a test reads
 * comes from its own launch.
 */
#include "platform/baas/Backend.h"
#include "platform/render/Renderer.h"
#include "platform/share/ShareKit.h"
#include "platform/ui/overlays/AlertView.h"
#include "platform/ui/overlays/ProgressHUD.h"
#include "platform/ui/Application.h"
#include "platform/ui/controllers/NavigationController.h"
#include "platform/ui/Screen.h"
#include "platform/ui/controllers/Storyboard.h"
#include "platform/ui/Window.h"
#include "src/app/AppDelegate.h"
#include "src/app/MainStoryboard.h"
#include "src/app/AppServices.h"
#include "src/widgets/XJTabBarController.h"
#include "src/store/TagsService.h"
#include "tests/support/NetFixture.h"
#include "tests/support/UntilIdle.h"

namespace {

// Launches the app the way main does, against the loopback content server.
class LaunchTest : public NetFixture {
protected:
    void SetUp() override {
        NetFixture::SetUp();
        // The share keys here are read back below: the QZone key becomes the QQ registration's
        // appKey and the URL scheme "tencent100000001", and the Weibo key the scheme
        // "wb1234567890"; the four secrets must never appear in the log.
        configure({{"WebAPI", api()},
                   {"Reachability Host", "127.0.0.1"},
                   {"Data File", "Launch.sqlite"},
                   {"SinaWeibo AppKey", "1234567890"},
                   {"SinaWeibo AppSecret", "weibo-secret"},
                   {"Share Redirect URL", "http://127.0.0.1/"},
                   {"WeChat AppId", "wx1234567890abcdef"},
                   {"WeChat AppSecret", "wechat-secret"},
                   {"QZone AppKey", "100000001"},
                   {"QZone AppSecret", "qzone-secret"},
                   {"Backend AppId", "backend-app"},
                   {"Backend ClientKey", "backend-key"}});
        pf::ShareKit::reset();
        pf::Backend::reset();
        pf::AlertView::dismissAll();
        pf::Application::shared().reset();
        // Set before launch, because launch sizes the window from the main screen's bounds.
        pf::Screen::main().setFourInch(true);
    }
    void TearDown() override {
        pf::AlertView::dismissAll();
        pf::Application::shared().reset();
        NetFixture::TearDown();
    }

    // Services and scenes are in place before the application launches the "Main" storyboard into
    // the delegate's window; EXPECT_TRUE lets a failed launch still hand back the delegate, so the
    // test goes on to report what is missing.
    std::shared_ptr<AppDelegate> launch() {
        installAppServices();
        MainStoryboard::registerScenes();
        auto delegate = std::make_shared<AppDelegate>();
        delegate->window = std::make_shared<pf::Window>(pf::Screen::main().bounds());
        EXPECT_TRUE(pf::Application::shared().launch(delegate, QStringLiteral("Main")));
        return delegate;
    }
};

}  // namespace

TEST_F(LaunchTest, OnWifiTheTabShellShowsAndNoAlert) {
    auto delegate = launch();
    auto* tabs = dynamic_cast<XJTabBarController*>(delegate->window->rootViewController());
    ASSERT_NE(tabs, nullptr);
    EXPECT_EQ(pf::Window::keyWindow(), delegate->window.get());
    // Five tabs, each rooted in a navigation controller, with the first selected and the custom
    // tab bar placed directly in the tabs' view.
    EXPECT_EQ(tabs->viewControllers().size(), 5u);
    for (const auto& root : tabs->viewControllers()) EXPECT_NE(dynamic_cast<pf::NavigationController*>(root.get()), nullptr);
    EXPECT_EQ(tabs->selectedIndex(), 0);
    EXPECT_EQ(tabs->xjTabBar()->superview(), tabs->view());
    EXPECT_TRUE(pf::AlertView::visibleAlerts().empty());
    // This log line shows the reachability probe of the loopback host found the network on wifi.
    EXPECT_TRUE(pf::logging::captured().contains(QStringLiteral("正在使用wifi网络")));
}

TEST_F(LaunchTest, RegistersTheKitsInOrderWithoutLoggingSecrets) {
    launch();
    const auto& regs = pf::ShareKit::registrations();
    ASSERT_EQ(regs.size(), 5u);
    using P = pf::ShareKit::Platform;
    // Weibo is registered twice, first without and then with its client library, and QQ reuses the
    // QZone key.
    EXPECT_EQ(regs[0].platform, P::SinaWeibo);
    EXPECT_FALSE(regs[0].withClientLibrary);
    EXPECT_EQ(regs[1].platform, P::SinaWeibo);
    EXPECT_TRUE(regs[1].withClientLibrary);
    EXPECT_EQ(regs[2].platform, P::WeChat);
    EXPECT_EQ(regs[3].platform, P::QZone);
    EXPECT_EQ(regs[4].platform, P::QQ);
    EXPECT_EQ(regs[4].appKey, "100000001");
    EXPECT_TRUE(pf::Backend::isConfigured());
    // Every captured log line is checked against each of the four configured secret values.
    for (const QString& line : pf::logging::captured()) {
        for (const char* secret : {"weibo-secret", "wechat-secret", "qzone-secret", "backend-key"})
            EXPECT_FALSE(line.contains(QLatin1String(secret))) << line.toStdString();
    }
}

TEST_F(LaunchTest, WithNoNetworkTheAlertShowsOnce) {
    // Forced before launch so the launch's own check sees no network.
    pf::Reachability::setForcedStatus(pf::Reachability::Status::NotReachable);
    auto delegate = launch();
    ASSERT_EQ(pf::AlertView::visibleAlerts().size(), 1u);
    pf::AlertView* alert = pf::AlertView::topAlert();
    EXPECT_EQ(alert->title(), QStringLiteral("温馨提示"));
    EXPECT_EQ(alert->message(), QStringLiteral("网络异常，请检查..."));
    ASSERT_EQ(alert->numberOfButtons(), 1);
    EXPECT_EQ(alert->buttonTitleAtIndex(0), QStringLiteral("确定"));
    // The launch goes on: the shell is behind the alert.
    EXPECT_NE(dynamic_cast<XJTabBarController*>(delegate->window->rootViewController()), nullptr);

    // The user sees it: it lies on top of the window's view tree and the renderer draws its box in
    // the middle of the dimmed screen.
    pf::Window& window = *delegate->window;
    // The alert is added to the window itself, and as its last subview it is drawn above
    // everything else.
    ASSERT_EQ(alert->superview(), &window);
    EXPECT_EQ(window.subviews().back().get(), alert);
    // Rendered at scale 1.0: a point 30 pixels in at half height falls in the alert's box
    // (247,247,247), and a point near the top-right corner, outside the box, must have lightness
    // under 200.
    const QImage shot = pf::Renderer::renderWindow(window, 1.0);
    const QColor middle = shot.pixelColor(30, shot.height() / 2);
    EXPECT_EQ(middle, QColor(247, 247, 247)) << "the alert's box";
    const QColor corner = shot.pixelColor(shot.width() - 2, 2);
    EXPECT_LT(corner.lightness(), 200) << "the screen behind the alert is dimmed";
    pf::Button* ok = nullptr;
    // Walks the alert's view tree depth first and keeps the last button titled "确定".
    std::function<void(pf::View*)> find = [&](pf::View* v) {
        if (auto* b = dynamic_cast<pf::Button*>(v); b && b->currentTitle() == QStringLiteral("确定")) ok = b;
        for (auto& s : v->subviews()) find(s.get());
    };
    find(alert);
    ASSERT_NE(ok, nullptr);
    // The tap lets the alert go; held here, it can still be asked where it is.
    const std::shared_ptr<pf::View> held = window.subviews().back();
    // The button's centre is converted to window coordinates (a null target view), which is where
    // the window takes taps.
    window.tap(ok->convertPoint(ok->bounds().center(), nullptr));
    EXPECT_TRUE(pf::AlertView::visibleAlerts().empty());
    EXPECT_EQ(held->superview(), nullptr);
}

TEST_F(LaunchTest, WithTheContentServerDownTheProbeFindsNoNetwork) {
    // With the server stopped and the cached status cleared, the probe runs afresh and finds no
    // network, so the alert shows without any forced status.
    server.stop();
    pf::Reachability::clearCache();
    auto delegate = launch();
    ASSERT_EQ(pf::AlertView::visibleAlerts().size(), 1u);
    EXPECT_EQ(pf::AlertView::topAlert()->title(), QStringLiteral("温馨提示"));
    EXPECT_EQ(pf::AlertView::topAlert()->superview(), delegate->window.get());
    EXPECT_FALSE(pf::logging::captured().contains(QStringLiteral("正在使用wifi网络")));
}

TEST_F(LaunchTest, IncomingUrlsGoToTheSharingKit) {
    auto delegate = launch();
    auto& app = pf::Application::shared();
    // Both accepted schemes are built from the configured keys; the plain web URL is refused and
    // never reaches the kit, hence two handled URLs.
    EXPECT_TRUE(app.handleOpenURL("wb1234567890://response?id=1"));
    EXPECT_TRUE(app.handleOpenURL("tencent100000001://qzapp", "com.tencent.mqq"));
    EXPECT_FALSE(app.handleOpenURL("http://example.invalid/"));
    EXPECT_EQ(pf::ShareKit::handledURLs().size(), 2);
}

TEST_F(LaunchTest, OrientationFollowsFullScreen) {
    auto delegate = launch();
    auto& app = pf::Application::shared();
    EXPECT_EQ(app.supportedInterfaceOrientations(), unsigned(pf::OrientationMaskPortrait));
    // The supported orientations follow the delegate's isFullScreen flag on each call.
    delegate->isFullScreen = true;
    EXPECT_EQ(app.supportedInterfaceOrientations(), unsigned(pf::OrientationMaskAll));
    delegate->isFullScreen = false;
    EXPECT_EQ(app.supportedInterfaceOrientations(), unsigned(pf::OrientationMaskPortrait));
}

TEST_F(LaunchTest, AFormPostReachesTheServerAndTheTagsServiceIsWired) {
    // Answered before launch, so the home page's own tag requests get this answer too.
    server.answer("POST", "/api/dandt/list.jspx", devserver::Answer::json(R"({"areaList":[{"id":1,"name":"西湖区"}]})"));
    launch();
    // The home page asks for the slideshow and both tag lists as it loads; this asks for one more.
    ASSERT_TRUE(settle(3));
    Answers answers;
    TagsService::requestTags(pf::Value("9"), answers.success());
    ASSERT_TRUE(settle(4));
    ASSERT_EQ(answers.values.size(), 1u);
    EXPECT_EQ(answers.values[0]["areaList"].at(0)["name"].toString(), QStringLiteral("西湖区"));
    int nines = 0;
    for (const auto& r : server.requestsTo("/api/dandt/list.jspx")) nines += r.formValue("type") == "9";
    EXPECT_EQ(nines, 1);
}

TEST_F(LaunchTest, StartupSyncStoresChannelsTagsAndAreas) {
    // The sync needs both "Web API" (its base path) and "WebAPI"; the sync date and app id are
    // sent as query values.
    configure({{"Web API", origin() + "/kavrent/api/v1/"}, {"Data File", "Sync.sqlite"}, {"Sync Date", "20140101010101"},
               {"App Id", "133"}, {"Signature Timestamp", "1400000000"}, {"Signature", "abc"},
               {"WebAPI", api()}, {"Reachability Host", "127.0.0.1"}});
    server.answer("POST", "/kavrent/api/v1/data!sync.action",
                  devserver::Answer::text(R"({"result":"success","data":{"root":{
                      "channel":[{"id":1,"channelName":"美图"}],
                      "tag":[{"id":5,"name":"古迹","tagTypeId":2}],
                      "area":[{"id":9,"name":"西湖区","description":"湖边"}]}}})"));
    auto delegate = launch();
    // The sync starts only when initIcon is called, and settle waits for it to end.
    delegate->initIcon();
    ASSERT_TRUE(settle());
    const auto sent = server.requestsTo("/kavrent/api/v1/data!sync.action");
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].queryValue("syncDate"), "20140101010101");
    EXPECT_EQ(sent[0].queryValue("appId"), "133");
    EXPECT_EQ(BaseDao::selectByName("HomeIcon").size(), 1u);
    EXPECT_EQ(BaseDao::selectByName("Tag").size(), 1u);
    auto areas = BaseDao::selectByName("Area");
    ASSERT_EQ(areas.size(), 1u);
    // The area's "description" is stored under "descript".
    EXPECT_EQ(areas[0]->value("descript").toString(), QStringLiteral("湖边"));
}

// The sync's overlay "正在加载..." on the window is up while the sync is on its way and goes with its
// end, whatever ends it; with no network nothing is sent (and the overlay still goes).
TEST_F(LaunchTest, TheSyncOverlayEndsWithTheSyncAndNoNetworkSendsNothing) {
    configure({{"Web API", origin() + "/kavrent/api/v1/"}, {"Data File", "Sync.sqlite"}, {"Sync Date", "20140101010101"},
               {"App Id", "133"}, {"Signature Timestamp", "1400000000"}, {"Signature", "abc"},
               {"WebAPI", api()}, {"Reachability Host", "127.0.0.1"}});
    const std::string path = "/kavrent/api/v1/data!sync.action";
    const std::string synced = R"({"result":"success","data":{"root":{"channel":[{"id":1,"channelName":"美图"}],
                                  "tag":[{"id":5,"name":"古迹","tagTypeId":2}],"area":[]}}})";
    // For each answer: whether the network is up, how many sync requests should reach the server,
    // and how many HomeIcon records should exist afterwards.
    struct Case {
        const char* name;
        devserver::Answer answer;
        bool network;
        size_t sent;
        size_t icons;  // HomeIcon records after it
    };
    const std::vector<Case> cases = {
        {"a synced answer", devserver::Answer::text(synced), true, 1, 1},
        {"a refusal", devserver::Answer::text(R"({"result":"fail"})"), true, 1, 0},
        {"a server error", devserver::Answer::text("<html>忙</html>", "text/html", 500), true, 1, 0},
        {"an empty answer", devserver::Answer::text(""), true, 1, 0},
        {"no network", devserver::Answer::text(synced), false, 0, 0},
    };
    auto delegate = launch();
    ASSERT_TRUE(settle(3));  // the home page's requests
    pf::Window& window = *delegate->window;
    auto overlay = [&]() -> pf::ProgressHUD* {
        for (const auto& v : window.subviews()) {
            if (auto* hud = dynamic_cast<pf::ProgressHUD*>(v.get()); hud && hud->isShowing()) return hud;
        }
        return nullptr;
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Clearing HomeIcon first makes the count after the case depend only on this case, and
        // before is taken so sent is measured as a difference.
        BaseDao::deleteEntityByName(QStringLiteral("HomeIcon"));
        server.answer("POST", path, c.answer);
        // nullopt lifts the forcing, so the probe decides; otherwise the status is NotReachable.
        pf::Reachability::setForcedStatus(c.network ? std::nullopt
                                                    : std::optional(pf::Reachability::Status::NotReachable));
        const size_t before = server.requestsTo(path).size();
        delegate->initIcon();
        pf::ProgressHUD* shown = overlay();
        // The overlay must already be up right after initIcon, even in the no-network case where
        // nothing is sent.
        ASSERT_NE(shown, nullptr);
        EXPECT_EQ(shown->labelText(), QStringLiteral("正在加载..."));
        // Waits until the run loop has no busy work and no overlay is still showing, so a stuck
        // overlay fails here rather than hanging the test.
        ASSERT_TRUE(waitFor([&] { return pf::runloop::busyCount() == 0 && overlay() == nullptr; }));
        ASSERT_TRUE(lqtest::untilIdle());
        EXPECT_EQ(server.requestsTo(path).size() - before, c.sent);
        EXPECT_EQ(BaseDao::selectByName("HomeIcon").size(), c.icons);
    }
}
