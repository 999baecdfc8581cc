// The offline map viewer without a package's centre, and the web line search's address, page
// sizing and scene.
#include "platform/map/MapServices.h"
#include "platform/map/OfflineMap.h"
#include "platform/ui/Screen.h"
#include "platform/ui/Window.h"
#include "platform/ui/controllers/NavigationController.h"
#include "platform/ui/controllers/Storyboard.h"
#include "src/app/MainStoryboard.h"
#include "src/map/MapNavigationViewController.h"
#include "src/map/OfflineMapViewController.h"
#include "src/widgets/ScreenAdditions.h"
#include "tests/support/AppConfigFixture.h"

namespace {

// Records what the screen asks of the page.
struct RecordingEngine : pf::WebViewEngine {
    // Both lists are static because each web view builds its own engine from the factory, and the
    // tests read the lists after the screen is shown.
    static inline std::vector<QString> scripts;
    static inline std::vector<QUrl> loads;
    // Records the address only, so no page is ever fetched.
    void load(pf::WebView&, const QUrl& url) override { loads.push_back(url); }
    void loadHTML(pf::WebView&, const QString&, const QUrl&) override {}
    // Records the script and returns an empty string.
    QString evaluateJavaScript(pf::WebView&, const QString& script) override {
        scripts.push_back(script);
        return {};
    }
};

// Uses a 4-inch (320×568) screen, a configured map centre, a mobile map site and a line search
// place. The recording engine is installed before any screen is built.
class OfflineMapScreensTest : public lqtest::AppConfigFixture {
protected:
    void SetUp() override {
        AppConfigFixture::SetUp();
        installScreenAdditions();
        pf::Screen::main().setFourInch(true);
        configure({{"Map Centre", "30.26 120.15"},
                   {"Map Mobile Site", "http://maps.example/"},
                   {"Line Search Place", "渠江古镇"}});
        RecordingEngine::scripts.clear();
        RecordingEngine::loads.clear();
        // Each web view made after this line gets a recording engine.
        pf::WebView::setEngineFactory([] { return std::make_unique<RecordingEngine>(); });
    }
    void TearDown() override {
        // The window is released first so its web views go away before the engine factory is
        // cleared.
        window.reset();
        pf::WebView::setEngineFactory({});
        pf::OfflineMapService::reset();
        AppConfigFixture::TearDown();
    }
    // Wraps the screen in a navigation controller in a fresh window and lays it out, which makes
    // the screen load its view.
    void show(std::shared_ptr<pf::ViewController> screen) {
        window = std::make_shared<pf::Window>(pf::Screen::main().bounds());
        window->setRootViewController(std::make_shared<pf::NavigationController>(screen));
        window->makeKeyAndVisible();
        window->layoutIfNeeded();
    }
    std::shared_ptr<pf::Window> window;
};

// City 42 has no package centre either way, so the viewer must fall back to the configured "Map
// Centre" of 30.26, 120.15 rather than (0, 0).
TEST_F(OfflineMapScreensTest, ViewerWithoutThePackagesCentreShowsTheCitysCentreNotZero) {
    for (const bool withService : {false, true}) {
        SCOPED_TRACE(withService ? "a service that knows no such city" : "no service");
        auto viewer = std::make_shared<OfflineMapViewController>();
        viewer->setCityId(42);
        if (withService) viewer->setOfflineServiceOfMapview(std::make_shared<pf::OfflineMapService>());
        show(viewer);
        EXPECT_EQ(viewer->navigationItem()->title(), "离线地图");
        ASSERT_NE(viewer->mapView(), nullptr);
        EXPECT_EQ(viewer->mapView()->frame(), viewer->view()->bounds());
        EXPECT_NEAR(viewer->mapView()->centerCoordinate().latitude, 30.26, 1e-6);
        EXPECT_NEAR(viewer->mapView()->centerCoordinate().longitude, 120.15, 1e-6);
        EXPECT_EQ(viewer->mapView()->delegate(), viewer.get());
        // Starting to disappear must clear the map's delegate and take the map out of its
        // superview.
        viewer->beginAppearanceTransition(false, false);
        EXPECT_EQ(viewer->mapView()->delegate(), nullptr);
        EXPECT_EQ(viewer->mapView()->superview(), nullptr);
    }
}

TEST_F(OfflineMapScreensTest, LineSearchEscapesTheTitleAndSizesThePage) {
    // The title is appended after "end=word=" and percent-encoded as a whole: the space becomes
    // %20 and that '=' becomes %3D.
    EXPECT_EQ(MapNavigationViewController::lineSearchUrl("岚渠 古镇").toString(QUrl::FullyEncoded),
              "http://maps.example/mobile/webapp/place/linesearch/foo=bar/end=word%3D%E5%B2%9A%E6%B8%A0%20%E5%8F%A4%E9%95%87");
    auto screen = std::make_shared<MapNavigationViewController>();
    screen->setTitleText("望渠塔");
    show(screen);
    ASSERT_EQ(RecordingEngine::loads.size(), 1u);
    EXPECT_EQ(RecordingEngine::loads[0], MapNavigationViewController::lineSearchUrl("望渠塔"));
    // The outer scroll view is 66 points taller than the screen, and the page's own scrolling is
    // off.
    EXPECT_EQ(screen->scrollView()->frame(), (pf::Rect{0, 0, 320, 568 + 66}));
    EXPECT_FALSE(screen->webView()->scrollView()->isScrollEnabled());

    // Once the page finishes loading with a content height of 1000, it gets the banner-hiding
    // script, a frame 1000 high, and an outer content size of 920, which is 80 points less.
    screen->webView()->scrollView()->setContentSize({320, 1000});
    screen->webViewDidFinishLoad(*screen->webView());
    ASSERT_EQ(RecordingEngine::scripts.size(), 1u);
    EXPECT_EQ(RecordingEngine::scripts[0],
              "document.getElementById('common-bottombanner-widget-fis').style.display = 'none'");
    EXPECT_EQ(screen->webView()->frame().height, 1000);
    EXPECT_EQ(screen->scrollView()->contentSize(), (pf::Size{320, 920}));
}

// The Main storyboard's scene takes its title from the "Line Search Place" setting and loads the
// line search for that place.
TEST_F(OfflineMapScreensTest, TheLineSearchIsASceneOfMainForTheConfiguredPlace) {
    MainStoryboard::registerScenes();
    auto board = pf::Storyboard::named("Main");
    ASSERT_NE(board, nullptr);
    ASSERT_TRUE(board->hasScene("MapNavigationViewController"));
    auto screen = std::dynamic_pointer_cast<MapNavigationViewController>(
        board->instantiateViewController("MapNavigationViewController"));
    ASSERT_NE(screen, nullptr);
    EXPECT_EQ(screen->titleText(), "渠江古镇");
    show(screen);
    ASSERT_EQ(RecordingEngine::loads.size(), 1u);
    EXPECT_EQ(RecordingEngine::loads[0], MapNavigationViewController::lineSearchUrl("渠江古镇"));
}

}  // namespace
