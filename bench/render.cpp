// Rendering a full screen: a navigation bar over a table of ten rows of picture, title and text,
// painted at 2 pixels per point. Reported beside the 16.7 ms frame budget (goal: a quarter of it),
// and, in alternating frames of one run, beside a bare QPainter drawing of the same content
// (BarePainting.h) and beside the compositor's frame after one row's text changed.
#include "BarePainting.h"
#include "platform/foundation/Clock.h"
#include "platform/render/Compositor.h"
#include "platform/render/Renderer.h"
#include "platform/ui/Image.h"
#include "platform/ui/controllers/NavigationController.h"
#include "platform/ui/Screen.h"
#include "platform/ui/lists/TableView.h"
#include "platform/ui/lists/TableViewCell.h"
#include "platform/ui/Window.h"

#include <QElapsedTimer>
#include <QGuiApplication>
#include <QPainter>

#include <benchmark/benchmark.h>

namespace {

// One 60 Hz frame, 1000 / 60 ≈ 16.67 ms. It is reported beside the timings as a counter.
constexpr double kFrameBudgetMs = 1000.0 / 60.0;

// Builds a 160 by 120 pixel gradient for row i. The hue steps by 37 degrees per row, so row 3 runs
// from hue 111 to hue 171, and each row looks different.
std::shared_ptr<pf::Image> picture(int i) {
    QImage img(160, 120, QImage::Format_ARGB32_Premultiplied);
    QPainter p(&img);
    QLinearGradient g(0, 0, 160, 120);
    g.setColorAt(0, QColor::fromHsv((i * 37) % 360, 120, 230));
    g.setColorAt(1, QColor::fromHsv((i * 37 + 60) % 360, 160, 160));
    p.fillRect(img.rect(), g);
    p.end();
    return pf::Image::fromQImage(img, 2.0);
}

// Serves as both the data source and the delegate. The table is handed a raw pointer to it.
class Rows : public pf::TableViewDataSource, public pf::TableViewDelegate {
public:
    // Every section reports 10 rows.
    int tableViewNumberOfRowsInSection(pf::TableView&, int) override { return 10; }
    std::shared_ptr<pf::TableViewCell> tableViewCellForRowAtIndexPath(pf::TableView& table,
                                                                      const pf::IndexPath& indexPath) override {
        // Reuses a cell queued under "row" when one exists. Otherwise it makes a Subtitle cell
        // under the same identifier, so later dequeues can find it.
        auto cell = table.dequeueReusableCell(QStringLiteral("row"));
        if (!cell) cell = std::make_shared<pf::TableViewCell>(pf::TableViewCellStyle::Subtitle, QStringLiteral("row"));
        const int i = indexPath.row;
        cell->imageView()->setImage(picture(i));
        cell->textLabel()->setText(QStringLiteral("岚渠古城景区 %1").arg(i + 1));
        // The distance grows by 0.7 per row and is shown with one decimal: row 0 gives 1.2 and row
        // 9 gives 7.5.
        cell->detailTextLabel()->setText(QStringLiteral("距离%1km · 古街、石桥与水巷，夜景尤佳").arg(1.2 + i * 0.7, 0, 'f', 1));
        return cell;
    }
    // A fixed height of 50 makes the ten rows 500 points tall in all.
    std::optional<double> tableViewHeightForRowAtIndexPath(pf::TableView&, const pf::IndexPath&) override { return 50; }
};

struct ListScreen {
    // Declared before the window and the table, so it is destroyed after them and outlives the
    // pointers the table holds to it.
    Rows rows;
    std::shared_ptr<pf::Window> window;
    std::shared_ptr<pf::TableView> table;

    ListScreen() {
        pf::Clock::useVirtual(true);
        pf::Screen::main().setFourInch(true);
        window = std::make_shared<pf::Window>(pf::Screen::main().bounds());
        auto list = std::make_shared<pf::ViewController>();
        auto nav = std::make_shared<pf::NavigationController>(list);
        window->setRootViewController(nav);
        window->makeKeyAndVisible();
        list->setTitle(QStringLiteral("去哪玩"));
        // The table takes the list view's bounds, read after the navigation controller is
        // installed and the window made visible.
        table = std::make_shared<pf::TableView>(list->view()->bounds());
        table->setDataSource(&rows);
        table->setDelegate(&rows);
        list->view()->addSubview(table);
        table->reloadData();
        // The screen is loaded and laid out once here, outside any timed loop.
        window->layoutIfNeeded();
    }
};

void BM_RenderListScreen(benchmark::State& state) {
    ListScreen screen;
    for (auto _ : state) {
        QImage frame = pf::Renderer::renderWindow(*screen.window, 2.0);
        // Keeps the frame's pixels in use, so the render cannot be optimised away.
        benchmark::DoNotOptimize(frame.constBits());
    }
    state.counters["frame_budget_ms"] = kFrameBudgetMs;
}
// Iterations continue until at least 2 seconds have run. Results are shown in milliseconds.
BENCHMARK(BM_RenderListScreen)->Unit(benchmark::kMillisecond)->MinTime(2.0);

// Alternating frames: the full repaint, the bare drawing of the same screen, and the compositor's
// frame after one row's text changed.
void BM_AgainstBare(benchmark::State& state) {
    ListScreen screen;
    // One canvas of the window's size at scale 2 is reused by every bare drawing.
    QImage bare = pf::Renderer::makeCanvas(screen.window->bounds().size(), 2.0);
    pf::Compositor compositor(2.0);
    // An untimed first frame, so each timed compositor frame follows an earlier one.
    compositor.render(*screen.window);
    // Sums in nanoseconds. Dividing by 1e6 and by frames gives the mean in ms, so 50,000,000 ns
    // over 20 frames is 2.5 ms.
    qint64 full = 0, reference = 0, changed = 0;
    int frames = 0;
    QElapsedTimer t;
    for (auto _ : state) {
        t.start();
        QImage frame = pf::Renderer::renderWindow(*screen.window, 2.0);
        benchmark::DoNotOptimize(frame.constBits());
        full += t.nsecsElapsed();

        t.start();
        bench::paintBareWindow(bare, *screen.window);
        benchmark::DoNotOptimize(bare.constBits());
        reference += t.nsecsElapsed();

        t.start();
        // frames % 10 visits rows 0 to 9 of section 0 in turn, matching the ten rows.
        screen.table->cellForRowAtIndexPath({0, frames % 10})->detailTextLabel()->setText(
            QStringLiteral("距离%1km · 古街、石桥与水巷").arg(frames));
        compositor.render(*screen.window);
        changed += t.nsecsElapsed();
        ++frames;
    }
    state.counters["full_ms"] = full / 1e6 / frames;
    state.counters["bare_ms"] = reference / 1e6 / frames;
    // Reports 0 rather than dividing when the bare drawing measured nothing.
    state.counters["ratio"] = reference > 0 ? double(full) / double(reference) : 0;
    state.counters["one_row_changed_ms"] = changed / 1e6 / frames;
    state.counters["frame_budget_ms"] = kFrameBudgetMs;
}
BENCHMARK(BM_AgainstBare)->Unit(benchmark::kMillisecond)->MinTime(2.0);

}  // namespace

int main(int argc, char** argv) {
    // Set before QGuiApplication is built, since Qt picks its platform plugin then. Offscreen
    // needs no display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
