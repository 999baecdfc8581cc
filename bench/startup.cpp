// Cold start: `lanqu-guide --screenshot` of the start screen (against the demo content server),
// each run in a fresh home (a first start), beside two references run in the same rounds: a bare
// Qt program that paints one frame of four glyphs, and the program a developer would write
// instead (bench_bare_home: Qt Widgets showing the start screen's texts and its first slide
// picture, painted at 2 pixels per point and written as a PNG). Goal: at most 1.5 times the
// Widgets program by CPU time, and the app's peak resident memory at most 120 MB (without the web
// engine). Nine rounds, the three programs in a turning order; the ratios of the totals and the
// median of the rounds' ratios, by wall time and by CPU time (user and system), and the ratio of
// each program's least CPU time of all rounds (`widgets_best_ratio_cpu`): on a loaded machine
// single runs of either program take a third more at times, the least disturbed run the least.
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
    // The bundled configuration's addresses on this server.
    const std::string origin = bench::serverOrigin(port);
    const std::string shot = dir.filePath(QStringLiteral("home.png")).toStdString();

    double appTotal = 0, bareTotal = 0, homeTotal = 0, appCpu = 0, bareCpu = 0, homeCpu = 0, peak = 0;
    double appBestCpu = 1e9, homeBestCpu = 1e9;
    std::vector<double> ratios, cpuRatios, homeRatios, homeCpuRatios;  // of each round
    int n = 0;
    for (auto _ : state) {
        // A fresh home each run: a first start (no store, no cached pictures, no user defaults).
        const std::string home = dir.filePath(QStringLiteral("home%1").arg(n)).toStdString();
        bench::ProgramRun runs[3];
        for (int k = 0; k < 3; ++k) {
            const int which = (n + k) % 3;  // each program first in a third of the rounds
            if (which == 0) runs[0] = bench::runProgram({LQ_APP_BIN, "--home", home, "--server", origin, "--screenshot", shot});
            if (which == 1) runs[1] = bench::runProgram({LQ_BARE_BIN, shot});
            if (which == 2) runs[2] = bench::runProgram({LQ_BARE_HOME_BIN, LQ_SOURCE_DIR "/resources/demo/static/upload/ad/901.jpg", shot});
        }
        const bench::ProgramRun& app = runs[0];
        const bench::ProgramRun& bare = runs[1];
        const bench::ProgramRun& widgets = runs[2];
        if (!app.ok || !bare.ok || !widgets.ok) {
            state.SkipWithError("a program failed");
            break;
        }
        appTotal += app.seconds;
        bareTotal += bare.seconds;
        homeTotal += widgets.seconds;
        appCpu += app.cpuSeconds;
        bareCpu += bare.cpuSeconds;
        homeCpu += widgets.cpuSeconds;
        ratios.push_back(app.seconds / bare.seconds);
        homeRatios.push_back(app.seconds / widgets.seconds);
        if (bare.cpuSeconds > 0) cpuRatios.push_back(app.cpuSeconds / bare.cpuSeconds);
        if (widgets.cpuSeconds > 0) homeCpuRatios.push_back(app.cpuSeconds / widgets.cpuSeconds);
        peak = std::max(peak, app.peakMb);
        appBestCpu = std::min(appBestCpu, app.cpuSeconds);
        homeBestCpu = std::min(homeBestCpu, widgets.cpuSeconds);
        ++n;
    }
    if (n == 0) return;
    state.counters["app_ms"] = appTotal / n * 1000.0;
    state.counters["bare_qt_ms"] = bareTotal / n * 1000.0;
    state.counters["ratio"] = appTotal / bareTotal;
    state.counters["app_cpu_ms"] = appCpu / n * 1000.0;
    state.counters["bare_cpu_ms"] = bareCpu / n * 1000.0;
    state.counters["ratio_cpu"] = bareCpu > 0 ? appCpu / bareCpu : 0;
    state.counters["widgets_ms"] = homeTotal / n * 1000.0;
    state.counters["widgets_cpu_ms"] = homeCpu / n * 1000.0;
    state.counters["widgets_ratio"] = appTotal / homeTotal;
    state.counters["widgets_ratio_cpu"] = homeCpu > 0 ? appCpu / homeCpu : 0;
    state.counters["widgets_best_ratio_cpu"] = homeBestCpu > 0 ? appBestCpu / homeBestCpu : 0;
    // The middle pair: a busy machine slows single runs of either program by half or more.
    auto median = [](std::vector<double> v) {
        if (v.empty()) return 0.0;
        std::sort(v.begin(), v.end());
        return v[v.size() / 2];
    };
    state.counters["median_ratio"] = median(ratios);
    state.counters["median_ratio_cpu"] = median(cpuRatios);
    state.counters["widgets_median_ratio"] = median(homeRatios);
    state.counters["widgets_median_ratio_cpu"] = median(homeCpuRatios);
    state.counters["app_peak_rss_mb"] = peak;
}
BENCHMARK(BM_ColdStart)->Unit(benchmark::kMillisecond)->Iterations(9);

}  // namespace

BENCHMARK_MAIN();
