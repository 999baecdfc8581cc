// The city bus: the station page that the menu opens, the bus data requests, the query screen by
// line and by station, its late answers, and a line's stops.
#include "platform/foundation/Json.h"
#include "platform/ui/controllers/NavigationItem.h"
#include "src/tools/BusLineCell.h"
#include "src/tools/BusLineViewController.h"
#include "src/tools/BusService.h"
#include "src/tools/BusStationViewController.h"
#include "src/tools/BusViewController.h"
#include "src/widgets/CustomNavigationButton.h"
#include "tests/src/tools/ToolsFixture.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QUrlQuery>

using namespace toolstest;

namespace {

// Paths on the test server for the line and station look-ups; answered() and queries() use them to
// find the requests sent there.
constexpr const char* kLinePath = "/bus-data/bus/line";
constexpr const char* kStationPath = "/bus-data/bus/stat";

// Builds a line answer: the name under _id and a stats array of stops, each under its own _id. For
// example, line("55", {"A","B"}) gives {_id:"55", stats:[{_id:"A"},{_id:"B"}]}. Going through JSON
// text gives the value the same form a decoded answer has; a failed decode gives an empty value.
pf::Value line(const QString& name, const QStringList& stops) {
    QJsonArray stats;
    for (const QString& s : stops) stats.append(QJsonObject{{"_id", s}});
    const QJsonObject object{{"_id", name}, {"stats", stats}};
    return pf::json::decode(QJsonDocument(object).toJson()).value_or(pf::Value());
}

class BusTest : public ToolsFixture {
protected:
    // Sets the text and taps the query button, as a user would, so the screen's own check for
    // empty text runs.
    void query(BusViewController& screen, const QString& text) {
        screen.inputView()->setText(text);
        screen.chaxunBtn()->sendActionsForControlEvents(pf::ControlEventTouchUpInside);
    }
    // Reads the row texts of section 0 by asking the table for each cell; a row without a cell
    // counts as an empty string, so the list is as long as the row count.
    static QStringList texts(pf::TableView* table) {
        QStringList out;
        for (int r = 0; r < table->numberOfRowsInSection(0); ++r) {
            pf::TableViewCell* cell = table->cellForRowAtIndexPath({0, r});
            out << (cell ? cell->textLabel()->text() : QString());
        }
        return out;
    }
};

}  // namespace

TEST_F(BusTest, TheMenusStationPageSearchesForTheFixedStation) {
    auto page = std::make_shared<BusStationViewController>();
    page->setStationName("湖滨路");  // handed in, not used
    show(page);
    EXPECT_EQ(page->navigationItem()->title(), "站点查询");
    ASSERT_NE(page->webView(), nullptr);
    const QUrl url = page->webView()->currentUrl();
    // The page loads a fixed search address on the test server with k and a fixed q, not the name
    // handed in above.
    EXPECT_EQ(url.toString(QUrl::RemoveQuery), origin() + "/bus-site/so.php");
    EXPECT_EQ(QUrlQuery(url).queryItemValue("k"), "p");
    EXPECT_EQ(QUrlQuery(url).queryItemValue("q", QUrl::FullyDecoded), "岚渠大厦");
    // A progress overlay is up while the page loads; drain() lets the load finish, and the overlay
    // is gone.
    EXPECT_NE(page->hud(), nullptr);
    drain();
    EXPECT_EQ(page->hud(), nullptr);
}

TEST_F(BusTest, RequestsCarryTheKeyTheCityAndTheName) {
    std::vector<pf::Value> answers;
    auto keep = [&](const pf::Value& v) { answers.push_back(v); };
    // Each call must get its answer before the next one is sent, so each path has exactly one
    // request to check below.
    BusService::requestWithBusName("55", keep);
    ASSERT_TRUE(answered(kLinePath));
    BusService::requestWithStationName("岚渠大厦", keep);
    ASSERT_TRUE(answered(kStationPath));
    BusService::requestWithWechatsuccess(keep);
    ASSERT_TRUE(answered("/api/content/detail.jspx"));
    // Both bus look-ups send the same key and city, with the given text as q.
    EXPECT_EQ(queries(kLinePath), (std::vector<Fields>{{{"key", kBusKey}, {"city", "岚渠"}, {"q", "55"}}}));
    EXPECT_EQ(queries(kStationPath), (std::vector<Fields>{{{"key", kBusKey}, {"city", "岚渠"}, {"q", "岚渠大厦"}}}));
    EXPECT_EQ(server.requestsTo("/api/content/detail.jspx").front().method, "GET");
    // The third request is a GET by a fixed content id that takes no text from the caller.
    EXPECT_EQ(queries("/api/content/detail.jspx"), (std::vector<Fields>{{{"id", "102095"}}}));
    ASSERT_EQ(answers.size(), 3u);
    EXPECT_EQ(answers[0]["reason"].toString(), "请求成功！");  // whole answers are handed on
    EXPECT_EQ(answers[0]["result"].at(0)["_id"].toString(), "55路");
    EXPECT_EQ(answers[2]["title"].toString(), "岚渠旅游官方微信");
    // The key is never written to the log.
    for (const QString& line : pf::logging::captured()) EXPECT_FALSE(line.contains(kBusKey)) << line.toStdString();
}

