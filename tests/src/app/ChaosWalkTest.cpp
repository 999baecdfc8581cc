// The app against a server that spoils every answer (wrong kinds, nulls, huge and odd texts, deep
// nesting, cut-short bodies, HTML error pages, broken pictures): a walk through the built screens
// (home page, attraction and hotel lists with search, filter and paging, back) for several seeds
// ends cleanly, and the app writes nothing outside its home folder.
#include "devserver/Chaos.h"
#include "devserver/DevServer.h"
#include "tests/support/AppSandbox.h"
#include "tests/support/Fixture.h"

#include <QDir>
#include <QFileInfo>
#include <QProcess>

#include <memory>

namespace {

// Taps and drags in points of the 4-inch screen.
const char* const kWalk = R"(settle
tap 82 411
settle
tap 100 86
type 古镇
tap 244 86
settle
tap 290 42
settle
tap 90 88
settle
tap 290 42
settle
drag 160 520 160 120
settle
drag 160 520 160 120
settle
tap 24 43
settle
tap 238 411
settle
tap 290 42
settle
tap 90 130
settle
tap 290 42
settle
drag 160 520 160 120
settle
tap 100 86
type 酒店
tap 244 86
settle
tap 24 43
settle
drag 160 300 20 300
settle
)";

class ChaosWalkTest : public lqtest::DemoWalkFixture {};

TEST_F(ChaosWalkTest, TheWalkEndsCleanlyAndWritesOnlyIntoTheHome) {
    // The source tree (the bundle's resources) and the sandbox outside the app's home.
    const QString resources = lqtest::sourcePath("resources");
    const QStringList resourcesBefore = lqtest::AppSandbox::snapshot(resources);

    for (const uint64_t seed : {1u, 2u, 3u, 4u, 5u}) {
        SCOPED_TRACE(testing::Message() << "seed " << seed);
        server.setChaos(seed);
        server.clearRequests();
        QDir(sandbox->path("app")).removeRecursively();
        const lqtest::AppSandbox::Run run = sandbox->walk(kWalk);
        ASSERT_TRUE(sandbox->endedCleanly(run));
        EXPECT_GT(server.requests().size(), 5u) << "the walk reached the server";
        EXPECT_TRUE(QFileInfo(sandbox->path("app")).isDir());
    }
    EXPECT_EQ(lqtest::AppSandbox::snapshot(resources), resourcesBefore) << "the bundle's resources changed";
}

}  // namespace
