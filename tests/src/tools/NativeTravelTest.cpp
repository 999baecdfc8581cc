// The train and flight look-ups on the travel data service, the rows and header made for their
// results, and the flight details screen, which only the storyboard reaches. With
// LQ_SCREENSHOT_DIR set, the details screen is also written there as "tools-flight-info.png".
#include "platform/render/Renderer.h"
#include "platform/ui/controllers/NavigationItem.h"
#include "platform/ui/controllers/Storyboard.h"
#include "src/app/MainStoryboard.h"
#include "src/tools/FlightCell.h"
#include "src/tools/FlightInfoCell.h"
#include "src/tools/FlightInfoViewController.h"
#include "src/tools/FlightService.h"
#include "src/tools/HeaderView.h"
#include "src/tools/TrainCell.h"
#include "src/tools/TrainService.h"
#include "src/widgets/CustomBar.h"
#include "tests/src/tools/ToolsFixture.h"

#include <QDir>
#include <QImage>

using namespace toolstest;

namespace {

// Which service call send() makes: Stations and Number go to TrainService, Flights to
// FlightService.
enum class LookUp { Stations, Number, Flights };

// Path and query of one recorded request, with the query held as Fields so it compares as a whole.
struct Sent {
    std::string path;
    Fields query;
};

class NativeTravelTest : public ToolsFixture {
protected:
    // Sends one look-up and waits until its answer is in; answers what reached the completion.
    std::vector<pf::Value> send(LookUp kind, const QString& a, const QString& b = {}, const QString& c = {}) {
        std::vector<pf::Value> got;
        auto keep = [&got](const pf::Value& result) { got.push_back(result); };
        // The request count before the call lets the wait tell this request from earlier ones in
        // the same test.
        const size_t before = server.requests().size();
        switch (kind) {
        case LookUp::Stations: TrainService::requestWithWithStartstation(a, b, keep); break;
        case LookUp::Number: TrainService::requestWithTrainNumber(a, keep); break;
        case LookUp::Flights: FlightService::requestWithDepart(a, b, c, keep); break;
        }
        // The wait ends once a new request has reached the server and no run-loop work is pending.
        // drain() then delivers any completion queued after that, so got holds every call made.
        EXPECT_TRUE(waitFor([&] { return server.requests().size() > before && pf::runloop::busyCount() == 0; }));
        drain();
        return got;
    }
    Sent lastSent() const {
        const auto all = server.requests();
        // With nothing sent this gives an empty Sent, so a check on it fails by comparison instead
        // of reading past the end.
        if (all.empty()) return {};
        return {all.back().path, Fields(all.back().query.begin(), all.back().query.end())};
    }
};

TEST_F(NativeTravelTest, LookUpsSendTheirQueryWithTheKeyAndHandBackTheResult) {
    // Each value is a query component of its own: "&", "#", "+" and Chinese arrive as typed.
    {
        // A raw "&" or "#" would split or cut the query; seeing both arrive unchanged shows each
        // value is encoded as a component of its own.
        const auto got = send(LookUp::Stations, "岚渠", "新港&南#1");
        EXPECT_EQ(lastSent().path, "/travel-data/train/s2s");
        EXPECT_EQ(lastSent().query, (Fields{{"start", "岚渠"}, {"end", "新港&南#1"}, {"key", kTrainKey}}));
        ASSERT_EQ(got.size(), 1u);
        ASSERT_TRUE(got[0].isArray());
        // The result array is handed over whole: four trains, the first with the fields below.
        ASSERT_EQ(got[0].toArray().size(), 4u);
        const pf::Value& first = got[0].at(0);
        EXPECT_EQ(first["trains"].toString(), "G7512");
        EXPECT_EQ(first["startStation"].toString(), "岚渠");
        EXPECT_EQ(first["endStation"].toString(), "新港&南#1");
        EXPECT_EQ(first["startTime"].toString(), "07:15");
        EXPECT_EQ(first["totalendStation"].toString(), "新港南");
    }
    {
        const auto got = send(LookUp::Number, "D3105");
        EXPECT_EQ(lastSent().path, "/travel-data/train/s");
        EXPECT_EQ(lastSent().query, (Fields{{"name", "D3105"}, {"key", kTrainKey}}));
        ASSERT_EQ(got.size(), 1u);
        EXPECT_EQ(got[0]["trains"].toString(), "D3105");
        EXPECT_EQ(got[0]["trainTypeName"].toString(), "动车组");
    }
    {
        const auto got = send(LookUp::Flights, "岚渠", "北京", "2026-12-24");
        EXPECT_EQ(lastSent().path, "/travel-data/plan/s2s");
        EXPECT_EQ(lastSent().query,
                  (Fields{{"start", "岚渠"}, {"end", "北京"}, {"date", "2026-12-24"}, {"key", kFlightKey}}));
        ASSERT_EQ(got.size(), 1u);
        ASSERT_EQ(got[0].toArray().size(), 3u);
        const pf::Value& first = got[0].at(0);
        EXPECT_EQ(first["flight"].toString(), "LQ8123");
        EXPECT_EQ(first["departAirportCode"].toString(), "LQU");
        EXPECT_EQ(first["arriveAirportCode"].toString(), "PEK");
        EXPECT_EQ(first["departTime"].toString(), "2026-12-24 08:05");
        EXPECT_EQ(first["price"].toString(), "680");
        // The flight entry keeps all 57 keys of the server's record, not only the ones a row
        // shows.
        EXPECT_EQ(first.toDictionary().count(), 57);
    }
}

TEST_F(NativeTravelTest, RefusalsHandBackNoResultAndBrokenAnswersCallNothing) {
    struct Case {
        const char* name;
        LookUp kind;
        QString a, b, c;
        std::optional<devserver::Answer> fixture;  // nothing: the stand-in answers
        int calls;                                 // how often the completion runs
    };
    const char* trainPath = "/travel-data/train/s";
    // Refusals and an array answer still call the completion once. Non-JSON text, a 500 status and
    // a text/plain type call it not at all.
    const Case cases[] = {
        {"unknown train number", LookUp::Number, "Z9", {}, {}, std::nullopt, 1},
        {"empty train number", LookUp::Number, "", {}, {}, std::nullopt, 1},
        {"no route between the cities", LookUp::Flights, "岚渠", "拉萨", "2026-12-24", std::nullopt, 1},
        {"empty destination", LookUp::Stations, "岚渠", "", {}, std::nullopt, 1},
        {"an array answer", LookUp::Number, "G7512", {}, {}, devserver::Answer::json(R"([{"result":1}])"), 1},
        {"not JSON", LookUp::Number, "G7512", {}, {}, devserver::Answer::text("<html>busy</html>", "text/html"), 0},
        {"server error", LookUp::Number, "G7512", {}, {}, devserver::Answer::json(R"({"result":{}})", 500), 0},
        {"a type it does not take", LookUp::Number, "G7512", {}, {},
         devserver::Answer::text(R"({"result":{}})", "text/plain"), 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts from the server's default answers; only cases with a fixture replace
        // the answer for the train-number path.
        server.clearAnswers();
        if (c.fixture) server.answer("GET", trainPath, *c.fixture);
        const auto got = send(c.kind, c.a, c.b, c.c);
        ASSERT_EQ(static_cast<int>(got.size()), c.calls);
        if (c.calls) {
            // A refused look-up hands back an absent or null value, not the server's payload.
            EXPECT_TRUE(got[0].isNothing() || got[0].isNull());
        }
    }
}

TEST_F(NativeTravelTest, WithoutTheKeyTheServiceRefusesAndNoResultComesBack) {
    // Configured with no key setting, each look-up still sends a key parameter, empty, and the
    // completion receives null.
    configure({{"WebAPI", api()}, {"Reachability Host", "127.0.0.1"}, {"Travel Data Service", origin() + "/travel-data"}});
    for (LookUp kind : {LookUp::Stations, LookUp::Number, LookUp::Flights}) {
        SCOPED_TRACE(static_cast<int>(kind));
        const auto got = send(kind, "岚渠", "北京", "2026-12-24");
        EXPECT_EQ(lastSent().query.count("key"), 1u);
        EXPECT_EQ(lastSent().query.at("key"), "");
        ASSERT_EQ(got.size(), 1u);
        EXPECT_TRUE(got[0].isNull());
    }
}

TEST_F(NativeTravelTest, WithoutNetworkNothingIsSent) {
    // With reachability forced to not reachable, all three calls end before sending and never call
    // their completions.
    pf::Reachability::setForcedStatus(pf::Reachability::Status::NotReachable);
    int calls = 0;
    auto count = [&calls](const pf::Value&) { ++calls; };
    TrainService::requestWithWithStartstation("岚渠", "北京", count);
    TrainService::requestWithTrainNumber("G7512", count);
    FlightService::requestWithDepart("岚渠", "北京", "2026-12-24", count);
    drain();
    // drain() runs queued work first; the wait then makes sure nothing started by the calls is
    // still running before the request log is checked.
    EXPECT_TRUE(waitFor([] { return pf::runloop::busyCount() == 0; }));
    EXPECT_TRUE(server.requests().empty());
    EXPECT_EQ(calls, 0);
}

// A table that serves nothing, for taking rows from.
class EmptyRows : public pf::TableViewDataSource {
public:
    // Serves zero rows, so the table holds no cells of its own and every row below comes from the
    // cell classes' factories.
    int tableViewNumberOfRowsInSection(pf::TableView&, int) override { return 0; }
    std::shared_ptr<pf::TableViewCell> tableViewCellForRowAtIndexPath(pf::TableView&, const pf::IndexPath&) override {
        return nullptr;
    }
};

TEST_F(NativeTravelTest, RowsComeFromTheirLayoutsOrTheTablesReuse) {
    pf::TableView table(pf::Rect{0, 0, 320, 400});
    EmptyRows rows;
    table.setDataSource(&rows);

    // With nothing to reuse, each row is the first view of its layout, its labels in place.
    auto train = TrainCell::cellWithTableView(table);
    ASSERT_NE(train, nullptr);
    // Train and flight rows share the identifier "cell", which matters once a layout is registered
    // under it.
    EXPECT_EQ(train->reuseIdentifier(), "cell");
    for (pf::Label* l : {train->trainNumber(), train->type(), train->setOutTime(), train->arriveTime()}) {
        ASSERT_NE(l, nullptr);
        EXPECT_TRUE(l->isDescendantOfView(train.get()));
        EXPECT_TRUE(l->text().isEmpty());
    }
    auto flight = FlightCell::cellWithTableView(table);
    ASSERT_NE(flight, nullptr);
    EXPECT_EQ(flight->reuseIdentifier(), "cell");
    for (pf::Label* l : {flight->name(), flight->shift(), flight->setOut(), flight->arrive(), flight->setOutLabel(),
                         flight->arriveLabel()}) {
        ASSERT_NE(l, nullptr);
        EXPECT_TRUE(l->isDescendantOfView(flight.get()));
    }
    ASSERT_NE(flight->icon(), nullptr);
    // The flight row's icon gets its image from the row's layout.
    EXPECT_NE(flight->icon()->image(), nullptr);

    // Texts set on a row's labels are what the row shows.
    train->trainNumber()->setText("G7512");
    train->setOutTime()->setText("07:15");
    EXPECT_EQ(train->trainNumber()->text(), "G7512");

    // Rows registered under the identifier are reused; a row of another kind under "cell" is not.
    table.registerNib(pf::Nib::named(TrainCell::layoutName), "cell");
    auto reused = TrainCell::cellWithTableView(table);
    ASSERT_NE(reused, nullptr);
    EXPECT_NE(reused, train);
    // The table hands out a train row for "cell", so the flight factory falls back to its own
    // layout and still returns a row.
    EXPECT_NE(FlightCell::cellWithTableView(table), nullptr);  // a TrainCell under "cell": from the layout

    auto info = FlightInfoCell::cellWithTableView(table);
    ASSERT_NE(info, nullptr);
    // The details row has its own identifier. Its content view holds eight pairs of caption and
    // value labels, and every value shows "—".
    EXPECT_EQ(info->reuseIdentifier(), "FlightInfoCell");
    QStringList texts;
    for (const auto& v : info->contentView()->subviews()) {
        if (auto* l = dynamic_cast<pf::Label*>(v.get())) texts << l->text();
    }
    EXPECT_EQ(texts, (QStringList{"航班", "—", "起飞", "—", "到达", "—", "机型", "—",
                                  "票价", "—", "燃油", "—", "机建", "—", "餐食", "—"}));

    auto header = HeaderView::loadTheView();
    ASSERT_NE(header, nullptr);
    EXPECT_EQ(header->frame().height, 50);
    QStringList captions;
    for (const auto& v : header->subviews()) {
        if (auto* l = dynamic_cast<pf::Label*>(v.get())) captions << l->text();
    }
    EXPECT_EQ(captions, QStringList{"航班信息"});
    // Each call builds a new header; none is shared or cached.
    EXPECT_NE(HeaderView::loadTheView(), header);  // a new view each time
}

TEST_F(NativeTravelTest, FlightDetailsAreASceneOfTheMainStoryboard) {
    // Scenes are registered first, so the storyboard named Main can build the details controller
    // from its identifier.
    MainStoryboard::registerScenes();
    auto board = pf::Storyboard::named("Main");
    ASSERT_NE(board, nullptr);
    auto scene = std::dynamic_pointer_cast<FlightInfoViewController>(
        board->instantiateViewController("FlightInfoViewController"));
    ASSERT_NE(scene, nullptr);
    // On a stack with the app's navigation bar, as the tab stacks have it.
    window = std::make_shared<pf::Window>(pf::Screen::main().bounds());
    nav = std::make_shared<pf::NavigationController>();
    nav->setNavigationBarFactory([] { return std::make_shared<CustomBar>(); });
    nav->setViewControllers({std::make_shared<pf::ViewController>()}, false);
    window->setRootViewController(nav);
    window->makeKeyAndVisible();
    nav->pushViewController(scene, false);
    FlightInfoViewController* screen = scene.get();
    // Three rounds of advancing and layout let the push finish and the table load its sections and
    // rows.
    for (int i = 0; i < 3; ++i) {
        advance(1);
        window->layoutIfNeeded();
    }

    EXPECT_EQ(screen->navigationItem()->title(), "航班查询");
    pf::TableView* table = screen->tableView();
    ASSERT_NE(table, nullptr);
    EXPECT_TRUE(table->isDescendantOfView(screen->view()));
    EXPECT_EQ(table->separatorStyle(), pf::TableViewCellSeparatorStyle::None);
    EXPECT_EQ(table->backgroundColor(), pf::Color::rgb(236, 236, 236));
    ASSERT_EQ(table->numberOfSections(), 2);
    // Each section is a 50-point header and one 100-point row, so section s starts at y = 150 * s:
    // 0, then 150.
    double y = 0;
    for (int section = 0; section < 2; ++section) {
        SCOPED_TRACE(section);
        EXPECT_EQ(table->numberOfRowsInSection(section), 1);
        EXPECT_EQ(table->rectForHeaderInSection(section), (pf::Rect{0, y, 320, 50}));
        auto* header = dynamic_cast<HeaderView*>(table->headerViewForSection(section));
        ASSERT_NE(header, nullptr);
        EXPECT_EQ(table->rectForRowAtIndexPath({section, 0}), (pf::Rect{0, y + 50, 320, 100}));
        EXPECT_NE(dynamic_cast<FlightInfoCell*>(table->cellForRowAtIndexPath({section, 0})), nullptr);
        y += 150;
    }
    // Nothing on this screen asks a server for anything.
    EXPECT_TRUE(server.requests().empty());

    // The window renders at twice its point size, so the point (160, 404) is pixel (320, 808).
    // That point is 64 for the bar, 300 for both sections, then 40 into the empty table.
    const QImage image = pf::Renderer::renderWindow(*window);
    ASSERT_FALSE(image.isNull());
    // Under the second section's row, the table's grey shows.
    EXPECT_EQ(image.pixelColor(2 * 160, 2 * (64 + 300 + 40)), QColor(236, 236, 236));
    // A screenshot is saved only when the variable names a folder; the folder is created if it is
    // missing.
    const QString dir = qEnvironmentVariable("LQ_SCREENSHOT_DIR");
    if (!dir.isEmpty()) {
        QDir().mkpath(dir);
        EXPECT_TRUE(image.save(QDir(dir).filePath("tools-flight-info.png"), "PNG", 70));
    }
}

TEST_F(NativeTravelTest, TheDetailsTableFillsEitherScreenUnderTheBar) {
    // On both the 568- and the 480-point screen, the table spans the whole screen from y 0. A top
    // content inset of 64 keeps its rows clear of the bar.
    for (bool fourInch : {true, false}) {
        SCOPED_TRACE(fourInch);
        pf::Screen::main().setFourInch(fourInch);
        auto screen = show<FlightInfoViewController>();
        ASSERT_NE(screen->tableView(), nullptr);
        EXPECT_EQ(screen->tableView()->frame(), (pf::Rect{0, 0, 320, fourInch ? 568.0 : 480.0}));
        EXPECT_EQ(screen->tableView()->contentInset().top, 64);
    }
}

}  // namespace