TEST_F(BusTest, QueryByLineListsTheLinesAndOpensTheirStops) {
    auto screen = show<BusViewController>();
    EXPECT_EQ(screen->navigationItem()->title(), "公交查询");
    // Empty text shows an alert and sends nothing; dismissing it makes sure alertText() later
    // reads only newer alerts.
    query(*screen, "");
    EXPECT_EQ(alertText(), "温馨提示|线路不能为空");
    pf::AlertView::dismissAll();
    EXPECT_TRUE(server.requestsTo(kLinePath).empty());

    // While the request is open the button is disabled and the spinner inside it animates; the
    // answer undoes both.
    query(*screen, "5");
    EXPECT_FALSE(screen->chaxunBtn()->isEnabled());
    EXPECT_TRUE(screen->chaxunActive()->isAnimating());
    EXPECT_EQ(screen->chaxunActive()->superview(), screen->chaxunBtn());
    ASSERT_TRUE(answered(kLinePath));
    EXPECT_TRUE(screen->chaxunBtn()->isEnabled());
    EXPECT_FALSE(screen->chaxunActive()->isAnimating());
    EXPECT_EQ(screen->table()->alpha(), 1);
    // Each line in the server's answer for "5" becomes a row, shown by its _id.
    EXPECT_EQ(texts(screen->table()), (QStringList{"55路", "夜班5路"}));

    // Tapping a row pushes the stop list, and advance(1) lets the push end so top() is the new
    // screen. The first line has six stops, and the row is deselected after the tap.
    screen->table()->tapRowAtIndexPath({0, 0});
    advance(1);
    auto* stops = dynamic_cast<BusLineViewController*>(top());
    ASSERT_NE(stops, nullptr);
    EXPECT_EQ(stops->xianlu()->text(), "55路");
    EXPECT_EQ(stops->table()->numberOfRowsInSection(0), 6);
    EXPECT_FALSE(screen->table()->indexPathForSelectedRow().has_value());
}

TEST_F(BusTest, QueryByStationOpensTheStationPageAndErrorsSaySo) {
    auto screen = show<BusViewController>();
    // right() switches to query by station, which changes the placeholder and the empty-text
    // alert.
    screen->right();
    EXPECT_EQ(screen->inputView()->placeholder(), "请输入站点名称，如岚渠大厦");
    query(*screen, "");
    EXPECT_EQ(alertText(), "温馨提示|站点不能为空");
    pf::AlertView::dismissAll();

    query(*screen, "岚渠大厦");
    // In station mode the table is hidden (alpha 0); the answer opens a station page instead of
    // filling rows.
    EXPECT_EQ(screen->table()->alpha(), 0);
    ASSERT_TRUE(answered(kStationPath));
    advance(1);
    auto* page = dynamic_cast<BusStationViewController*>(top());
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(page->stationName(), "岚渠大厦");
    // The station page gets the whole result array as its data source, two entries here.
    EXPECT_EQ(page->dataSource().toArray().size(), 2u);
    // Popping back lets the same screen send a second query; answered(kStationPath, 2) waits for
    // the second request to that path.
    nav->popViewController(false);
    advance(1);

    // An answer other than success.
    query(*screen, "火星");
    ASSERT_TRUE(answered(kStationPath, 2));
    EXPECT_EQ(alertText(), "温馨提示|请求错误，请重试");
    // After a failed answer the query screen stays on top and the button is enabled again, so the
    // user can retry.
    EXPECT_EQ(top(), screen.get());
    EXPECT_TRUE(screen->chaxunBtn()->isEnabled());
}

