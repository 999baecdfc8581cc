// Scrolling the real lists: the attraction list (去哪玩) and the site search (搜索), loaded from the
// local server with 200, 2,000 or 20,000 rows of picture, title and texts, dragged through the
// touch path (a finger moving 3 points a frame, lifted and put down again) and drawn by the
// compositor as the desktop window draws it. Each frame is timed beside an honest hand-written
// scroller of the same window (bench::BareScroller: it keeps its canvas, moves the pixels of the
// list that nothing opaque covers and paints with plain QPainter calls only the strip that comes
// in and what floats above the list), alternating frame by frame in one run, by CPU time of the
// thread. Reported: our frame (the touch, the table's layout and the compositor's frame), the
// scroller's and their ratio (goal: at most 1.0, and our frame as cheap at 20,000 rows as at 200),
// the compositor's frame alone and its ratio, the pixels each moved and painted a frame, and the pixels
// where the scroller's last frame differs from the window painted afresh (0: it is honest).
#include "BarePainting.h"
#include "devserver/DevServer.h"
#include "platform/foundation/AppHome.h"
#include "platform/foundation/Bundle.h"
#include "platform/foundation/Clock.h"
#include "platform/foundation/PropertyList.h"
#include "platform/foundation/RunLoop.h"
#include "platform/location/LocationSource.h"
#include "platform/net/RemoteImageLoader.h"
#include "platform/render/Compositor.h"
#include "platform/render/Renderer.h"
#include "platform/ui/Screen.h"
#include "platform/ui/Window.h"
#include "platform/ui/controllers/NavigationController.h"
#include "platform/ui/lists/TableView.h"
#include "src/app/AppServices.h"
#include "src/attractions/GoWhereViewController.h"
#include "src/config/AppCache.h"
#include "src/config/SysConfig.h"
#include "src/search/SearchViewController.h"

#include <QApplication>
#include <QDir>
#include <QPainter>

#include <benchmark/benchmark.h>
#include <nlohmann/json.hpp>

#include <time.h>

#include <functional>

