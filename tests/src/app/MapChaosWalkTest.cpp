// The map kit's answers from a server that spoils them (lists and objects of the wrong kind deep
// inside a route, a transit plan, a place or the offline city list, besides the other spoilings):
// a walk through the routes by car, on foot and by bus with their step list, the nearby map, a tour
// line with its route through its stops, and the offline downloads, for many seeds, each one run
// of the app that must end cleanly, not hang, and write nothing outside its home.
#include "devserver/DevServer.h"
#include "tests/support/AppSandbox.h"
#include "tests/support/DemoServer.h"

#include <algorithm>
#include <string>
#include <tuple>

namespace {

struct Walk {
    const char* name;
    const char* steps;        // script lines after start-up
    const char* reachedPath;  // a request every run of the walk makes, whatever the answers
};

// Taps in points of the 4-inch screen: (160, 42) the route screen's mode menu, (300, 42) its step
// list, (25, 42) the back item; on the home page (82, 487) the tour lines and (288, 543) tab "我的".
const Walk kWalks[] = {
    {"routes",
     "open SurroundingNavViewController\nsettle\ntap 160 42\nsettle\ntap 165 140\nsettle\ntap 160 42\nsettle\n"
     "tap 165 178\nsettle\ntap 300 42\nsettle\ntap 25 42\nsettle\ntap 160 42\nsettle\ntap 165 102\nsettle\n",
     "/map/osrm/route/v1/driving/"},
    {"tour_line", "tap 82 487\nsettle\ntap 160 150\nsettle\nwait 1\nsettle\ntap 235 267\nsettle\nwait 1\nsettle\n"
                  "drag 160 520 160 300\nsettle\n",
     "/api/content/list.jspx"},
    {"offline_downloads",
     "tap 288 543\nsettle\ntap 160 89\nsettle\ntap 80 86\nsettle\ntap 275 159\nwait 1\nsettle\ntap 240 86\nsettle\n",
     "/map/offline/cities.json"},
};

void PrintTo(const Walk& walk, std::ostream* out) { *out << walk.name; }

using Param = std::tuple<Walk, uint64_t>;

class MapChaosWalkTest : public lqtest::DemoWalkFixture, public testing::WithParamInterface<Param> {
protected:
    // The demo data with the map service, spoiling its answers with the seed.
    void SetUp() override {
        lqtest::Fixture::SetUp();
        std::string error;
        ASSERT_TRUE(lqtest::serveDemoData(server, &error)) << error;
        server.setChaos(std::get<1>(GetParam()));
        ASSERT_GT(server.start(), 0);
        openSandbox(QString::fromStdString(server.origin()));
    }
};

TEST_P(MapChaosWalkTest, TheWalkEndsCleanlyAndWritesOnlyIntoTheHome) {
    const Walk& walk = std::get<0>(GetParam());
    const auto run = sandbox->walk(QByteArray("settle\n") + walk.steps);
    ASSERT_TRUE(sandbox->endedCleanly(run));
    const auto requests = server.requests();
    EXPECT_TRUE(std::any_of(requests.begin(), requests.end(),
                            [&](const devserver::Request& r) { return r.path.rfind(walk.reachedPath, 0) == 0; }))
        << "the walk reached " << walk.reachedPath;
}

// Seeds 1 to 21: before the map kit's readers took a value of the wrong kind for a missing one, 11
// of these 63 runs ended the app (routes 1, 2, 7, 8 and 13; the tour line 15, 19 and 21; the
// offline downloads 11, 17 and 19).
std::string paramName(const testing::TestParamInfo<Param>& info) {
    return std::string(std::get<0>(info.param).name) + "_seed_" + std::to_string(std::get<1>(info.param));
}

INSTANTIATE_TEST_SUITE_P(Seeds, MapChaosWalkTest,
                         testing::Combine(testing::ValuesIn(kWalks), testing::Range<uint64_t>(1, 22)), paramName);

}  // namespace
