// Helper of the run-loop tests: background work that is still running when the application
// object goes away. The work is released only as the application is being destroyed, so its
// hand-backs could only run late; once the application has gone a worker posts to main. Prints
// what happened; exits 0 when every rule held.
#include "platform/foundation/RunLoop.h"

#include <QCoreApplication>

#include <atomic>
#include <cstdio>
#include <thread>

namespace {

constexpr int kJobs = 8;
std::atomic<bool> g_gate{false};
std::atomic<bool> g_appGone{false};
std::atomic<int> g_workEnded{0};
std::atomic<int> g_lateHandBacks{0};
std::atomic<int> g_offMainHandBacks{0};
std::atomic<int> g_postsAfterExit{0};

// Registered after the run loop's own shutdown routine, so it runs before it.
void openGate() { g_gate = true; }

}  // namespace

int main(int argc, char** argv) {
    int workEndedAtExit = 0;
    {
        QCoreApplication app(argc, argv);
        for (int i = 0; i < kJobs; ++i) {
            pf::runloop::background(
                [] {
                    while (!g_gate) std::this_thread::yield();
                    g_workEnded++;
                },
                [] {
                    if (g_appGone) g_lateHandBacks++;
                    if (!pf::runloop::isMainThread()) g_offMainHandBacks++;
                });
        }
        qAddPostRoutine(openGate);
    }
    g_appGone = true;
    workEndedAtExit = g_workEnded.load();
    std::thread late([] { pf::runloop::postMain([] { g_postsAfterExit++; }); });
    late.join();
    std::printf("work ended %d of %d before exit; hand-backs %d after exit, %d off main; posts after exit %d\n",
                workEndedAtExit, kJobs, g_lateHandBacks.load(), g_offMainHandBacks.load(), g_postsAfterExit.load());
    const bool ok = workEndedAtExit == kJobs && g_lateHandBacks == 0 && g_offMainHandBacks == 0 && g_postsAfterExit == 0;
    return ok ? 0 : 1;
}