namespace {

constexpr int kBoundMs = 120000;
constexpr double kStepPoints = 3;   // a finger's move per frame (6 pixels)
constexpr int kStrokeFrames = 80;   // frames of one stroke before the finger is put down again
constexpr int kWarmUpFrames = 720;  // untimed frames before the timed ones (three runs of 240)

qint64 threadCpuNanoseconds() {
    timespec ts{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
    return static_cast<qint64>(ts.tv_sec) * 1000000000 + ts.tv_nsec;
}

// Pixels where two canvases differ.
int differingPixels(const QImage& a, const QImage& b) {
    int n = 0;
    for (int y = 0; y < a.height(); ++y) {
        const auto* ra = reinterpret_cast<const QRgb*>(a.constScanLine(y));
        const auto* rb = reinterpret_cast<const QRgb*>(b.constScanLine(y));
        for (int x = 0; x < a.width(); ++x) n += ra[x] != rb[x] ? 1 : 0;
    }
    return n;
}

// One page holding every row: title, address, telephone, place and one of the demo pictures.
std::string pageOf(int rows, const std::string& origin) {
    nlohmann::json list = nlohmann::json::array();
    for (int i = 0; i < rows; ++i) {
        const int spot = 2001 + i % 20;
        list.push_back({{"id", std::to_string(10000 + i)},
                        {"title", "岚渠景点 " + std::to_string(i + 1) + " · 古街与水巷"},
                        {"desc", "岚渠城西的一泓碧水，三面环山，一面临城，古街、石桥与水巷相连。"},
                        {"titleImg", origin + "upload/jd/" + std::to_string(spot) + "_1.jpg"},
                        {"attr",
                         {{"addr", "岚渠市湖滨区环湖北路" + std::to_string(i + 1) + "号"},
                          {"phone", "0571-8702" + std::to_string(1000 + i % 9000)},
                          {"lat", std::to_string(30.20 + (i % 50) * 0.002)},
                          {"lng", std::to_string(120.10 + (i % 40) * 0.002)}}}});
    }
    return nlohmann::json{{"list", list}, {"pager", {{"pageNo", 1}, {"totalPage", 1}}}}.dump();
}

struct Scene {
    std::shared_ptr<pf::Window> window;
    std::shared_ptr<pf::NavigationController> nav;
    pf::TableView* table = nullptr;
};

// Our frame and the honest scroller's, frame by frame, over `frames` frames of dragging.
void dragAndTime(benchmark::State& state, Scene& scene, int frames) {
    pf::Window& window = *scene.window;
    pf::Compositor compositor(2.0);
    compositor.render(window);
    QImage bare = pf::Renderer::makeCanvas(window.bounds().size(), 2.0);
    bench::BareScroller scroller(*scene.table);
    scroller.frame(bare, window);
    const double top = 150, bottom = top + kStepPoints * kStrokeFrames;
    double y = bottom;
    bool down = false;
    double direction = -1;  // up the list first, then back down at its end
    // One frame's touch: the finger moves on, or is put down again, or lifts at the stroke's end.
    auto touch = [&] {
        if (!down) {
            y = direction < 0 ? bottom : top;
            window.touchDown({160, y});
            down = true;
        }
        y += direction * kStepPoints;
        window.touchMove({160, y});
        if ((direction < 0 && y <= top) || (direction > 0 && y >= bottom)) {
            window.touchUp({160, y});
            down = false;
            const pf::Point offset = scene.table->contentOffset();
            if (offset.y >= scene.table->maximumContentOffset().y - 1) direction = 1;
            if (offset.y <= scene.table->minimumContentOffset().y + 1) direction = -1;
        }
    };
    // Untimed strokes first, as far as the timed ones go: every row picture of the demo set is
    // then fetched and decoded once, and the timed frames show the list as it scrolls from then on
    // (a picture's first load is the network and the background queue, not the frame).
    for (int i = 0; i < kWarmUpFrames; ++i) {
        touch();
        pf::Clock::advance(1.0 / 60);
        pf::runloop::runUntil([] { return pf::runloop::busyCount() == 0; }, kBoundMs);
        compositor.render(window);
        scroller.frame(bare, window);
    }
    const uint64_t barePaintedBefore = scroller.pixelsPainted;
    const uint64_t bareMovedBefore = scroller.pixelsMoved;
    const pf::Compositor::Counters before = compositor.counters();
    qint64 ours = 0, frameOnly = 0, reference = 0, start = 0;
    int count = 0;
    for (auto _ : state) {
        for (int i = 0; i < frames; ++i) {
            start = threadCpuNanoseconds();
            touch();
            pf::Clock::advance(1.0 / 60);  // the run loop's turn: posted layout, timers due
            const qint64 rendering = threadCpuNanoseconds();
            compositor.render(window);
            const qint64 end = threadCpuNanoseconds();
            ours += end - start;
            frameOnly += end - rendering;

            start = threadCpuNanoseconds();
            scroller.frame(bare, window);
            reference += threadCpuNanoseconds() - start;
            benchmark::DoNotOptimize(bare.constBits());
            ++count;
        }
    }
    QImage fresh = pf::Renderer::makeCanvas(window.bounds().size(), 2.0);
    bench::paintBareWindow(fresh, window);
    state.counters["ours_ms"] = ours / 1e6 / count;
    state.counters["bare_ms"] = reference / 1e6 / count;
    state.counters["ratio"] = reference > 0 ? double(ours) / double(reference) : 0;
    // The compositor's frame alone (without the touch, the scroll view and the table's layout).
    state.counters["frame_ms"] = frameOnly / 1e6 / count;
    state.counters["frame_ratio"] = reference > 0 ? double(frameOnly) / double(reference) : 0;
    state.counters["moved_px_per_frame"] = double(compositor.counters().pixelsMoved - before.pixelsMoved) / count;
    state.counters["painted_px_per_frame"] = double(compositor.counters().pixelsPainted - before.pixelsPainted) / count;
    state.counters["bare_moved_px_per_frame"] = double(scroller.pixelsMoved - bareMovedBefore) / count;
    state.counters["bare_painted_px_per_frame"] = double(scroller.pixelsPainted - barePaintedBefore) / count;
    state.counters["bare_differs_px"] = differingPixels(bare, fresh);
}

// The server, the configuration and the app's services, once per process.
devserver::DevServer& server() {
    static devserver::DevServer* s = [] {
        auto* srv = new devserver::DevServer;
        srv->setDataDir(std::string(LQ_SOURCE_DIR) + "/resources/demo");
        srv->start();
        return srv;
    }();
    return *s;
}

bool configure() {
    const QString origin = QString("http://127.0.0.1:%1/").arg(server().port());
    const QString plist = QDir(pf::home::path()).filePath("Info.plist");
    if (!pf::plist::writeFile(pf::Value(pf::Dictionary{{"WebAPI", origin + "api/"}, {"Web IMG", origin},
                                                       {"Search Server", origin},
                                                       {"Reachability Host", "127.0.0.1"},
                                                       {"Data File", "Bench.sqlite"}}),
                              plist)) {
        return false;
    }
    pf::bundle::setInfoPlistPath(plist);
    SysConfig::reset();
    installAppServices();
    AppCache::setCurrentLocationLat(pf::Value(30.25));
    AppCache::setCurrentLocationLng(pf::Value(120.15));
    return true;
}

// Shows the screen in a navigation stack with `rows` rows loaded and their pictures in.
template <class Screen>
bool show(Scene& scene, int rows, const char* path, const std::function<pf::TableView*(Screen&)>& tableOf) {
    pf::Clock::useVirtual(false);
    const std::string origin = "http://127.0.0.1:" + std::to_string(server().port()) + "/";
    // The server compresses answers of the bare JSON type for clients that accept it, and the app
    // accepts brotli, which the server runs at its slowest setting: at 2,000 rows that was 60% of
    // the benchmark's samples, and 20,000 rows could miss the load's bound. With the charset named
    // the answer goes out as it is, so the list loads in a moment and a profile of the benchmark
    // shows the frames rather than the server.
    auto answer = std::make_shared<const devserver::Answer>(
        devserver::Answer{200, pageOf(rows, origin), "application/json; charset=utf-8"});
    for (const char* method : {"GET", "POST"}) {
        server().answerWith(method, path, [answer](const devserver::Request&) { return *answer; });
    }
    pf::Screen::main().setFourInch(true);
    scene.window = std::make_shared<pf::Window>(pf::Screen::main().bounds());
    scene.nav = std::make_shared<pf::NavigationController>(std::make_shared<pf::ViewController>());
    scene.window->setRootViewController(scene.nav);
    scene.window->makeKeyAndVisible();
    auto screen = std::make_shared<Screen>();
    scene.nav->pushViewController(screen, false);
    scene.window->layoutIfNeeded();
    scene.table = tableOf(*screen);
    const bool loaded = pf::runloop::runUntil(
        [&] { return scene.table->numberOfRowsInSection(0) >= rows && pf::runloop::busyCount() == 0; }, kBoundMs);
    if (!loaded) return false;
    // The pictures of the first screens in, then time stands still unless a frame moves it.
    pf::runloop::runUntil([] { return pf::runloop::busyCount() == 0; }, kBoundMs);
    pf::Clock::useVirtual(true);
    scene.window->layoutIfNeeded();
    return true;
}

void BM_AttractionList(benchmark::State& state) {
    const int rows = static_cast<int>(state.range(0));
    Scene scene;
    if (!configure() || !show<GoWhereViewController>(scene, rows, "/api/hotspot/list.jspx",
                                                     [](GoWhereViewController& s) { return s.tableView(); })) {
        state.SkipWithError("the list did not load");
        return;
    }
    dragAndTime(state, scene, 240);
    scene.window.reset();
}

void BM_SiteSearch(benchmark::State& state) {
    const int rows = static_cast<int>(state.range(0));
    Scene scene;
    if (!configure() || !show<SearchViewController>(scene, rows, "/api/home/search.jspx",
                                                    [](SearchViewController& s) { return s.tableView(); })) {
        state.SkipWithError("the search did not load");
        return;
    }
    dragAndTime(state, scene, 240);
    scene.window.reset();
}

BENCHMARK(BM_AttractionList)->Arg(200)->Arg(2000)->Arg(20000)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_SiteSearch)->Arg(200)->Arg(2000)->Arg(20000)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    pf::home::useTemporary();
    pf::bundle::setResourcePath(QStringLiteral(LQ_SOURCE_DIR "/resources"));
    pf::LocationSource::shared().reset();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    pf::runloop::drain();
    return 0;
}
