// Scrolling the real lists in the desktop window: the attraction list (去哪玩) and the site search
// (搜索), loaded from the local server with 200, 2,000 or 20,000 rows of picture, title and texts,
// shown in the app's desktop window on an X server of the benchmark's own (Xvfb, 2 pixels per
// point) and dragged through the touch path (a finger moving 3 points a frame, lifted and put down
// again). A frame is measured as the window presents it: the touch, the run loop's turn, the
// table's layout, the compositor's frame into the window's backing store and its flush to the X
// server. Each frame is timed beside an honest hand-written scroller in a window of its own beside
// it (bench::BareScroller: a plain Qt widget that scrolls its backing store and paints, with plain
// QPainter calls, only the strip that comes in and what floats above the list, then presents),
// alternating frame by frame in one run, by CPU time of the thread (the X server's share, moving
// the pixels and taking the painted ones, is left out: both windows ask it for the same). Each
// side's frame includes a turn of the event loop. Reported: our frame,
// the scroller's and their ratio (goal: at most 1.2, and our frame as cheap at 20,000 rows as at
// 200), the pixels each painted a frame, and the pixels where the X server's picture of either
// window differs from the window painted afresh at the end (0: both show what they should).
// Without an X server (no Xvfb) both windows are offscreen, where Qt moves the pixels itself.
#include "BarePainting.h"
#include "devserver/DevServer.h"
#include "platform/foundation/AppHome.h"
#include "platform/foundation/Bundle.h"
#include "platform/foundation/Clock.h"
#include "platform/foundation/PropertyList.h"
#include "platform/foundation/RunLoop.h"
#include "platform/location/LocationSource.h"
#include "platform/net/RemoteImageLoader.h"
#include "platform/render/Renderer.h"
#include "platform/shell/Shell.h"
#include "platform/ui/Screen.h"
#include "platform/ui/Window.h"
#include "platform/ui/controllers/NavigationController.h"
#include "platform/ui/lists/TableView.h"
#include "src/app/AppServices.h"
#include "src/attractions/GoWhereViewController.h"
#include "src/config/AppCache.h"
#include "src/config/SysConfig.h"
#include "src/search/SearchViewController.h"
#include "tests/support/XDisplay.h"

#include <QApplication>
#include <QDir>
#include <QPaintEvent>
#include <QPainter>
#include <QProcess>
#include <QScreen>
#include <QWindow>

#include <benchmark/benchmark.h>
#include <nlohmann/json.hpp>

#include <time.h>
#include <unistd.h>

#include <cstdio>

#include <functional>
#include <memory>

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

// Pixels where two pictures differ in colour (all of them when their sizes differ).
int differingPixels(const QImage& picture, const QImage& expected) {
    if (picture.size() != expected.size()) return expected.width() * expected.height();
    const QImage a = picture.convertToFormat(QImage::Format_RGB32), b = expected.convertToFormat(QImage::Format_RGB32);
    int n = 0;
    for (int y = 0; y < a.height(); ++y) {
        const auto* ra = reinterpret_cast<const QRgb*>(a.constScanLine(y));
        const auto* rb = reinterpret_cast<const QRgb*>(b.constScanLine(y));
        for (int x = 0; x < a.width(); ++x) n += ra[x] != rb[x] ? 1 : 0;
    }
    return n;
}

// The X display the windows are on (empty: offscreen).
QString& displayName() {
    static QString name;
    return name;
}

// What a window shows: the X server's picture of its rectangle, or offscreen, the screen's.
QImage shownPicture(QWidget& widget) {
    if (displayName().isEmpty()) return widget.screen()->grabWindow(widget.winId()).toImage();
    QProcess xwd;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("DISPLAY"), displayName());
    xwd.setProcessEnvironment(env);
    xwd.start(QStringLiteral("xwd"), {"-root", "-silent"});
    if (!xwd.waitForFinished(20000)) return {};
    const QRect at(widget.mapToGlobal(QPoint(0, 0)), widget.size());
    return lqtest::decodeXwd(xwd.readAllStandardOutput()).copy(at);
}

// Counts the pixels of a widget's paint events.
class PaintCounter : public QObject {
public:
    uint64_t pixels = 0;
    bool eventFilter(QObject*, QEvent* e) override {
        if (e->type() == QEvent::Paint) {
            for (const QRect& r : static_cast<QPaintEvent*>(e)->region()) pixels += uint64_t(r.width()) * uint64_t(r.height());
        }
        return false;
    }
};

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

// Until both windows show on the screen and have painted.
bool exposed(QWidget& a, QWidget& b) {
    return pf::runloop::runUntil(
        [&] {
            pf::Clock::advance(1.0 / 60);
            return a.windowHandle() && a.windowHandle()->isExposed() && b.windowHandle() && b.windowHandle()->isExposed();
        },
        kBoundMs);
}

