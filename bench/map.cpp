// Map frames against a bare QPainter drawing of the same content, in alternating rounds of one
// run. Goal: every case at most 1.5 times the bare drawing, by CPU time over all threads.
//
// The route map: the demo city's tiles (already loaded), pins and a winding route line of 500
// points, at 2 pixels per point. Kinds of frame: standing still, being dragged (a few points a
// frame), being zoomed between two whole levels (a pinch or the wheel), the first frame at the
// next whole level in or out (back and forth between two levels, and a walk through six levels
// and back, so that each frame reaches a level the frame before did not show). With 200 pins over
// the view, and with 1,000 pins over twice its width and height (a quarter of them in sight).
//
// The nearby map: its own pins (an image per kind) for 400, 2,000 or 10,000 places over twice the
// view's width and height, one selected with its attraction callout open, standing still and dragged.
//
// Each round times the app's frame (laid out and rendered by the renderer into a new image), then
// lets the run loop hand back what the frame left to the background queue and waits for it (so
// the app's CPU time holds the work of every thread), then times the bare drawing: the same
// tiles, line (stroked opaque), pins in sight and callout painted straight into a new image of
// the same size.
// Counters: app and bare CPU milliseconds per frame and their ratio (the goal), the same by wall
// time, and the app's frame by wall time alone (the time the frame keeps the user waiting).
#include "devserver/MapData.h"
#include "devserver/MapTiles.h"
#include "platform/foundation/Clock.h"
#include "platform/foundation/RunLoop.h"
#include "platform/map/MapView.h"
#include "platform/render/Renderer.h"
#include "platform/ui/Screen.h"
#include "platform/ui/Window.h"
#include "src/map/HotelAnnotation.h"
#include "src/nearby/CalloutBubble.h"
#include "src/nearby/HotelPopView.h"
#include "src/nearby/HotspotAnnotationView.h"

#include <QFont>
#include <QGuiApplication>
#include <QPainter>
#include <QPainterPath>

#include <benchmark/benchmark.h>

#include <time.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <map>

