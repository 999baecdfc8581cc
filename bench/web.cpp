// Web pages: the first page of the process (the engine module loaded and its processes started),
// a page in a second view, and the memory of the app with the engine loaded: the app's own peak
// and what the app and the engine's processes hold together once both pages are up (`all_mb`, each
// physical page once; goal: at most 250 MB). Pages come from the devserver: Chinese text and a
// picture, as a detail shows.
#include "bench/tools/ProcessMemory.h"
#include "devserver/DevServer.h"
#include "platform/foundation/Clock.h"
#include "platform/foundation/RunLoop.h"
#include "platform/ui/Screen.h"
#include "platform/ui/WebView.h"
#include "platform/ui/Window.h"
#include "platform/web/WebKit.h"

#include <QApplication>
#include <QBuffer>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QImage>

#include <benchmark/benchmark.h>

#include <unistd.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

constexpr int kLoadBoundMs = 120000;

struct Delegate : pf::WebViewDelegate {
    bool done = false;
    bool failed = false;
    void webViewDidFinishLoad(pf::WebView&) override { done = true; }
    void webViewDidFailLoadWithError(pf::WebView&, const QString&) override { done = failed = true; }
};

std::string page() {
    std::string text;
    for (int i = 0; i < 40; ++i) text += "<p>岚渠古城依山傍水，青石板路两旁是百年老店和茶馆。</p>";
    return "<html><head><meta charset='utf-8'></head><body style='margin:8px;font-size:15px'>"
           "<h2>岚渠古城</h2><img src='/pic.png' style='width:100%'>" + text + "</body></html>";
}

std::string picture() {
    QImage image(640, 400, QImage::Format_RGB32);
    image.fill(QColor(89, 167, 58));
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes.toStdString();
}

// The processes below this one (the engine's).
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

// A "Key:   123 kB" field of a /proc file, in MB.
double fieldMb(int pid, const char* file, const char* key) {
    QFile f(QString("/proc/%1/%2").arg(pid).arg(file));
    if (!f.open(QIODevice::ReadOnly)) return 0;
    for (const QByteArray& line : f.readAll().split('\n')) {
        if (line.startsWith(key)) return line.mid(qstrlen(key)).trimmed().split(' ').first().toDouble() / 1024.0;
    }
    return 0;
}

bool load(pf::WebView& view, Delegate& d, const QUrl& url) {
    d = {};
    view.setDelegate(&d);
    view.loadRequest(url);
    return pf::runloop::runUntil([&] { return d.done && pf::runloop::busyCount() == 0; }, kLoadBoundMs) && !d.failed;
}

void BM_WebPages(benchmark::State& state) {
    devserver::DevServer server;
    server.answer("GET", "/detail.html", devserver::Answer::text(page()));
    server.answer("GET", "/pic.png", devserver::Answer::text(picture(), "image/png"));
    const int port = server.start();
    const QUrl url(QString("http://127.0.0.1:%1/detail.html").arg(port));
    pf::web::install();
    pf::Screen::main().setFourInch(true);
    auto window = std::make_shared<pf::Window>(pf::Screen::main().bounds());
    window->makeKeyAndVisible();
    double firstMs = 0, secondMs = 0;
    for (auto _ : state) {
        Delegate d1, d2;
        auto first = std::make_shared<pf::WebView>(pf::Rect{0, 0, 320, 568});
        window->addSubview(first);
        window->layoutIfNeeded();
        QElapsedTimer t;
        t.start();
        if (!load(*first, d1, url)) {
            state.SkipWithError("the first page did not load");
            return;
        }
        firstMs = t.nsecsElapsed() / 1e6;
        auto second = std::make_shared<pf::WebView>(pf::Rect{0, 0, 320, 568});
        window->addSubview(second);
        window->layoutIfNeeded();
        t.restart();
        if (!load(*second, d2, url)) {
            state.SkipWithError("the second page did not load");
            return;
        }
        secondMs = t.nsecsElapsed() / 1e6;
    }
    // What the processes hold together: each physical page once, however many of them map it
    // (the engine's libraries are mapped in each). Unlike a proportional share, this does not
    // depend on other programs on the machine that map the same libraries.
    const std::vector<int> pids = descendants();
    const bench::ProcessMemory together = bench::measureProcesses(pids);
    state.counters["first_page_ms"] = firstMs;
    state.counters["second_page_ms"] = secondMs;
    state.counters["processes"] = static_cast<double>(pids.size());
    state.counters["app_peak_rss_mb"] = fieldMb(::getpid(), "status", "VmHWM:");
    state.counters["all_mb"] = together.togetherMb;
    state.counters["all_exact"] = together.exact ? 1 : 0;
    state.counters["all_rss_sum_mb"] = together.rssSumMb;
    server.stop();
}
// One run: the engine starts once per process.
BENCHMARK(BM_WebPages)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    pf::web::prepareApplication();
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
