// Random walks through the app (taps, drags and backs on whatever is on screen, chosen by a seed)
// against a server that spoils every answer the same seed's way: each seed's walk ends cleanly and
// writes nothing outside the app's home. Each seed is a test of its own; long walks run beside the suite (scripts/sanitize).
#include "tests/support/AppSandbox.h"

#include <QProcess>

namespace {

constexpr int kSteps = 30;

class RandomWalkTest : public lqtest::DemoWalkFixture, public testing::WithParamInterface<uint64_t> {};

TEST_P(RandomWalkTest, TheSeedsWalkEndsCleanlyUnderChaos) {
    const uint64_t seed = GetParam();
    server.setChaos(seed);
    const QByteArray script = QStringLiteral("settle\nwalk %1 %2\n").arg(seed).arg(kSteps).toUtf8();
    const lqtest::AppSandbox::Run run = sandbox->walk(script);
    ASSERT_TRUE(sandbox->endedCleanly(run));
    // Every step printed its move and its pause.
    EXPECT_EQ(run.err.count(QStringLiteral("walk %1: ").arg(seed)), 2 * kSteps) << run.err.toStdString();
    EXPECT_GT(server.requests().size(), 5u) << "the walk reached the server";
}

INSTANTIATE_TEST_SUITE_P(Seeds, RandomWalkTest, testing::Values(11u, 23u, 37u));

}  // namespace