TEST_F(BusTest, SwitchingModesClearsTheTextAndDropsTheAnswerUnderWay) {
    auto screen = show<BusViewController>();
    screen->inputView()->setText("55");
    screen->left();  // already by line: nothing changes
    EXPECT_EQ(screen->inputView()->text(), "55");
    EXPECT_FALSE(screen->isZhanDian());

    // Holds every GET to the line path until release(), so the mode can be switched while the
    // request is still open.
    holdAnswers("GET", kLinePath, [](const devserver::Request&) { return true; },
                [](const devserver::Request&) {
                    return devserver::Answer::json(R"({"reason":"请求成功！","result":[{"_id":"55路","stats":[]}]})");
                });
    query(*screen, "55");
    ASSERT_TRUE(heldWaiting());
    // Switching to station mode clears the text and recolours the mode labels: the chosen one
    // green, the other black.
    screen->right();
    EXPECT_TRUE(screen->isZhanDian());
    EXPECT_TRUE(screen->inputView()->text().isEmpty());
    EXPECT_EQ(screen->zhandian()->textColor(), pf::Color::rgb(30, 164, 44));
    EXPECT_EQ(screen->xianlu()->textColor(), pf::Color::black());
    // Once released, the line answer arrives while the screen asks for stations, which is the case
    // the checks below cover.
    release();
    ASSERT_TRUE(answered(kLinePath));
    drain();
    // The line answer neither fills the table nor opens a station page; the button works again.
    EXPECT_EQ(screen->table()->numberOfRowsInSection(0), 0);
    EXPECT_EQ(top(), screen.get());
    EXPECT_EQ(alert(), nullptr);
    EXPECT_TRUE(screen->chaxunBtn()->isEnabled());
}

TEST_F(BusTest, ALinesStopsAreNumberedOnTheRouteLine) {
    struct Case {
        QStringList stops;
        // Per row: top segment shown, bottom segment shown.
        std::vector<std::pair<bool, bool>> segments;
    };
    // With three stops, the first row hides the segment above and the last row hides the one
    // below, so the route line ends at the end stops. A single stop shows only its bottom segment.
    const Case cases[] = {
        {{"A", "B", "C"}, {{false, true}, {true, true}, {true, false}}},
        {{"A"}, {{false, true}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stops.join(",").toStdString());
        auto screen = std::make_shared<BusLineViewController>();
        screen->setDataSource(line("55", c.stops));
        show(screen);
        EXPECT_EQ(screen->navigationItem()->title(), "公交查询");
        ASSERT_EQ(screen->table()->numberOfRowsInSection(0), c.stops.size());
        for (int r = 0; r < static_cast<int>(c.stops.size()); ++r) {
            SCOPED_TRACE(r);
            auto* cell = dynamic_cast<BusLineCell*>(screen->table()->cellForRowAtIndexPath({0, r}));
            ASSERT_NE(cell, nullptr);
            EXPECT_EQ(cell->stationName()->text(), c.stops[r]);
            // Order labels count from 1, so row r shows r + 1.
            EXPECT_EQ(cell->order()->text(), QString::number(r + 1));
            EXPECT_EQ(!cell->top()->isHidden(), c.segments[r].first);
            EXPECT_EQ(!cell->bottom()->isHidden(), c.segments[r].second);
        }
    }
}

TEST_F(BusTest, ALongLineNameWrapsAndPushesTheRouteLineAndTheStopsDown) {
    auto shortName = std::make_shared<BusLineViewController>();
    shortName->setDataSource(line("55路", {"A"}));
    show(shortName);
    const double lineTop = shortName->lineView()->frame().y;
    const double tableTop = shortName->table()->frame().y;
    EXPECT_EQ(shortName->xianlu()->frame().height, 21);
    EXPECT_EQ(lineTop, shortName->xianlu()->frame().maxY());

    auto longName = std::make_shared<BusLineViewController>();
    longName->setDataSource(line("岚渠火车站—渠江大桥—岚渠大厦—鼓楼—湖滨路—湖滨游船码头 旅游专线", {"A"}));
    show(longName);
    // The route line and the table move down by exactly what the long name adds to the label's
    // height.
    const double grown = longName->xianlu()->frame().height - 21;
    EXPECT_GT(grown, 0);
    EXPECT_EQ(longName->lineView()->frame().y, lineTop + grown);
    EXPECT_EQ(longName->table()->frame().y, tableTop + grown);
    // Its back item pops it.
    auto* back = dynamic_cast<CustomNavigationButton*>(longName->navigationItem()->leftBarButtonItem()->customView().get());
    ASSERT_NE(back, nullptr);
    // The back button is 12 by 20 points at the item's origin; tapping it pops the screen.
    EXPECT_EQ(back->button()->frame(), pf::Rect(0, 0, 12, 20));
    back->button()->sendActionsForControlEvents(pf::ControlEventTouchUpInside);
    advance(1);
    EXPECT_NE(top(), longName.get());
}
