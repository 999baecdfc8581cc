// Cold start: `lanqu-guide --screenshot` of the start screen (against the demo content server),
// each run in a fresh home (a first start), beside a bare Qt program that paints one frame, as a
// ratio (goal: at most 2x), and the app's peak resident memory (goal: at most 120 MB without the
// web engine). Nine pairs of runs; the ratios of their totals and the median of the pairs' ratios,
// by wall time and by CPU time (user and system).
#include "bench/tools/AppProcess.h"
#include "devserver/DevServer.h"

#include <QByteArray>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QStringList>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

void BM_ColdStart(benchmark::State& state) {
    devserver::DevServer server;
    server.setDataDir(LQ_SOURCE_DIR "/resources/demo");
    const int port = server.start();
    QTemporaryDir dir;
    // The bundle configuration with its loopback addresses on this server's port.
    const QString config = bench::writeConfig(dir.path(), port);
    const std::string shot = dir.filePath(QStringLiteral("home.png")).toStdString();

    double appTotal = 0, bareTotal = 0, appCpu = 0, bareCpu = 0, peak = 0;
    std::vector<double> ratios, cpuRatios;  // of each pair of runs
    int n = 0;
    for (auto _ : state) {
        // A fresh home each run: a first start (no store, no cached pictures, no user defaults).
        const std::string home = dir.filePath(QStringLiteral("home%1").arg(n)).toStdString();
        const bench::ProgramRun app = bench::runProgram({LQ_APP_BIN, "--home", home, "--config", config.toStdString(), "--screenshot", shot});
        const bench::ProgramRun bare = bench::runProgram({LQ_BARE_BIN, shot});
        if (!app.ok || !bare.ok) {
            state.SkipWithError("a program failed");
            break;
        }
        appTotal += app.seconds;
        bareTotal += bare.seconds;
        appCpu += app.cpuSeconds;
        bareCpu += bare.cpuSeconds;
        ratios.push_back(app.seconds / bare.seconds);
        if (bare.cpuSeconds > 0) cpuRatios.push_back(app.cpuSeconds / bare.cpuSeconds);
        peak = std::max(peak, app.peakMb);
        ++n;
    }
    if (n == 0) return;
    state.counters["app_ms"] = appTotal / n * 1000.0;
    state.counters["bare_qt_ms"] = bareTotal / n * 1000.0;
    state.counters["ratio"] = appTotal / bareTotal;
    state.counters["app_cpu_ms"] = appCpu / n * 1000.0;
    state.counters["bare_cpu_ms"] = bareCpu / n * 1000.0;
    state.counters["ratio_cpu"] = bareCpu > 0 ? appCpu / bareCpu : 0;
    // The middle pair: a busy machine slows single runs of either program by half or more.
    auto median = [](std::vector<double> v) {
        if (v.empty()) return 0.0;
        std::sort(v.begin(), v.end());
        return v[v.size() / 2];
    };
    state.counters["median_ratio"] = median(ratios);
    state.counters["median_ratio_cpu"] = median(cpuRatios);
    state.counters["app_peak_rss_mb"] = peak;
}
BENCHMARK(BM_ColdStart)->Unit(benchmark::kMillisecond)->Iterations(9);

}  // namespace

BENCHMARK_MAIN();
