// The virtual tour's campaign page as a user meets it on either size of screen: the demo page from
// the content server in a real web page, dragged up by a finger until it stops. Its top starts
// below the bars, and its end (the last row of spots and the instructions below them) can be
// brought into view above the screen's bottom edge.
#include "PanoramaFixture.h"

#include "platform/web/WebKit.h"
#include "src/screens/ScreenRegistry.h"
#include "src/panorama/VirtualTourViewController.h"

namespace {

using namespace panoramatest;

// Page loads start the engine's own processes: generous bounds that only a real hang exceeds.
constexpr int loadWaitMs = 90000;
constexpr double kBars = 64;  // the status and navigation bars

class VirtualTourPageTest : public PanoramaFixture {
protected:
    void SetUp() override {
        PanoramaFixture::SetUp();
        pf::web::install();
        server.setDataDir(lqtest::sourcePath("resources/demo").toStdString());
    }
    void TearDown() override {
        PanoramaFixture::TearDown();
        pf::WebView::setEngineFactory({});
    }
};

TEST_F(VirtualTourPageTest, EveryPartOfThePageCanBeReachedOnEitherScreen) {
    struct Case {
        const char* name;
        bool fourInch;
    };
    for (const Case& c : {Case{"4-inch", true}, Case{"3.5-inch", false}}) {
        SCOPED_TRACE(c.name);
        pf::Screen::main().setFourInch(c.fourInch);
        configure({{"WebAPI", api()}, {"Reachability Host", "127.0.0.1"}, {"Data File", "Net.sqlite"},
                   {"Virtual Tour Host", origin()}});
        auto screen = screens::make(screens::Target::VirtualTour);
        auto* tour = dynamic_cast<VirtualTourViewController*>(screen.get());
        ASSERT_NE(tour, nullptr);
        show(screen);
        pf::WebView* web = tour->virtualTourWebView();
        ASSERT_TRUE(waitFor([&] { return !web->isLoading() && pf::runloop::busyCount() == 0; }, loadWaitMs));
        const double screenHeight = window->bounds().height;
        ASSERT_EQ(screenHeight, c.fourInch ? 568 : 480);

        // Where a part of the page shows on the screen now (its top and bottom): the page's own
        // place of it, moved by the scroll view's offset, from the web view's top. Only what lies
        // in the page's viewport is drawn: anything else shows nowhere.
        const double webTop = web->convertPoint({0, 0}, nullptr).y;
        struct Shown {
            double top = 0, bottom = 0;
            bool drawn = false;
        };
        auto shown = [&](const char* selector) {
            const QString script = QStringLiteral("(function(){var r=document.querySelector('%1').getBoundingClientRect();"
                                                  "return [r.top+window.scrollY,r.bottom+window.scrollY,"
                                                  "r.top>=0&&r.bottom<=window.innerHeight?1:0].join(' ');})()")
                                       .arg(QString::fromLatin1(selector));
            const QStringList parts = web->stringByEvaluatingJavaScriptFromString(script).split(' ');
            if (parts.size() != 3) return Shown{};
            const double moved = webTop - web->scrollView()->contentOffset().y;
            return Shown{moved + parts[0].toDouble(), moved + parts[1].toDouble(), parts[2] == "1"};
        };
        auto showsWhole = [&](const char* selector) {
            const Shown s = shown(selector);
            return s.drawn && s.top >= kBars && s.bottom <= screenHeight;
        };
        EXPECT_TRUE(showsWhole(".head")) << "the page starts below the bars";

        // Dragged up by a finger (on the spots, not on the panorama, which turns under a drag)
        // until the page moves no further.
        double before = -1;
        for (int i = 0; i < 6 && web->scrollView()->contentOffset().y != before; ++i) {
            before = web->scrollView()->contentOffset().y;
            const double from = std::min(screenHeight - 8, shown("#chips").bottom - 8);
            window->drag({160, from}, {160, std::max(kBars + 8, from - 200)}, 12, 0.8);
            advance(1.0);
            ASSERT_TRUE(waitFor([] { return pf::runloop::busyCount() == 0; }, loadWaitMs));
        }
        EXPECT_GT(web->scrollView()->contentOffset().y, -kBars) << "the page moved";
        EXPECT_TRUE(showsWhole("#chips button:last-child")) << "the last row of spots";
        EXPECT_TRUE(showsWhole(".note")) << "the instructions below the spots";
        closeWindow();
    }
}

}  // namespace
