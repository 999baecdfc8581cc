// The app idle in its desktop window: `lanqu-guide` started (offscreen) against the demo content
// server, left to settle, then the processor time it uses over 10 s with nothing changing (all
// threads), beside a bare Qt program that shows a window of the same size and waits, measured over
// the same 10 s. Then screens that hold more than pictures (web pages, a paused clip), reached by
// clicks in the window on an X server of the benchmark's own (Xvfb), measured the same way with
// the web engine's processes (the app's children) added. Goal: under 1% of a core.
#include "bench/tools/AppProcess.h"
#include "devserver/DevServer.h"
#include "tests/support/XDisplay.h"

#include <QByteArray>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QThread>

#include <benchmark/benchmark.h>

#include <csignal>
#include <sys/wait.h>
#include <unistd.h>

#include <functional>
#include <string>
#include <vector>

namespace {

constexpr int kSettleMs = 12000;
constexpr int kMeasureMs = 10000;

// Offscreen, or in a window on the X display `display`.
pid_t start(const std::vector<std::string>& args, const QString& display = {}) {
    std::vector<char*> argv;
    for (const auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    const QByteArray displayName = display.toLocal8Bit();
    const pid_t pid = fork();
    if (pid == 0) {
        if (displayName.isEmpty()) {
            setenv("QT_QPA_PLATFORM", "offscreen", 1);
        } else {
            setenv("QT_QPA_PLATFORM", "xcb", 1);
            setenv("DISPLAY", displayName.constData(), 1);
        }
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

// The process's children, grandchildren and so on (the web engine's processes).
std::vector<pid_t> descendants(pid_t root) {
    std::vector<pid_t> out{root};
    for (size_t i = 0; i < out.size(); ++i) {
        // Each thread's own children (the engine starts its processes from a thread of its own).
        const QString tasks = QStringLiteral("/proc/%1/task").arg(out[i]);
        for (const QString& task : QDir(tasks).entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
            QFile f(tasks + QLatin1Char('/') + task + QStringLiteral("/children"));
            if (!f.open(QIODevice::ReadOnly)) continue;
            for (const QByteArray& child : f.readAll().split(' ')) {
                if (!child.trimmed().isEmpty()) out.push_back(static_cast<pid_t>(child.trimmed().toInt()));
            }
        }
    }
    return out;
}

// Processor seconds of the process and its descendants.
double treeCpuSeconds(pid_t root) {
    double total = 0;
    for (pid_t p : descendants(root)) {
        const double s = cpuSeconds(p);
        if (p == root && s < 0) return -1;
        if (s > 0) total += s;
    }
    return total;
}

// Each reading (processor seconds so far) over `kMeasureMs` of real time, as percent of a core;
// empty when a reading failed (its process ended).
std::vector<double> percentsOverTheMeasure(const std::vector<std::function<double()>>& readings) {
    std::vector<double> before;
    for (const auto& read : readings) before.push_back(read());
    QElapsedTimer t;
    t.start();
    QThread::msleep(kMeasureMs);
    const double seconds = t.nsecsElapsed() / 1e9;
    std::vector<double> out;
    for (size_t i = 0; i < readings.size(); ++i) {
        const double after = readings[i]();
        if (before[i] < 0 || after < 0) return {};
        out.push_back((after - before[i]) / seconds * 100);
    }
    return out;
}

void stop(pid_t pid) {
    kill(pid, SIGTERM);
    int status = 0;
    waitpid(pid, &status, 0);
}

// The demo content server and a home for the app, with the bundled configuration's addresses on
// the server.
struct DemoSetup {
    devserver::DevServer server;
    QTemporaryDir dir;
    std::string origin;
    DemoSetup() {
        server.setDataDir(LQ_SOURCE_DIR "/resources/demo");
        origin = bench::serverOrigin(server.start());
    }
    std::vector<std::string> appArgs() const {
        return {LQ_APP_BIN, "--home", dir.filePath(QStringLiteral("home")).toStdString(), "--server", origin};
    }
};

void BM_IdleWindow(benchmark::State& state) {
    const DemoSetup demo;
    double appPercent = 0, barePercent = 0, startSeconds = 0;
    int n = 0;
    for (auto _ : state) {
        const pid_t app = start(demo.appArgs());
        const pid_t bare = start({LQ_BARE_IDLE_BIN});
        QThread::msleep(kSettleMs);
        const double started = cpuSeconds(app);
        const std::vector<double> percents =
            percentsOverTheMeasure({[app] { return cpuSeconds(app); }, [bare] { return cpuSeconds(bare); }});
        stop(app);
        stop(bare);
        if (percents.empty()) {
            state.SkipWithError("a program ended early");
            return;
        }
        startSeconds += started;
        appPercent += percents[0];
        barePercent += percents[1];
        ++n;
    }
    state.counters["app_cpu_percent"] = appPercent / n;
    state.counters["bare_qt_cpu_percent"] = barePercent / n;
    state.counters["app_startup_cpu_s"] = startSeconds / n;  // what it used to start and settle
}
BENCHMARK(BM_IdleWindow)->Unit(benchmark::kSecond)->Iterations(1);

// Screens reached by taps in the window (points of the 4-inch screen), each after a wait (ms).
struct Tap {
    QPointF at;
    int afterMs;
};
struct Screen {
    const char* name;
    std::vector<Tap> taps;
};
const std::vector<Screen>& screens() {
    static const std::vector<Screen> all{
        {"attraction detail (two web pages)", {{{82, 411}, 4000}, {{160, 160}, 4000}}},
        {"news article (a web page)", {{{238, 487}, 4000}, {{160, 300}, 4000}}},
        // The clip is paused a second into its four.
        {"paused clip", {{{160, 296}, 4000}, {{160, 280}, 4000}, {{18, 544}, 1000}}},
    };
    return all;
}

void BM_IdleScreen(benchmark::State& state) {
    const Screen& screen = screens()[static_cast<size_t>(state.range(0))];
    state.SetLabel(screen.name);
    const DemoSetup demo;
    lqtest::XDisplay x;
    if (!x.running()) {
        state.SkipWithError(x.error().toStdString().c_str());
        return;
    }
    double percent = 0, appPercent = 0;
    size_t processes = 0;
    for (auto _ : state) {
        const pid_t app = start(demo.appArgs(), x.name());
        QRect window;
        for (int i = 0; i < 300 && window.isEmpty(); ++i) {
            QThread::msleep(100);
            for (const auto& w : x.viewableTopLevels()) {
                if (w.name == QLatin1String("\"Lanqu Guide\"")) window = w.rect;
            }
        }
        if (window.isEmpty()) {
            stop(app);
            state.SkipWithError("the window did not show");
            return;
        }
        using M = lqtest::XDisplay::MouseStep;
        for (const Tap& tap : screen.taps) {
            QThread::msleep(static_cast<unsigned long>(tap.afterMs));
            const QPoint at = window.topLeft() + QPoint(int(tap.at.x() * 2), int(tap.at.y() * 2));
            x.mouse({{M::Move, at}, {M::Press, {}}, {M::Release, {}}});
        }
        QThread::msleep(kSettleMs);
        processes = descendants(app).size();
        const std::vector<double> percents =
            percentsOverTheMeasure({[app] { return treeCpuSeconds(app); }, [app] { return cpuSeconds(app); }});
        stop(app);
        if (percents.empty()) {
            state.SkipWithError("the app ended early");
            return;
        }
        percent += percents[0];
        appPercent += percents[1];
    }
    state.counters["cpu_percent_with_engine"] = percent / static_cast<double>(state.iterations());
    state.counters["app_cpu_percent"] = appPercent / static_cast<double>(state.iterations());
    state.counters["processes"] = static_cast<double>(processes);
}
BENCHMARK(BM_IdleScreen)->DenseRange(0, 2)->Unit(benchmark::kSecond)->Iterations(1);

}  // namespace

BENCHMARK_MAIN();
