// One full-screen map frame: the demo city's tiles (already loaded), 200 pins and a route line of
// 500 points, painted at 2 pixels per point. Reported beside the 16.7 ms frame budget (goal: a
// quarter of it), for four kinds of frame: the map standing still, the map being dragged (each
// frame a little further), the map being zoomed between two whole levels (a pinch or the wheel),
// and the first frame at another whole level (the line drawn afresh).
#include "devserver/MapData.h"
#include "devserver/MapTiles.h"
#include "platform/foundation/Clock.h"
#include "platform/map/MapView.h"
#include "platform/render/Renderer.h"
#include "platform/ui/Screen.h"
#include "platform/ui/Window.h"

#include <QGuiApplication>

#include <benchmark/benchmark.h>

#include <cmath>
#include <map>

namespace {

constexpr double kFrameBudgetMs = 1000.0 / 60.0;

// Tiles from memory, drawn once from the demo city's map.
class LoadedTiles : public pf::MapTileSource {
public:
    int maximumZoom() const override { return 18; }
    std::shared_ptr<pf::Image> cachedTile(const pf::TileKey& key) const override {
        auto it = tiles.find(key);
        return it == tiles.end() ? nullptr : it->second;
    }
    void loadTile(const pf::TileKey&, Completion done) override { done(nullptr); }
    std::map<pf::TileKey, std::shared_ptr<pf::Image>> tiles;
};

struct Pins : pf::MapViewDelegate {
    std::shared_ptr<pf::OverlayView> mapViewViewForOverlay(pf::MapView&, const std::shared_ptr<pf::Overlay>& o) override {
        auto view = std::make_shared<pf::PolylineView>(std::dynamic_pointer_cast<pf::Polyline>(o));
        view->setStrokeColor({0, 0, 1, 0.7});
        view->setLineWidth(3);
        return view;
    }
};

enum class Motion { Still, Panning, Pinching, NewLevel };

void renderMapScreen(benchmark::State& state, Motion motion) {
    pf::Clock::useVirtual(true);
    pf::Screen::main().setFourInch(true);
    const pf::LocationCoordinate2D centre{30.2485, 120.1560};
    auto window = std::make_shared<pf::Window>(pf::Screen::main().bounds());
    window->makeKeyAndVisible();
    auto map = std::make_shared<pf::MapView>(window->bounds());
    auto tiles = std::make_shared<LoadedTiles>();
    map->setTileSource(tiles);
    Pins pins;
    map->setDelegate(&pins);
    map->setCenterCoordinate(centre);
    map->setZoomLevel(14);
    window->addSubview(map);

    auto data = devserver::map::MapData::load(LQ_SOURCE_DIR "/resources/demo");
    devserver::map::TileRenderer renderer(data, 10, 18);
    // The tiles of the view and of the drag's way, as the remote-image loader keeps them.
    const pf::MapRect seen = map->visibleMapRect();
    const pf::MapRect around{seen.x - seen.width, seen.y - seen.height / 2, seen.width * 3, seen.height * 2};
    for (const pf::TileKey& key : pf::mercator::tilesCovering(around, map->tileZoom())) {
        tiles->tiles[key] = pf::Image::fromQImage(renderer.draw(key.zoom, key.x, key.y, 2), 2.0);
    }
    // 200 pins spread over the screen, and a winding line of 500 points across it.
    const pf::MapRect r = map->visibleMapRect();
    for (int i = 0; i < 200; ++i) {
        const double fx = std::fmod(i * 0.6180339887, 1.0), fy = std::fmod(i * 0.7548776662, 1.0);
        const pf::MapPoint p{r.x + r.width * (0.05 + 0.9 * fx), r.y + r.height * (0.05 + 0.9 * fy)};
        map->addAnnotation(std::make_shared<pf::PointAnnotation>(pf::mercator::coordinateForMapPoint(p), "pin"));
    }
    std::vector<pf::MapPoint> line;
    for (int i = 0; i < 500; ++i) {
        const double t = i / 499.0;
        line.push_back({r.x + r.width * (0.1 + 0.8 * t), r.y + r.height * (0.5 + 0.35 * std::sin(t * 12.0))});
    }
    map->addOverlay(pf::Polyline::withPoints(line));
    window->layoutIfNeeded();

    pf::Renderer::renderWindow(*window, 2.0);
    const pf::MapPoint start = pf::mercator::mapPointForCoordinate(centre);
    int frame = 0;
    for (auto _ : state) {
        ++frame;
        if (motion == Motion::Panning) {
            // Three points a frame to the right and back, within the loaded tiles.
            const int k = frame % 80;
            const double step = (k < 40 ? k : 80 - k) * 3 * map->viewport().unitsPerPoint();
            map->setCenterCoordinate(pf::mercator::coordinateForMapPoint({start.x + step, start.y}));
            window->layoutIfNeeded();
        } else if (motion == Motion::Pinching) {
            map->setZoomLevel(14.0 + (frame % 10) * 0.04);
            window->layoutIfNeeded();
        } else if (motion == Motion::NewLevel) {
            map->setZoomLevel(frame % 2 ? 15.0 : 14.0);
            window->layoutIfNeeded();
        }
        QImage image = pf::Renderer::renderWindow(*window, 2.0);
        benchmark::DoNotOptimize(image.constBits());
    }
    state.counters["frame_budget_ms"] = kFrameBudgetMs;
    state.counters["pins"] = static_cast<double>(map->annotations().size());
    state.counters["line_points"] = static_cast<double>(line.size());
}

void BM_MapFrameStill(benchmark::State& state) { renderMapScreen(state, Motion::Still); }
void BM_MapFramePanning(benchmark::State& state) { renderMapScreen(state, Motion::Panning); }
void BM_MapFramePinching(benchmark::State& state) { renderMapScreen(state, Motion::Pinching); }
void BM_MapFrameNewLevel(benchmark::State& state) { renderMapScreen(state, Motion::NewLevel); }
BENCHMARK(BM_MapFrameStill)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_MapFramePanning)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_MapFramePinching)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_MapFrameNewLevel)->Unit(benchmark::kMillisecond)->MinTime(2.0);

}  // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
