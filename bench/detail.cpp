// The attraction detail: the time from the push of 渠湖风景区 (demo data: four sub-attractions, an
// introduction with two pictures, travel tips) to a laid-out page with both web pages measured,
// beside the same push with the web pages replaced by views of a fixed height (an engine that
// answers at once), in alternating rounds of one run, as a ratio of the medians; also the time
// until nothing is in flight any more (pictures in, the pages' latest frames taken). The first push
// of the process also starts the web engine and is reported on its own. Then the memory: the
// app's own peak with the engine loaded, and what the app and the engine's processes hold
// together, each physical page once (goal: at most 250 MB).
#include "bench/tools/ProcessMemory.h"
#include "devserver/DevServer.h"
#include "platform/foundation/AppHome.h"
#include "platform/foundation/Bundle.h"
#include "platform/foundation/PropertyList.h"
#include "platform/foundation/RunLoop.h"
#include "platform/net/RemoteImageLoader.h"
#include "platform/ui/Screen.h"
#include "platform/ui/Window.h"
#include "platform/ui/controllers/NavigationController.h"
#include "platform/web/WebKit.h"
#include "src/app/AppServices.h"
#include "src/attractions/GoWhereDetailViewController.h"
#include "src/config/AppCache.h"
#include "src/config/SysConfig.h"
#include "src/store/BaseDao.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>

#include <benchmark/benchmark.h>

#include <unistd.h>

#include <algorithm>
#include <vector>

namespace {

constexpr int kBoundMs = 120000;
constexpr int kRounds = 5;

// Pages of a fixed height that finish on the next turns of the main queue.
class FixedEngine : public pf::WebViewEngine {
public:
    void load(pf::WebView& view, const QUrl& url) override { finish(view, url); }
    void loadHTML(pf::WebView& view, const QString&, const QUrl& baseUrl) override { finish(view, baseUrl); }
    QString evaluateJavaScript(pf::WebView&, const QString&) override { return QStringLiteral("400"); }

private:
    static void finish(pf::WebView& view, const QUrl& url) {
        if (!view.engineShouldStart(url, pf::WebViewNavigationType::Other)) return;
        pf::Weak<pf::WebView> weak(&view);
        pf::runloop::postMain([weak] {
            if (pf::WebView* v = weak.get()) v->engineDidStart();
            pf::runloop::postMain([weak] {
                if (pf::WebView* v = weak.get()) v->engineDidFinish();
            });
        });
    }
};

double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v[v.size() / 2];
}

// The processes below this one (the engine's), this one first.
std::vector<int> descendants() {
    std::vector<int> out{static_cast<int>(::getpid())};
    for (bool grew = true; grew;) {
        grew = false;
        for (const QString& name : QDir("/proc").entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
            bool ok = false;
            const int pid = name.toInt(&ok);
            if (!ok || std::find(out.begin(), out.end(), pid) != out.end()) continue;
            QFile stat("/proc/" + name + "/stat");
            if (!stat.open(QIODevice::ReadOnly)) continue;
            const QByteArray line = stat.readAll();
            const QList<QByteArray> fields = line.mid(line.lastIndexOf(')') + 2).split(' ');
            if (fields.size() > 1 && std::find(out.begin(), out.end(), fields[1].toInt()) != out.end()) {
                out.push_back(pid);
                grew = true;
            }
        }
    }
    return out;
}

double fieldMb(int pid, const char* file, const char* key) {
    QFile f(QString("/proc/%1/%2").arg(pid).arg(file));
    if (!f.open(QIODevice::ReadOnly)) return 0;
    for (const QByteArray& line : f.readAll().split('\n')) {
        if (line.startsWith(key)) return line.mid(qstrlen(key)).trimmed().split(' ').first().toDouble() / 1024.0;
    }
    return 0;
}

struct Push {
    double laidOutMs = -1;  // both pages measured, the page stacked, no overlay
    double settledMs = -1;  // and nothing left in flight (answers, pictures, page frames)
};