// Our frame in the app's window and the honest scroller's in its own, frame by frame, over
// `frames` frames of dragging.
void dragAndTime(benchmark::State& state, Scene& scene, int frames) {
    pf::Window& window = *scene.window;
    std::unique_ptr<QWidget> ours = pf::shell::desktopWidget(window);
    bench::BareScroller bare(*scene.table, window);
    ours->move(0, 0);
    bare.move(ours->width(), 0);
    ours->show();
    bare.show();
    PaintCounter oursPainted;
    ours->installEventFilter(&oursPainted);
    if (ours->width() != bare.width() || !exposed(*ours, bare)) {
        state.SkipWithError("the windows did not show at 2 pixels per point");
        return;
    }
    bare.frame();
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
        pf::Clock::advance(1.0 / 60);
        QCoreApplication::processEvents();
        bare.frame();
    }
    const uint64_t barePaintedBefore = bare.pixelsPainted;
    const uint64_t oursPaintedBefore = oursPainted.pixels;
    qint64 oursNs = 0, reference = 0, start = 0;
    int count = 0;
    for (auto _ : state) {
        for (int i = 0; i < frames; ++i) {
            // The touch, then the run loop's turn in which the frame falls due (the layout, the
            // compositor's frame into the window), and the window's own update, presented.
            start = threadCpuNanoseconds();
            touch();
            pf::Clock::advance(1.0 / 60);
            QCoreApplication::processEvents();
            oursNs += threadCpuNanoseconds() - start;

            // The scroller's turn of the event loop and its frame.
            start = threadCpuNanoseconds();
            QCoreApplication::processEvents();
            bare.frame();
            reference += threadCpuNanoseconds() - start;
            ++count;
        }
    }
    state.counters["ours_ms"] = oursNs / 1e6 / count;
    state.counters["bare_ms"] = reference / 1e6 / count;
    state.counters["ratio"] = reference > 0 ? double(oursNs) / double(reference) : 0;
    state.counters["painted_px_per_frame"] = double(oursPainted.pixels - oursPaintedBefore) / count;
    state.counters["bare_painted_px_per_frame"] = double(bare.pixelsPainted - barePaintedBefore) / count;
    // What each window shows once the list has come to rest.
    pf::Clock::advance(2);
    QCoreApplication::processEvents();
    bare.frame();
    pf::runloop::runUntil([] { return false; }, 300);  // the X server has taken every request
    state.counters["differs_px"] = differingPixels(shownPicture(*ours), pf::Renderer::renderWindow(window, 2.0));
    QImage bareFresh = pf::Renderer::makeCanvas(window.bounds().size(), 2.0);
    bench::paintBareWindow(bareFresh, window);
    state.counters["bare_differs_px"] = differingPixels(shownPicture(bare), bareFresh);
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
    // The windows on an X server of the benchmark's own, wide enough for both side by side and
    // tall enough for the window at 2 pixels per point; offscreen when there is none.
    std::unique_ptr<lqtest::XDisplay> x;
    if (qEnvironmentVariable("LQ_BENCH_PLATFORM") != QLatin1String("offscreen")) {
        x = std::make_unique<lqtest::XDisplay>(QSize(1280, 1400));
        if (!x->running()) {
            std::fprintf(stderr, "bench_scroll: no X server (%s), the windows are offscreen\n", x->error().toLocal8Bit().constData());
            x.reset();
        }
    }
    // Offscreen, a screen of the same size.
    const std::string screenFile = "/tmp/lanqu-bench-scroll-screen-" + std::to_string(getpid()) + ".json";
    if (x) {
        displayName() = x->name();
        qputenv("DISPLAY", x->name().toLocal8Bit());
        qputenv("QT_QPA_PLATFORM", "xcb");
    } else {
        if (FILE* f = std::fopen(screenFile.c_str(), "w")) {
            std::fputs(R"({"screens": [{"name": "bench", "x": 0, "y": 0, "width": 1280, "height": 1400, "dpr": 1}]})", f);
            std::fclose(f);
        }
        qputenv("QT_QPA_PLATFORM", QByteArray("offscreen:configfile=") + screenFile.c_str());
    }
    QApplication app(argc, argv);
    if (!x) std::remove(screenFile.c_str());
    pf::home::useTemporary();
    pf::bundle::setResourcePath(QStringLiteral(LQ_SOURCE_DIR "/resources"));
    pf::LocationSource::shared().reset();
    benchmark::AddCustomContext("windows", x ? "xcb on Xvfb " + x->name().toStdString() : "offscreen");
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    pf::runloop::drain();
    return 0;
}
