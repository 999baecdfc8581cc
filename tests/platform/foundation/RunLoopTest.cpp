// Hand-backs to main: they run on the main thread or not at all, a drain waits for background
// work and drops its hand-backs, and the application going away ends background work first.
#include "platform/foundation/RunLoop.h"
#include "platform/foundation/RepeatingWork.h"
#include "platform/foundation/RunLoopQueue.h"
#include "platform/foundation/Clock.h"

#include "tests/support/Fixture.h"
#include "tests/support/UntilIdle.h"

#include <QProcess>

#include <atomic>
#include <functional>
#include <thread>

namespace {

using pf::runloop::awaitedCount;
using pf::runloop::background;
using pf::runloop::backgroundRepeating;
using pf::runloop::busyCount;
using pf::runloop::drain;
using pf::runloop::hasQueuedWork;
using pf::runloop::isMainThread;
using pf::runloop::postMain;
using pf::runloop::syncMain;

class RunLoopTest : public lqtest::Fixture {};

TEST_F(RunLoopTest, HandBacksAndPostsFromOtherThreadsRunOnMain) {
    constexpr int kJobs = 24;
    std::atomic<int> workOffMain{0};
    int handedBack = 0;
    int handedBackOffMain = 0;
    for (int i = 0; i < kJobs; ++i) {
        background([&] { workOffMain += isMainThread() ? 0 : 1; },
                   [&] {
                       ++handedBack;
                       handedBackOffMain += isMainThread() ? 0 : 1;
                   });
    }
    int posted = 0;
    int postedOffMain = 0;
    std::thread poster([&] {
        for (int i = 0; i < kJobs; ++i) {
            postMain([&] {
                ++posted;
                postedOffMain += isMainThread() ? 0 : 1;
            });
        }
    });
    poster.join();
    ASSERT_TRUE(waitFor([&] { return handedBack == kJobs && posted == kJobs; }));
    EXPECT_EQ(workOffMain, kJobs);
    EXPECT_EQ(handedBackOffMain, 0);
    EXPECT_EQ(postedOffMain, 0);
    EXPECT_EQ(busyCount(), 0);
}

TEST_F(RunLoopTest, BackgroundCalledFromAWorkerStillHandsBackToMain) {
    bool onMain = false;
    bool done = false;
    std::thread caller([&] {
        background([] {}, [&] {
            onMain = isMainThread();
            done = true;
        });
    });
    caller.join();
    ASSERT_TRUE(waitFor([&] { return done; }));
    EXPECT_TRUE(onMain);
}

TEST_F(RunLoopTest, DrainWaitsForWorkInFlightAndDropsItsHandBack) {
    std::atomic<bool> gate{false};
    std::atomic<bool> started{false};
    std::atomic<bool> ended{false};
    bool handedBack = false;
    background(
        [&] {
            started = true;
            while (!gate) std::this_thread::yield();
            ended = true;
        },
        [&] { handedBack = true; });
    EXPECT_GT(busyCount(), 0) << "background work keeps the run loop busy";
    ASSERT_TRUE(waitFor([&] { return started.load(); }));
    gate = true;
    drain();
    EXPECT_TRUE(ended) << "the work ended before the drain returned";
    EXPECT_EQ(busyCount(), 0);
    ASSERT_TRUE(lqtest::untilIdle());
    EXPECT_FALSE(handedBack);
}

// A camera's reading of frame after frame is in flight like any work (a drain waits for it, tests
// wait for its hand-back), but it is no wait that ends: only the one-off work is awaited.
TEST_F(RunLoopTest, RepeatingWorkIsInFlightButNotAwaitedAndADrainEndsItToo) {
    std::atomic<bool> gate{false};
    int repeatingHandBacks = 0;
    bool onceHandedBack = false;
    backgroundRepeating([&] { while (!gate) std::this_thread::yield(); }, [&] { ++repeatingHandBacks; });
    EXPECT_EQ(busyCount(), 1);
    EXPECT_EQ(awaitedCount(), 0) << "a frame being read is no wait";

    background([] {}, [&] { onceHandedBack = true; });
    EXPECT_EQ(busyCount(), 2);
    EXPECT_EQ(awaitedCount(), 1);
    ASSERT_TRUE(waitFor([&] { return onceHandedBack; }));
    EXPECT_EQ(awaitedCount(), 0);
    EXPECT_EQ(busyCount(), 1) << "the frame is still being read";

    gate = true;
    ASSERT_TRUE(waitFor([&] { return repeatingHandBacks == 1; }));
    EXPECT_EQ(busyCount(), 0);

    // Dropped by a drain while it runs: both counts come back to nothing.
    gate = false;
    backgroundRepeating([&] { while (!gate) std::this_thread::yield(); }, [&] { ++repeatingHandBacks; });
    EXPECT_EQ(busyCount(), 1);
    gate = true;
    drain();
    EXPECT_EQ(busyCount(), 0);
    EXPECT_EQ(awaitedCount(), 0);
    ASSERT_TRUE(lqtest::untilIdle());
    EXPECT_EQ(repeatingHandBacks, 1) << "the dropped hand-back never runs";
}

TEST_F(RunLoopTest, DrainServesAWorkerWaitingOnMainAndDropsWorkNotStarted) {
    std::atomic<bool> served{false};
    std::atomic<bool> servedOnMain{false};
    std::atomic<int> started{0};
    background([&] {
        ++started;
        syncMain([&] {
            servedOnMain = isMainThread();
            served = true;
        });
    });
    // Enough queued work that some of it has not started when the drain comes.
    std::atomic<bool> gate{false};
    for (int i = 0; i < 64; ++i) {
        background([&] {
            ++started;
            while (!gate) std::this_thread::yield();
        });
    }
    ASSERT_TRUE(waitFor([&] { return started.load() > 1; }));
    gate = true;
    drain();
    EXPECT_EQ(busyCount(), 0);
    // The worker waiting on main either got its call served or had not started (and never will).
    const int startedAtDrain = started.load();
    ASSERT_TRUE(lqtest::untilIdle());
    EXPECT_EQ(started.load(), startedAtDrain) << "nothing starts after a drain";
    if (served) {
        EXPECT_TRUE(servedOnMain);
    }
}

TEST_F(RunLoopTest, WorkAfterADrainRunsAndHandsBackAsUsual) {
    drain();
    bool handedBack = false;
    background([] {}, [&] { handedBack = true; });
    EXPECT_TRUE(waitFor([&] { return handedBack; }));
}

// A child process started before (as tests start the devserver) leaves the main queue's locking
// as it was: a worker's post and a drain serving a waiting worker on main stay ordered by the
// queue's mutex (under ThreadSanitizer, the way Qt starts children used to hide it).
TEST_F(RunLoopTest, QueueStaysOrderedAfterAChildProcessRan) {
    QProcess child;
    child.start(QStringLiteral(LQ_SHUTDOWN_HELPER), {});
    ASSERT_TRUE(child.waitForFinished(60000));
    EXPECT_EQ(child.exitCode(), 0);

    std::atomic<bool> gate{false};
    std::atomic<bool> served{false};
    int posted = 0;
    background([&] {
        syncMain([&] { served = true; });
        while (!gate) std::this_thread::yield();
        postMain([&] { ++posted; });
    });
    ASSERT_TRUE(waitFor([&] { return served.load(); }));
    gate = true;
    drain();
    EXPECT_EQ(busyCount(), 0);
    ASSERT_TRUE(waitFor([&] { return posted == 1; }));
}

// A program whose application object goes away while background work is still running, and
// whose worker posts to main once the application has gone.
TEST_F(RunLoopTest, ShutdownEndsBackgroundWorkAndNeverRunsHandBacksOffMain) {
    QProcess helper;
    helper.start(QStringLiteral(LQ_SHUTDOWN_HELPER), {});
    ASSERT_TRUE(helper.waitForFinished(60000));
    const QString out = QString::fromUtf8(helper.readAllStandardOutput()).trimmed();
    EXPECT_EQ(helper.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(helper.exitCode(), 0) << out.toStdString() << helper.readAllStandardError().toStdString();
    EXPECT_EQ(out, QStringLiteral("work ended 8 of 8 before exit; hand-backs 0 after exit, 0 off main; posts after exit 0"));
}

// The tests' "until idle" runs every hop of a chain of posted work, however long, and a timer due
// at this moment, but nothing that falls due later; work that keeps posting itself ends it with
// false instead of a hang.
TEST_F(RunLoopTest, UntilIdleRunsEveryHopAndWhatIsDueNowButNothingLater) {
    for (const int hops : {1, 6, 40}) {
        SCOPED_TRACE(hops);
        int ran = 0;
        std::function<void(int)> post = [&](int left) {
            postMain([&, left] {
                ++ran;
                if (left > 1) post(left - 1);
            });
        };
        post(hops);
        EXPECT_TRUE(hasQueuedWork());
        ASSERT_TRUE(lqtest::untilIdle());
        EXPECT_EQ(ran, hops);
        EXPECT_FALSE(hasQueuedWork());
    }

    bool dueNow = false;
    bool dueLater = false;
    pf::Clock::schedule(0, [&] { postMain([&] { dueNow = true; }); });
    pf::Clock::schedule(0.5, [&] { dueLater = true; });
    ASSERT_TRUE(lqtest::untilIdle());
    EXPECT_TRUE(dueNow);
    EXPECT_FALSE(dueLater);

    bool stop = false;
    std::function<void()> again = [&] {
        if (!stop) postMain(again);
    };
    postMain(again);
    EXPECT_FALSE(lqtest::untilIdle(200));
    stop = true;
    EXPECT_TRUE(lqtest::untilIdle());
}

}  // namespace
