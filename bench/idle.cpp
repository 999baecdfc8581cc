// The app idle in its desktop window: `lanqu-guide` started (offscreen) against the demo content
// server, left to settle, then the processor time it uses over 10 s with nothing changing (all
// threads), beside a bare Qt program that shows a window of the same size and waits, measured over
// the same 10 s. Goal: under 1% of a core.
#include "bench/tools/AppProcess.h"
#include "devserver/DevServer.h"

#include <QByteArray>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QThread>

#include <benchmark/benchmark.h>

#include <csignal>
#include <sys/wait.h>
#include <unistd.h>

#include <string>
#include <vector>

namespace {

constexpr int kSettleMs = 12000;
constexpr int kMeasureMs = 10000;

pid_t start(const std::vector<std::string>& args) {
    std::vector<char*> argv;
    for (const auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    const pid_t pid = fork();
    if (pid == 0) {
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
        execv(argv[0], argv.data());
        _exit(127);
    }
    return pid;
}

// Processor seconds used by the process so far (user and system, all its threads).
double cpuSeconds(pid_t pid) {
    QFile f(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!f.open(QIODevice::ReadOnly)) return -1;
    const QByteArray line = f.readAll();
    const QList<QByteArray> fields = line.mid(line.lastIndexOf(')') + 2).split(' ');
    if (fields.size() < 13) return -1;
    // Fields after the name: state is 0, utime 11, stime 12 (in clock ticks).
    return (fields[11].toDouble() + fields[12].toDouble()) / static_cast<double>(sysconf(_SC_CLK_TCK));
}

void stop(pid_t pid) {
    kill(pid, SIGTERM);
    int status = 0;
    waitpid(pid, &status, 0);
}

void BM_IdleWindow(benchmark::State& state) {
    devserver::DevServer server;
    server.setDataDir(LQ_SOURCE_DIR "/resources/demo");
    const int port = server.start();
    QTemporaryDir dir;
    // The bundle configuration with its loopback addresses on this server's port.
    const QString config = bench::writeConfig(dir.path(), port);
    const std::string home = dir.filePath(QStringLiteral("home")).toStdString();

    double appPercent = 0, barePercent = 0, startSeconds = 0;
    int n = 0;
    for (auto _ : state) {
        const pid_t app = start({LQ_APP_BIN, "--home", home, "--config", config.toStdString()});
        const pid_t bare = start({LQ_BARE_IDLE_BIN});
        QThread::msleep(kSettleMs);
        const double app0 = cpuSeconds(app), bare0 = cpuSeconds(bare);
        QElapsedTimer t;
        t.start();
        QThread::msleep(kMeasureMs);
        const double app1 = cpuSeconds(app), bare1 = cpuSeconds(bare);
        const double seconds = t.nsecsElapsed() / 1e9;
        stop(app);
        stop(bare);
        if (app0 < 0 || app1 < 0 || bare0 < 0 || bare1 < 0) {
            state.SkipWithError("a program ended early");
            return;
        }
        startSeconds += app0;
        appPercent += (app1 - app0) / seconds * 100;
        barePercent += (bare1 - bare0) / seconds * 100;
        ++n;
    }
    state.counters["app_cpu_percent"] = appPercent / n;
    state.counters["bare_qt_cpu_percent"] = barePercent / n;
    state.counters["app_startup_cpu_s"] = startSeconds / n;  // what it used to start and settle
}
BENCHMARK(BM_IdleWindow)->Unit(benchmark::kSecond)->Iterations(1);

}  // namespace

BENCHMARK_MAIN();
