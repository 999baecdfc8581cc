// The tools when their requests fail: for each screen and each way a request can fail, the wait
// the screen showed ends, what it showed stays, and it says what failed; a control that sends
// gives itself back, so the user can ask again.
#include "src/tools/BusViewController.h"
#include "src/tools/EnterpriseViewController.h"
#include "src/tools/LongDistanceViewController.h"
#include "src/tools/ScanfWebViewController.h"
#include "src/tools/SinaWeiboController.h"
#include "src/tools/TrainListViewController.h"
#include "src/tools/WeatherViewController.h"
#include "tests/src/tools/ToolsFixture.h"
#include "tests/support/FailureKinds.h"
#include "tests/support/PageEngine.h"

#include <functional>

using namespace toolstest;

namespace {

// The message each list screen and web page must show after a failed request; the checks look for
// it among all messages shown, so other messages may appear with it.
const QString kFailed = QStringLiteral("网络异常，请稍后再试");

class ToolFailureTest : public ToolsFixture {
protected:
    // Clears the page engine factory that the web-page test installs, so it does not carry over
    // into the next test before the fixture's own teardown runs.
    void TearDown() override {
        pf::WebView::setEngineFactory({});
        ToolsFixture::TearDown();
    }
    // Taps through the window at the view's centre, so hit testing and the control's enabled state
    // decide whether its action fires; laying out first keeps bounds and the conversion to window
    // coordinates current.
    void tapCentre(pf::View* view) {
        ASSERT_NE(view, nullptr);
        window->layoutIfNeeded();
        window->tap(view->convertPoint({view->bounds().width / 2, view->bounds().height / 2}, nullptr));
    }
};

TEST_F(ToolFailureTest, AListScreenEndsItsWaitAndSaysSoForEveryKindOfFailure) {
    struct Screen {
        const char* name;
        std::string method, path;
        std::function<void()> open;
    };
    // Each screen's first request, given as method and path; the directory and the coach stations
    // both POST to kContentList.
    const std::vector<Screen> screens = {
        {"the weather", "GET", kWeatherPath, [this] { show<WeatherViewController>(); }},
        {"the enterprise directory", "POST", kContentList,
         [this] { show<EnterpriseViewController>(); }},
        {"the coach stations", "POST", kContentList,
         [this] { show<LongDistanceViewController>(); }},
    };
    // Every screen is crossed with every failure kind in one window, so with n kinds this runs 3n
    // rounds, each screen opened over the last.
    for (const Screen& s : screens) {
        for (const lqtest::FailureCase& kind : lqtest::failureKinds()) {
            SCOPED_TRACE(std::string(s.name) + ", " + kind.name);
            // Each round starts with no forced reachability and no answers, so nothing set up for
            // the previous screen or kind reaches this one.
            pf::Reachability::setForcedStatus(std::nullopt);
            server.clearAnswers();
            lqtest::failWith(server, kind.kind, s.method, s.path);
            s.open();
            lqtest::letFailureArrive(kind.kind);
            EXPECT_EQ(lqtest::busyIndicators(*window), QStringList());
            // On failure, every message shown is printed, joined with "; ".
            EXPECT_TRUE(lqtest::messagesShown(*window).contains(kFailed)) << lqtest::messagesShown(*window).join("; ").toStdString();
            // Moves the clock on before the next screen is opened.
            advance(2);
        }
    }
}

TEST_F(ToolFailureTest, AFailedWeatherKeepsTheForecastShownUnderItsOwnDistrict) {
    // A one-day forecast, so the table holds exactly one row before the failure.
    server.answer("GET", kWeatherPath,
                  devserver::Answer::json(R"({"result":{"future":[{"week":"星期一","weather":"晴","temperature":"1~9"}]}})"));
    auto screen = show<WeatherViewController>();
    ASSERT_TRUE(answered(kWeatherPath));
    ASSERT_EQ(screen->tableView()->numberOfRowsInSection(0), 1);
    // Kept so the check below can show the selection did not move to the district whose request
    // failed.
    pf::Button* first = screen->selectedBtn();

    // The first answer has already been used, so from here every weather request fails with a
    // server error.
    lqtest::failWith(server, lqtest::FailureKind::ServerError, "GET", kWeatherPath);
    // Tag 3 is a district other than the selected one, so a tap on it sends a request instead of
    // folding the header.
    auto* third = dynamic_cast<pf::Button*>(screen->scrollView()->viewWithTag(3));
    ASSERT_NE(third, nullptr);
    screen->butClick(third);
    lqtest::letFailureArrive(lqtest::FailureKind::ServerError);
    EXPECT_EQ(screen->tableView()->numberOfRowsInSection(0), 1) << "the forecast shown stays";
    EXPECT_EQ(screen->selectedBtn(), first) << "under the district it belongs to";
    EXPECT_FALSE(third->isSelected());
    EXPECT_TRUE(lqtest::messagesShown(*window).contains(kFailed));

    // The district that failed can be asked again (a tap on the chosen one would only fold the header).
    const size_t before = server.requestsTo(kWeatherPath).size();
    // The same unselected button must send exactly one more request, so a failed attempt cannot
    // leave it stuck as already sent.
    screen->butClick(third);
    ASSERT_TRUE(answered(kWeatherPath, before + 1));
}

TEST_F(ToolFailureTest, TheBusQueryGivesItsButtonBackAndSaysSoForEveryKindOfFailure) {
    for (const lqtest::FailureCase& kind : lqtest::failureKinds()) {
        SCOPED_TRACE(kind.name);
        pf::Reachability::setForcedStatus(std::nullopt);
        server.clearAnswers();
        // Requests are cleared as well as answers, because the count below must cover this round
        // only.
        server.clearRequests();
        // Closes any alert from the previous round, so alertText reads the one this round raised.
        pf::AlertView::dismissAll();
        lqtest::failWith(server, kind.kind, "GET", "/bus-data/bus/line");
        auto screen = show<BusViewController>();
        screen->inputView()->setText(QStringLiteral("1路"));
        // tapCentre is used instead of firing the action directly, so a button disabled by the
        // first tap swallows the second.
        tapCentre(screen->chaxunBtn());
        // A second tap while the query is on its way sends nothing more.
        tapCentre(screen->chaxunBtn());
        lqtest::letFailureArrive(kind.kind);
        // At most one, not exactly one, so the check holds however many requests a failure kind
        // lets reach the server.
        EXPECT_LE(server.requestsTo("/bus-data/bus/line").size(), 1u);
        EXPECT_EQ(lqtest::busyIndicators(*window), QStringList());
        EXPECT_TRUE(screen->chaxunBtn()->isEnabled());
        // The bus screen reports a failure with its own alert, read as title|message, instead of
        // kFailed.
        EXPECT_EQ(alertText(), "温馨提示|请求错误，请重试");
    }
}

TEST_F(ToolFailureTest, AWebPageThatCannotLoadEndsItsOverlayAndSaysSo) {
    // Pages load through PageEngine; TearDown removes this factory again.
    pf::WebView::setEngineFactory(lqtest::PageEngine::factory());
    // Addresses where nothing answers.
    configure({{"WebAPI", api()},
               {"Reachability Host", "127.0.0.1"},
               {"Data File", "Net.sqlite"},
               {"Train Site", "http://127.0.0.1:1/train-site"},
               {"Weibo Page", "http://127.0.0.1:1/weibo/lanqu.html"}});
    // Each page is built fresh by its lambda; the train list gets both stations before it is
    // shown.
    struct Page {
        const char* name;
        std::function<std::shared_ptr<pf::ViewController>()> make;
    };
    const std::vector<Page> pages = {
        {"a train result page",
         [] {
             auto list = std::make_shared<TrainListViewController>();
             list->setStartStation("岚渠");
             list->setEndStation("北京");
             return list;
         }},
        {"the microblog", [] { return std::make_shared<SinaWeiboController>(); }},
        {"a scanned web address",
         [] {
             auto page = std::make_shared<ScanfWebViewController>();
             page->setStringValue(QStringLiteral("http://127.0.0.1:1/scanned.html"));
             return page;
         }},
    };
    for (const Page& p : pages) {
        SCOPED_TRACE(p.name);
        show(p.make());
        // The overlay must be up straight after show; otherwise the wait below would pass without
        // proving anything.
        ASSERT_FALSE(lqtest::busyIndicators(*window).isEmpty()) << "the overlay shows while the page loads";
        // Polls until the overlay is gone; if the page never gives up within waitFor's limit, the
        // case fails here.
        ASSERT_TRUE(waitFor([&] { return lqtest::busyIndicators(*window).isEmpty(); }));
        EXPECT_TRUE(lqtest::messagesShown(*window).contains(kFailed));
        advance(2);
    }
}

}  // namespace