namespace {

constexpr double kScale = 2.0;
const pf::LocationCoordinate2D kCentre{30.2485, 120.1560};

double processCpuSeconds() {
    timespec ts{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &ts);
    return static_cast<double>(ts.tv_sec) + static_cast<double>(ts.tv_nsec) / 1e9;
}

double wallSeconds() {
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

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

struct RouteLine : pf::MapViewDelegate {
    std::shared_ptr<pf::OverlayView> mapViewViewForOverlay(pf::MapView&, const std::shared_ptr<pf::Overlay>& o) override {
        auto view = std::make_shared<pf::PolylineView>(std::dynamic_pointer_cast<pf::Polyline>(o));
        view->setStrokeColor({0, 0, 1, 0.7});
        view->setLineWidth(3);
        return view;
    }
};

// The nearby map's pins and callouts, as its screen makes them.
struct NearbyPins : pf::MapViewDelegate {
    std::shared_ptr<pf::AnnotationView> mapViewViewForAnnotation(pf::MapView&,
                                                                 const std::shared_ptr<pf::Annotation>& a) override {
        auto* item = dynamic_cast<HotelAnnotation*>(a.get());
        if (!item) return nullptr;
        auto pin = std::make_shared<HotspotAnnotationView>(a, "jdPop");
        pin->setCanShowCallout(true);
        auto pop = HotelPopView::loadTheView();
        pop->title()->setText(item->title());
        auto container = std::make_shared<pf::CalloutView>(pop);
        container->setFrame({0, 0, CalloutBubble::size.width, CalloutBubble::size.height});
        pin->setCalloutView(container);
        return pin;
    }
};

// What the bare drawing paints: each pin's point, picture and the offset of the picture's top
// left from the point (points), the line, and the callout above the selected pin.
struct BarePin {
    pf::MapPoint point;
    QImage picture;
    pf::Point topLeft;
};

struct Scene {
    std::shared_ptr<pf::Window> window;
    std::shared_ptr<pf::MapView> map;
    std::shared_ptr<LoadedTiles> tiles = std::make_shared<LoadedTiles>();
    std::unique_ptr<pf::MapViewDelegate> delegate;
    std::vector<BarePin> pins;
    std::vector<pf::MapPoint> line;
    std::optional<BarePin> callout;  // its point and offset; drawn by hand
    QString calloutTitle;
};

enum class Motion { Still, Panning, Pinching, NewLevel, LevelWalk };

// The zoom levels a walk visits, one a frame.
double walkLevel(int frame) {
    static const double levels[] = {12, 13, 14, 15, 16, 17, 16, 15, 14, 13};
    return levels[frame % 10];
}

void loadTiles(Scene& s, double zoom, double widen) {
    static auto data = devserver::map::MapData::load(LQ_SOURCE_DIR "/resources/demo");
    static devserver::map::TileRenderer renderer(data, 10, 18);
    s.map->setZoomLevel(zoom);
    const pf::MapRect seen = s.map->visibleMapRect();
    const pf::MapRect around{seen.x - seen.width * (widen - 1) / 2, seen.y - seen.height / 2, seen.width * widen,
                             seen.height * 2};
    for (const pf::TileKey& key : pf::mercator::tilesCovering(around, s.map->tileZoom())) {
        if (!s.tiles->tiles.count(key)) {
            s.tiles->tiles[key] = pf::Image::fromQImage(renderer.draw(key.zoom, key.x, key.y, 2), 2.0);
        }
    }
}

Scene makeScene(std::unique_ptr<pf::MapViewDelegate> delegate, Motion motion) {
    pf::Clock::useVirtual(true);
    pf::Screen::main().setFourInch(true);
    Scene s;
    s.window = std::make_shared<pf::Window>(pf::Screen::main().bounds());
    s.window->makeKeyAndVisible();
    s.map = std::make_shared<pf::MapView>(s.window->bounds());
    s.map->setTileSource(s.tiles);
    s.delegate = std::move(delegate);
    s.map->setDelegate(s.delegate.get());
    s.map->setCenterCoordinate(kCentre);
    s.window->addSubview(s.map);
    // The tiles of the view and of the drag's way, as the remote-image loader keeps them; for
    // the walk, those of every level it visits.
    if (motion == Motion::LevelWalk) {
        for (int level = 12; level <= 17; ++level) loadTiles(s, level, 1);
    }
    if (motion == Motion::NewLevel) loadTiles(s, 15, 1);
    loadTiles(s, 14, 3);
    return s;
}

// Pins spread evenly over `spread` times the view's width and height, around its middle.
std::vector<pf::MapPoint> spreadPoints(const pf::MapRect& seen, int count, double spread) {
    std::vector<pf::MapPoint> out;
    for (int i = 0; i < count; ++i) {
        const double fx = std::fmod(i * 0.6180339887, 1.0), fy = std::fmod(i * 0.7548776662, 1.0);
        const double w = seen.width * spread, h = seen.height * spread;
        out.push_back({seen.x + seen.width / 2 - w / 2 + w * (0.025 + 0.95 * fx),
                       seen.y + seen.height / 2 - h / 2 + h * (0.025 + 0.95 * fy)});
    }
    return out;
}

QImage devicePicture(const pf::AnnotationView& view) {
    if (view.image()) return view.image()->bitmap().convertToFormat(QImage::Format_ARGB32_Premultiplied);
    QImage pin(static_cast<int>(pf::PinAnnotationView::pinSize.width * kScale),
               static_cast<int>(pf::PinAnnotationView::pinSize.height * kScale), QImage::Format_ARGB32_Premultiplied);
    pin.fill(Qt::transparent);
    QPainter p(&pin);
    p.scale(kScale, kScale);
    pf::PinAnnotationView::drawPin(p, {0, 0, pf::PinAnnotationView::pinSize.width, pf::PinAnnotationView::pinSize.height},
                                   pf::PinAnnotationView::PinColor::Red);
    return pin;
}

// The bare drawing's record of an annotation on the map: its point, picture and offset.
BarePin barePinFor(pf::MapView& map, const pf::Annotation& a) {
    pf::AnnotationView* view = map.viewForAnnotation(&a);
    const pf::Point off = view->positionOffset();
    const pf::Size size = view->bounds().size();
    return {pf::mercator::mapPointForCoordinate(a.coordinate()), devicePicture(*view),
            {off.x - size.width / 2, off.y - size.height / 2}};
}

Scene routeScene(int pinCount, double spread, Motion motion) {
    Scene s = makeScene(std::make_unique<RouteLine>(), motion);
    const pf::MapRect r = s.map->visibleMapRect();
    for (const pf::MapPoint& p : spreadPoints(r, pinCount, spread)) {
        auto a = std::make_shared<pf::PointAnnotation>(pf::mercator::coordinateForMapPoint(p), "pin");
        s.map->addAnnotation(a);
        s.pins.push_back(barePinFor(*s.map, *a));
    }
    for (int i = 0; i < 500; ++i) {
        const double t = i / 499.0;
        s.line.push_back({r.x + r.width * (0.1 + 0.8 * t), r.y + r.height * (0.5 + 0.35 * std::sin(t * 12.0))});
    }
    s.map->addOverlay(pf::Polyline::withPoints(s.line));
    return s;
}

Scene nearbyScene(int placeCount) {
    Scene s = makeScene(std::make_unique<NearbyPins>(), Motion::Panning);
    const pf::MapRect seen = s.map->visibleMapRect();
    const int kinds[] = {2, 6, 103, 105, 106, 107, 108};
    std::vector<std::shared_ptr<pf::Annotation>> places;
    const std::vector<pf::MapPoint> points = spreadPoints(seen, placeCount, 2.0);
    for (size_t i = 0; i < points.size(); ++i) {
        const pf::LocationCoordinate2D c = pf::mercator::coordinateForMapPoint(points[i]);
        places.push_back(HotelAnnotation::initWithTitle(QStringLiteral("地点%1").arg(i), pf::Value(QString::number(i)),
                                                        c.latitude, c.longitude, pf::Value(kinds[i % 7])));
    }
    s.map->addAnnotations(places);
    for (const auto& a : places) s.pins.push_back(barePinFor(*s.map, *a));
    // The callout of an attraction near the middle.
    auto open = HotelAnnotation::initWithTitle(QStringLiteral("渠湖风景区"), pf::Value(QStringLiteral("2001")),
                                               kCentre.latitude, kCentre.longitude, pf::Value(2));
    s.map->addAnnotation(open);
    s.pins.push_back(barePinFor(*s.map, *open));
    s.map->selectAnnotation(open.get(), false);
    s.calloutTitle = open->title();
    BarePin callout = s.pins.back();
    const pf::AnnotationView* view = s.map->viewForAnnotation(open.get());
    const pf::Point pinTopCentre{callout.topLeft.x + view->bounds().width / 2 + view->calloutOffset().x,
                                 callout.topLeft.y + view->calloutOffset().y};
    callout.topLeft = {pinTopCentre.x - CalloutBubble::size.width / 2, pinTopCentre.y - CalloutBubble::size.height};
    s.callout = callout;
    return s;
}

// Where the frame's camera goes.
void move(Scene& s, Motion motion, int frame, pf::MapPoint start) {
    switch (motion) {
    case Motion::Still: break;
    case Motion::Panning: {
        // Three points a frame to the right and back, within the loaded tiles.
        const int k = frame % 80;
        const double step = (k < 40 ? k : 80 - k) * 3 * s.map->viewport().unitsPerPoint();
        s.map->setCenterCoordinate(pf::mercator::coordinateForMapPoint({start.x + step, start.y}));
        break;
    }
    case Motion::Pinching: s.map->setZoomLevel(14.0 + (frame % 10) * 0.04); break;
    case Motion::NewLevel: s.map->setZoomLevel(frame % 2 ? 15.0 : 14.0); break;
    case Motion::LevelWalk: s.map->setZoomLevel(walkLevel(frame)); break;
    }
}

// The bare drawing: what the frame shows, painted straight into a new image.
QImage bareFrame(const Scene& s, const pf::MapViewport& v, int tileZoom) {
    const pf::Size size = s.window->bounds().size();
    QImage image(static_cast<int>(size.width * kScale), static_cast<int>(size.height * kScale),
                 QImage::Format_ARGB32_Premultiplied);
    QPainter p(&image);
    p.fillRect(image.rect(), pf::MapView::backgroundTint().toQColor());
    // Tiles, each copied to its device pixels.
    const double k = kScale / v.unitsPerPoint();
    for (const pf::TileKey& key : pf::mercator::tilesCovering(v.visibleMapRect(), tileZoom)) {
        auto tile = s.tiles->cachedTile(key);
        if (!tile) continue;
        const pf::MapRect r = pf::mercator::mapRectForTile(key);
        const pf::Point o = v.pointForMapPoint({r.x, r.y});
        const QRectF target(std::round(o.x * kScale), std::round(o.y * kScale), std::round(r.width * k),
                            std::round(r.height * k));
        if (target.width() == tile->bitmap().width()) {
            p.drawImage(target.topLeft(), tile->bitmap());
        } else {
            p.setRenderHint(QPainter::SmoothPixmapTransform, true);
            p.drawImage(target, tile->bitmap());
        }
    }
    // The line, stroked at the view's zoom.
    if (!s.line.empty()) {
        const double unitsPerPoint = v.unitsPerPoint();
        const pf::MapPoint origin = v.mapPointForPoint({0, 0});
        QPainterPath path;
        path.moveTo((s.line[0].x - origin.x) / unitsPerPoint * kScale, (s.line[0].y - origin.y) / unitsPerPoint * kScale);
        for (size_t i = 1; i < s.line.size(); ++i) {
            path.lineTo((s.line[i].x - origin.x) / unitsPerPoint * kScale, (s.line[i].y - origin.y) / unitsPerPoint * kScale);
        }
        p.save();
        p.setRenderHint(QPainter::Antialiasing, true);
        // Opaque: the cheapest stroke there is (a translucent pen costs Qt several times more).
        p.setPen(QPen(QColor(0, 0, 255), 3 * kScale, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        p.drawPath(path);
        p.restore();
    }
    // The pins in sight.
    for (const BarePin& pin : s.pins) {
        const pf::Point at = v.pointForMapPoint(pin.point);
        const QPointF device(std::round((at.x + pin.topLeft.x) * kScale), std::round((at.y + pin.topLeft.y) * kScale));
        if (device.x() >= image.width() || device.y() >= image.height() || device.x() + pin.picture.width() <= 0 ||
            device.y() + pin.picture.height() <= 0) {
            continue;
        }
        p.drawImage(device, pin.picture);
    }
    // The callout: its bubble, title and four buttons.
    if (s.callout) {
        const pf::Point at = v.pointForMapPoint(s.callout->point);
        p.save();
        p.setRenderHint(QPainter::Antialiasing, true);
        p.scale(kScale, kScale);
        p.translate(at.x + s.callout->topLeft.x, at.y + s.callout->topLeft.y);
        const pf::Size b = CalloutBubble::size;
        const double pointer = CalloutBubble::pointerPoints, bodyH = b.height - pointer;
        QPainterPath bubble;
        bubble.addRoundedRect(QRectF(0.5, 0.5, b.width - 1, bodyH - 1), 8, 8);
        QPainterPath tip;
        tip.moveTo(b.width / 2 - pointer, bodyH - 1);
        tip.lineTo(b.width / 2, b.height - 0.5);
        tip.lineTo(b.width / 2 + pointer, bodyH - 1);
        tip.closeSubpath();
        p.setPen(QPen(QColor(160, 160, 160), 1));
        p.setBrush(QColor(255, 255, 255, 250));
        p.drawPath(bubble.united(tip));
        QFont title(QStringLiteral("Noto Sans CJK SC"));
        title.setPixelSize(15);
        title.setBold(true);
        p.setFont(title);
        p.setPen(QColor(40, 40, 40));
        p.drawText(QRectF(10, 8, b.width - 20, 30), Qt::AlignCenter, s.calloutTitle);
        QFont small(QStringLiteral("Noto Sans CJK SC"));
        small.setPixelSize(13);
        p.setFont(small);
        const double w = 44, gap = 5, left = (b.width - 4 * w - 3 * gap) / 2;
        const QString words[] = {QStringLiteral("导航"), QStringLiteral("图片"), QStringLiteral("语音"), QStringLiteral("详情")};
        for (int i = 0; i < 4; ++i) {
            const QRectF r(left + i * (w + gap), 50, w, 32);
            QPainterPath button;
            button.addRoundedRect(r, 4, 4);
            p.fillPath(button, QColor(89, 167, 58));
            p.setPen(Qt::white);
            p.drawText(r, Qt::AlignCenter, words[i]);
        }
        p.restore();
    }
    p.end();
    return image;
}

// Pins whose views are in the window (placed and painted), over the first frames.
int placedPins(const pf::MapView& map) {
    int placed = 0;
    for (const auto& a : map.annotations()) placed += map.viewForAnnotation(a.get())->window() ? 1 : 0;
    return placed;
}

void runFrames(benchmark::State& state, Scene& s, Motion motion) {
    s.map->setZoomLevel(14);
    s.window->layoutIfNeeded();
    pf::Renderer::renderWindow(*s.window, kScale);
    pf::runloop::runUntil([] { return pf::runloop::busyCount() == 0; });
    const pf::MapPoint start = pf::mercator::mapPointForCoordinate(kCentre);
    auto* line = s.map->overlays().empty() ? nullptr
                                           : dynamic_cast<pf::PolylineView*>(s.map->viewForOverlay(s.map->overlays()[0].get()));
    const int layersBefore = line ? line->layersDrawn() : 0;
    double appCpu = 0, appWall = 0, frameWall = 0, bareCpu = 0, bareWall = 0;
    double placed = 0;
    int frame = 0;
    for (auto _ : state) {
        ++frame;
        // The app's frame, then the hand-backs of its background work, waited for.
        double cpu0 = processCpuSeconds(), wall0 = wallSeconds();
        move(s, motion, frame, start);
        s.window->layoutIfNeeded();
        {
            QImage image = pf::Renderer::renderWindow(*s.window, kScale);
            benchmark::DoNotOptimize(image.constBits());
        }
        const double frameEnd = wallSeconds();
        pf::runloop::processEvents();
        if (pf::runloop::busyCount() > 0) pf::runloop::runUntil([] { return pf::runloop::busyCount() == 0; });
        double cpu1 = processCpuSeconds(), wall1 = wallSeconds();
        appCpu += cpu1 - cpu0;
        appWall += wall1 - wall0;
        frameWall += frameEnd - wall0;
        state.SetIterationTime(frameEnd - wall0);
        if (frame <= 20) placed += placedPins(*s.map);
        // The bare drawing of the same view.
        cpu0 = processCpuSeconds();
        wall0 = wallSeconds();
        {
            QImage bare = bareFrame(s, s.map->viewport(), s.map->tileZoom());
            benchmark::DoNotOptimize(bare.constBits());
        }
        bareCpu += processCpuSeconds() - cpu0;
        bareWall += wallSeconds() - wall0;
    }
    const double n = static_cast<double>(state.iterations());
    state.counters["app_cpu_ms"] = appCpu / n * 1000.0;
    state.counters["bare_cpu_ms"] = bareCpu / n * 1000.0;
    state.counters["ratio_cpu"] = bareCpu > 0 ? appCpu / bareCpu : 0;
    state.counters["app_wall_ms"] = appWall / n * 1000.0;
    state.counters["bare_wall_ms"] = bareWall / n * 1000.0;
    state.counters["ratio_wall"] = bareWall > 0 ? appWall / bareWall : 0;
    state.counters["frame_wall_ms"] = frameWall / n * 1000.0;
    state.counters["pins"] = static_cast<double>(s.map->annotations().size());
    state.counters["pins_placed"] = placed / std::min(n, 20.0);
    if (line) state.counters["layers_per_frame"] = (line->layersDrawn() - layersBefore) / n;
}

void BM_MapFrame(benchmark::State& state) {
    const auto motion = static_cast<Motion>(state.range(0));
    const int pins = static_cast<int>(state.range(1));
    // 200 pins over the view; more over twice its width and height.
    Scene s = routeScene(pins, pins > 200 ? 2.0 : 1.0, motion);
    runFrames(state, s, motion);
}

void BM_NearbyMapFrame(benchmark::State& state) {
    const auto motion = static_cast<Motion>(state.range(0));
    Scene s = nearbyScene(static_cast<int>(state.range(1)));
    runFrames(state, s, motion);
}

// Arguments: the motion (0 still, 1 dragged, 2 pinched, 3 the next level back and forth, 4 a walk
// through the levels) and the number of pins.
BENCHMARK(BM_MapFrame)
    ->ArgNames({"motion", "pins"})
    ->Args({0, 200})
    ->Args({1, 200})
    ->Args({2, 200})
    ->Args({3, 200})
    ->Args({4, 200})
    ->Args({0, 1000})
    ->Args({1, 1000})
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->MinTime(2.0);
BENCHMARK(BM_NearbyMapFrame)
    ->ArgNames({"motion", "places"})
    ->Args({0, 400})
    ->Args({1, 400})
    ->Args({0, 2000})
    ->Args({1, 2000})
    ->Args({0, 10000})
    ->Args({1, 10000})
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->MinTime(2.0);

}  // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