// Pushes the detail and times it; negative times when it did not get there.
Push pushDetail(pf::Window& window) {
    pf::RemoteImageLoader::shared().clearMemory();
    auto nav = std::make_shared<pf::NavigationController>(std::make_shared<pf::ViewController>());
    window.setRootViewController(nav);
    window.layoutIfNeeded();
    auto screen = std::make_shared<GoWhereDetailViewController>();
    screen->setID(QStringLiteral("2001"));
    Push out;
    QElapsedTimer t;
    t.start();
    nav->pushViewController(screen, false);
    window.layoutIfNeeded();
    if (!pf::runloop::runUntil(
            [&] { return screen->introductionMeasured() && screen->tipsMeasured() && !screen->hud(); }, kBoundMs)) {
        return out;
    }
    out.laidOutMs = t.nsecsElapsed() / 1e6;
    if (!pf::runloop::runUntil([] { return pf::runloop::busyCount() == 0; }, kBoundMs)) return out;
    out.settledMs = t.nsecsElapsed() / 1e6;
    window.layoutIfNeeded();
    if (screen->childAttractionData().size() != 4) out = Push{};
    return out;
}

void BM_AttractionDetail(benchmark::State& state) {
    devserver::DevServer server;
    server.setDataDir(std::string(LQ_SOURCE_DIR) + "/resources/demo");
    const int port = server.start();
    const QString origin = QString("http://127.0.0.1:%1/").arg(port);
    const QString plist = QDir(pf::home::path()).filePath("Info.plist");
    if (!pf::plist::writeFile(pf::Value(pf::Dictionary{{"WebAPI", origin + "api/"}, {"Web IMG", origin},
                                                       {"Reachability Host", "127.0.0.1"},
                                                       {"Data File", "Bench.sqlite"}}),
                              plist)) {
        state.SkipWithError("cannot write the configuration");
        return;
    }
    pf::bundle::setInfoPlistPath(plist);
    SysConfig::reset();
    installAppServices();
    AppCache::setCurrentLocationLat(pf::Value(30.25));
    AppCache::setCurrentLocationLng(pf::Value(120.15));
    pf::Screen::main().setFourInch(true);
    auto window = std::make_shared<pf::Window>(pf::Screen::main().bounds());
    window->makeKeyAndVisible();

    Push first;
    std::vector<double> web, fixed, webSettled, fixedSettled;
    for (auto _ : state) {
        pf::web::install();
        first = pushDetail(*window);
        if (first.settledMs < 0) {
            state.SkipWithError("the first detail was not laid out");
            return;
        }
        for (int round = 0; round < kRounds; ++round) {
            pf::web::install();
            const Push w = pushDetail(*window);
            pf::WebView::setEngineFactory([] { return std::make_unique<FixedEngine>(); });
            const Push f = pushDetail(*window);
            if (w.settledMs < 0 || f.settledMs < 0) {
                state.SkipWithError("a detail was not laid out");
                return;
            }
            web.push_back(w.laidOutMs);
            fixed.push_back(f.laidOutMs);
            webSettled.push_back(w.settledMs);
            fixedSettled.push_back(f.settledMs);
        }
    }
    // Each physical page once, however many of the processes map it.
    const std::vector<int> pids = descendants();
    const bench::ProcessMemory together = bench::measureProcesses(pids);
    state.counters["first_laid_out_ms"] = first.laidOutMs;
    state.counters["web_laid_out_ms"] = median(web);
    state.counters["fixed_laid_out_ms"] = median(fixed);
    state.counters["ratio"] = median(fixed) > 0 ? median(web) / median(fixed) : 0;
    state.counters["web_settled_ms"] = median(webSettled);
    state.counters["fixed_settled_ms"] = median(fixedSettled);
    state.counters["processes"] = static_cast<double>(pids.size());
    state.counters["app_peak_rss_mb"] = fieldMb(::getpid(), "status", "VmHWM:");
    state.counters["all_mb"] = together.togetherMb;
    state.counters["all_exact"] = together.exact ? 1 : 0;
    window.reset();
    BaseDao::reset();
    server.stop();
}
// One run: the engine starts once per process.
BENCHMARK(BM_AttractionDetail)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    pf::web::prepareApplication();
    QApplication app(argc, argv);
    pf::home::useTemporary();
    pf::bundle::setResourcePath(QStringLiteral(LQ_SOURCE_DIR "/resources"));
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    pf::runloop::drain();
    return 0;
}
