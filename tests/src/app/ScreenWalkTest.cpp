// Every tab and every scene of the storyboard "Main", with their main buttons, walked in the app as
// a user would (taps and drags through the window), with no server at all and against a server
// that spoils every answer (several seeds). After each screen settles the script's `idle` asks the
// platform which busy indicators are still up: none may be, since nothing is in flight any more.
// Each walk is one run of the app, which must end cleanly (it is alive to the end) and write
// nothing outside its home folder. Each walk under each server is a test of its own, so they run
// in parallel.
#include "devserver/DevServer.h"
#include "devserver/MemberServices.h"
#include "platform/ui/controllers/Storyboard.h"
#include "src/app/MainStoryboard.h"
#include "src/app/AppServices.h"
#include "tests/support/AppSandbox.h"
#include "tests/support/Fixture.h"

#include <QProcess>
#include <QStringList>

#include <map>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

namespace {

struct Walk {
    std::string name;
    std::string steps;  // script lines after start-up
};

// The tabs and what the home page opens. Points of the 4-inch screen; (24, 43) is the standard back
// item, (300, 42) the home page's search, (24, 43) on the home page its settings.
std::vector<Walk> tabWalks() {
    return {
        {"home", "idle home\n"},
        {"gallery", "tap 32 296\nidle gallery\ndrag 160 500 160 100\nidle gallery paged\ntap 80 200\nidle photo viewer\n"},
        {"virtual_tour", "tap 96 296\nidle virtual tour\n"},
        {"videos", "tap 160 296\nidle videos\ntap 160 150\nidle video\n"},
        {"guides", "tap 224 296\nidle guides\ntap 160 480\nidle food guides\ndrag 160 500 160 100\nidle food guides paged\n"
                   "tap 83 180\nidle guide article\n"},
        {"scan", "tap 288 296\nidle scan\n"},
        {"attractions", "tap 82 411\nidle attractions\ndrag 160 520 160 120\nidle attractions paged\ntap 160 150\n"
                        "idle attraction detail\n"},
        {"hotels", "tap 238 411\nidle hotels\ntap 160 150\nidle hotel detail\n"},
        {"tours", "tap 82 487\nidle tours\ntap 160 150\nidle tour line\n"},
        {"news", "tap 238 487\nidle news\ntap 160 300\nidle news article\n"},
        {"search", "tap 300 42\nidle search\ntap 120 91\ntype 茶\ntap 280 91\nidle search 茶\ndrag 160 500 160 100\n"
                   "idle search paged\ntap 160 200\nidle search result\n"},
        {"settings", "tap 24 43\nidle settings\ntap 160 139\nidle feedback\ntap 160 240\ntype 很好\ntap 160 349\n"
                     "type a@lanqu.cn\ntap 160 348\nidle feedback sent\n"},
        {"tab_topics", "tap 96 544\nidle topics\ntap 160 160\nidle topic\ntap 160 384\nidle topic article\n"},
        {"tab_nearby", "tap 160 544\nidle nearby\n"},
        {"tab_tools", "tap 224 544\nidle tools\ntap 160 89\nidle weather\ntap 105 89\nidle weather district\ntap 30 42\n"
                      "tap 160 139\nidle flight form\ntap 30 42\ntap 160 189\nidle bus page\ntap 30 42\n"
                      "tap 160 239\nidle coaches\ntap 30 42\n"},
        {"tab_tools_pages", "tap 224 544\ntap 160 289\nidle train form\ntap 160 148\ntype 岚渠\ntap 160 200\ntype 北京\n"
                            "tap 160 284\nidle train page\ntap 30 42\ntap 30 42\ntap 160 339\nidle directory\n"
                            "tap 120 86\nidle directory hotels\ntap 30 42\ntap 160 439\nidle wechat\ntap 30 42\n"
                            "tap 160 489\nidle weibo\n"},
        {"tab_member", "tap 288 543\nidle member\ntap 285 42\nidle login\ntap 160 106\ntype demo\ntap 160 162\n"
                       "type lanqu2014\ntap 160 226\nidle logged in\ntap 160 226\ntap 160 226\nidle login again\n"},
        {"tab_member_rows", "tap 288 543\ntap 160 89\nidle downloads\ntap 275 159\nidle map download\ntap 240 86\n"
                           "idle guides to download\ntap 24 43\ntap 160 139\nidle favourites\ntap 24 43\ntap 160 189\n"
                           "idle password\ntap 24 43\ntap 160 239\nidle messages\n"},
    };
}

// The main buttons of a scene, after it is opened; a scene not named here is opened and checked.
const std::map<std::string, std::string>& sceneButtons() {
    static const std::map<std::string, std::string> buttons{
        {"BusViewController", "tap 120 140\ntype 1路\ntap 265 140\nidle bus query\n"},
        {"FullScreenRootViewController", "tap 80 150\nidle panorama\n"},
        {"BeautyDiagramViewController", "drag 160 500 160 100\nidle gallery list paged\n"},
        {"BeautyDiagramDetailViewController", "tap 160 300\nidle picture\n"},
    };
    return buttons;
}

// Every scene of the storyboard "Main" but the tab shell itself (the tabs' walks start there).
// The list is checked against the storyboard below, so a new scene cannot be left out.
const QStringList& walkedScenes() {
    static const QStringList scenes{
        "BeautyDiagramDetailViewController", "BeautyDiagramViewController", "BusViewController",
        "FlightInfoViewController",          "FullScreenRootViewController", "GoToWhereController",
        "LongDistanceInfoViewController",    "MapNavigationViewController",  "SurroundingNavViewController",
        "SurroundingViewController",         "TravelingViewController",
    };
    return scenes;
}

std::vector<Walk> sceneWalks() {
    std::vector<Walk> walks;
    for (const QString& id : walkedScenes()) {
        const std::string scene = id.toStdString();
        std::string steps = "open " + scene + "\nidle " + scene + "\n";
        if (auto it = sceneButtons().find(scene); it != sceneButtons().end()) steps += it->second;
        walks.push_back({"scene_" + scene, steps});
    }
    return walks;
}

std::vector<Walk> allWalks() {
    std::vector<Walk> walks = tabWalks();
    for (Walk& w : sceneWalks()) walks.push_back(std::move(w));
    return walks;
}

// No server (every address leads where nothing listens), or a server spoiling its answers.
struct Server {
    std::string name;
    uint64_t chaosSeed;  // 0: no server
};

Server chaos(uint64_t seed) { return {"chaos_" + std::to_string(seed), seed}; }

// No server and a fixed sample of seeds; `LQ_WALK_SEEDS=FIRST-LAST` walks those seeds instead
// (scripts/chaos-walk walks many that way, beside the suite).
std::vector<Server> servers() {
    const QString range = qEnvironmentVariable("LQ_WALK_SEEDS");
    const QStringList ends = range.split(QLatin1Char('-'));
    bool firstOk = false, lastOk = false;
    const uint64_t first = ends.value(0).toULongLong(&firstOk);
    const uint64_t last = ends.size() == 2 ? ends[1].toULongLong(&lastOk) : first;
    if (!range.isEmpty() && firstOk && (ends.size() == 1 || lastOk) && first > 0 && first <= last) {
        std::vector<Server> seeds;
        for (uint64_t seed = first; seed <= last; ++seed) seeds.push_back(chaos(seed));
        return seeds;
    }
    // 27 answers the gallery with a list that is text beside its areas, 37 the videos with a list
    // of numbers and text (the player opened from it has no clip).
    std::vector<Server> sample{{"no_server", 0}};
    for (uint64_t seed : {21, 22, 23, 27, 37}) sample.push_back(chaos(seed));
    return sample;
}

class ScreenWalkListTest : public lqtest::Fixture {};

TEST_F(ScreenWalkListTest, TheWalkOpensEverySceneOfTheMainStoryboard) {
    installAppServices();
    MainStoryboard::registerScenes();
    const auto main = pf::Storyboard::named(QStringLiteral("Main"));
    ASSERT_NE(main, nullptr);
    QStringList scenes = main->sceneIdentifiers();
    scenes.removeAll(main->initialSceneIdentifier());
    EXPECT_EQ(scenes, walkedScenes());
}

using Param = std::tuple<Server, Walk>;

class ScreenWalkTest : public lqtest::DemoWalkFixture, public testing::WithParamInterface<Param> {
protected:
    // The demo server with the member services, spoiling its answers; or none at all.
    void SetUp() override {
        lqtest::Fixture::SetUp();
        const Server& s = std::get<0>(GetParam());
        QString origin = QStringLiteral("http://127.0.0.1:9");  // nothing listens there
        if (s.chaosSeed) {
            const std::string data = lqtest::sourcePath("resources/demo").toStdString();
            server.setDataDir(data);
            std::string error;
            ASSERT_TRUE(devserver::installMemberServices(server, data, nullptr, &error)) << error;
            server.setChaos(s.chaosSeed);
            ASSERT_GT(server.start(), 0);
            origin = QString::fromStdString(server.origin());
        }
        openSandbox(origin);
    }
};

TEST_P(ScreenWalkTest, EveryScreenEndsItsWaitsLivesOnAndWritesOnlyIntoItsHome) {
    const Server& s = std::get<0>(GetParam());
    const Walk& walk = std::get<1>(GetParam());
    // Start-up settles; with no server its alert "网络异常，请检查..." is answered first.
    std::string script = "settle\n";
    if (!s.chaosSeed) script += "tap 160 322\n";
    script += walk.steps;
    // A guard against a hang, far beyond what a walk takes.
    const lqtest::AppSandbox::Run run = sandbox->walk(QByteArray::fromStdString(script), 100000);
    EXPECT_TRUE(sandbox->endedCleanly(run));
}

void PrintTo(const Server& s, std::ostream* os) { *os << s.name; }
void PrintTo(const Walk& w, std::ostream* os) { *os << w.name; }

std::string paramName(const testing::TestParamInfo<Param>& info) {
    return std::get<1>(info.param).name + "_" + std::get<0>(info.param).name;
}

INSTANTIATE_TEST_SUITE_P(Walks, ScreenWalkTest, testing::Combine(testing::ValuesIn(servers()), testing::ValuesIn(allWalks())),
                         paramName);

}  // namespace
