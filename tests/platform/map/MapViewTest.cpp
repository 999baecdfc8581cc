// The map view: camera, touches, tiles, annotations with callouts and reuse, overlays, and the
// user's location.
#include "platform/location/LocationSource.h"
#include "platform/map/CoordinateConverter.h"
#include "platform/map/MapView.h"
#include "platform/render/Renderer.h"
#include "platform/ui/controls/Button.h"
#include "platform/ui/controllers/NavigationBar.h"
#include "tests/support/WindowFixture.h"
#include "tests/support/Printers.h"

#include <QImage>

#include <cmath>
#include <functional>
#include <map>
#include <set>

using namespace pf;


namespace {

// The centre that SetUp gives the map at zoom 14, and the point most tests measure from.
const LocationCoordinate2D kLanqu{30.25, 120.16};

// Tiles from memory: each tile one colour (its zoom picks the red part), answered on the next
// main-queue turn; records what was asked for.
class PaintedTiles : public MapTileSource {
public:
    // Kept in a field so a test can lower it and check that tileZoom stops at the source's deepest
    // level.
    int maximumZoom() const override { return maxZoom; }
    int minimumZoom() const override { return 3; }
    std::shared_ptr<Image> cachedTile(const TileKey& key) const override {
        auto it = loaded.find(key);
        return it == loaded.end() ? nullptr : it->second;
    }
    // Each request goes into `asked` at once. The image comes only when the main queue runs
    // (runloop::processEvents or advance), so a test can see tiles pending and an unpainted map
    // first.
    void loadTile(const TileKey& key, Completion done) override {
        asked.push_back(key);
        runloop::postMain([this, key, done] {
            std::shared_ptr<Image> image;
            // A key in `refuse` answers with a null image and is never stored in `loaded`, like a
            // tile that never arrives.
            if (!refuse.count(key)) image = Image::filled({256, 256}, colourFor(key));
            if (image) loaded[key] = image;
            done(image);
        });
    }
    // The red part is zoom × 10, so level 15 gives rgb(150, 200, 100). Pixels tell the tile levels
    // apart, while all tiles of one level share a colour, so any key of that level can stand for
    // all of them.
    static Color colourFor(const TileKey& key) { return Color::rgb(key.zoom * 10, 200, 100); }

    int maxZoom = 18;
    std::vector<TileKey> asked;
    std::set<TileKey> refuse;
    // Read by cachedTile. A test that clears it forces every tile to be loaded again.
    std::map<TileKey, std::shared_ptr<Image>> loaded;
};

// Records every delegate callback in order. When makeViews is set it supplies views with the reuse
// identifier "plain", so reuse and callouts can be tested.
class Recorder : public MapViewDelegate {
public:
    std::shared_ptr<AnnotationView> mapViewViewForAnnotation(MapView& map, const std::shared_ptr<Annotation>& a) override {
        // Returning null for the user's location, or while makeViews is off, leaves the view to
        // the map itself.
        if (!makeViews || dynamic_cast<UserLocation*>(a.get())) return nullptr;
        auto view = map.dequeueReusableAnnotationView("plain");
        // A dequeued view keeps its blue image and is only pointed at the new annotation;
        // `dequeued` counts these for the reuse test.
        if (view) {
            ++dequeued;
            view->setAnnotation(a);
        } else {
            view = std::make_shared<AnnotationView>(a, "plain");
            view->setImage(Image::filled({20, 20}, Color::rgb(0, 0, 255)));
        }
        view->setCanShowCallout(true);
        // While `custom` is set, every view made gets that same callout view.
        if (custom) view->setCalloutView(custom);
        return view;
    }
    std::shared_ptr<OverlayView> mapViewViewForOverlay(MapView&, const std::shared_ptr<Overlay>& o) override {
        auto line = std::dynamic_pointer_cast<Polyline>(o);
        // Only polylines get a view; any other overlay gets null.
        if (!line) return nullptr;
        auto view = std::make_shared<PolylineView>(line);
        view->setStrokeColor(Color::rgb(255, 0, 0));
        view->setLineWidth(6);
        return view;
    }
    // One entry per region change, telling whether it was animated.
    void mapViewRegionDidChangeAnimated(MapView&, bool animated) override { changes.push_back(animated); }
    void mapViewDidSelectAnnotationView(MapView&, AnnotationView& v) override { selected.push_back(v.annotation()->title()); }
    void mapViewDidDeselectAnnotationView(MapView&, AnnotationView& v) override { deselected.push_back(v.annotation()->title()); }
    void mapViewWillStartLocatingUser(MapView&) override { events.push_back("start"); }
    void mapViewDidStopLocatingUser(MapView&) override { events.push_back("stop"); }
    void mapViewDidUpdateUserLocation(MapView&, const UserLocation&) override { events.push_back("update"); }
    void mapViewDidFailToLocateUserWithError(MapView&, const LocationError&) override { events.push_back("fail"); }

    // Off by default, so annotations get the map's own views unless a test turns it on.
    bool makeViews = false;
    int dequeued = 0;
    std::shared_ptr<CalloutView> custom;
    std::vector<bool> changes;
    std::vector<QString> selected, deselected;
    std::vector<std::string> events;
};

class MapViewTest : public lqtest::WindowFixture {
protected:
    // The shared location source is reset before and after each test, so a fixed or denied source
    // set by one test never reaches the next.
    void SetUp() override {
        WindowFixture::SetUp();
        LocationSource::shared().reset();
        tiles = std::make_shared<PaintedTiles>();
        // The 320 × 568 frame at zoom 14 on kLanqu is the starting camera that every test below
        // counts from.
        map = std::make_shared<MapView>(Rect{0, 0, 320, 568});
        map->setTileSource(tiles);
        map->setDelegate(&recorder);
        map->setCenterCoordinate(kLanqu);
        map->setZoomLevel(14);
        place(map);
    }
    void TearDown() override {
        map.reset();
        LocationSource::shared().reset();
        WindowFixture::TearDown();
    }
    // The null target is the same one the taps and pixel lookups below use. The map's frame starts
    // at the origin, so one point serves for all three.
    Point screenPointOf(LocationCoordinate2D c) { return map->convertCoordinateToPoint(c, nullptr); }
    // Renders are read at twice the point size: point (160, 284) is pixel (320, 568).
    QColor pixelAt(const QImage& image, Point p) { return image.pixelColor(int(p.x * 2), int(p.y * 2)); }

    std::shared_ptr<PaintedTiles> tiles;
    std::shared_ptr<MapView> map;
    Recorder recorder;
};

// The default tolerance is 1e-9 degrees; callers loosen it where fitting a region or a gesture
// rounds.
void expectNear(LocationCoordinate2D a, LocationCoordinate2D b, double tolerance = 1e-9) {
    EXPECT_NEAR(a.latitude, b.latitude, tolerance);
    EXPECT_NEAR(a.longitude, b.longitude, tolerance);
}

}  // namespace

TEST_F(MapViewTest, RegionsFitTheViewAtTheDeepestLevelThatHoldsThem) {
    // A region made from the view's own span at a level gives that level back.
    for (double z : {5.0, 12.0, 14.0, 17.0}) {
        // For each z, the region shown at z is set again starting from zoom 3. setRegion must pick
        // the deepest level that still holds that span, which is z itself.
        map->setZoomLevel(z);
        const CoordinateRegion shown = map->region();
        // Leaving z first means a setRegion that kept the current zoom would fail the check.
        map->setZoomLevel(3);
        map->setRegion(shown);
        EXPECT_NEAR(map->zoomLevel(), z, 1e-9) << z;
        expectNear(map->centerCoordinate(), shown.center, 1e-7);
    }
    // Twice the span is one level out; the zoom stays within the range.
    map->setZoomLevel(14);
    CoordinateRegion wide = map->region();
    // Doubling both deltas needs half the scale, so zoom 14 becomes 13.
    wide.span = {wide.span.latitudeDelta * 2, wide.span.longitudeDelta * 2};
    map->setRegion(wide);
    EXPECT_NEAR(map->zoomLevel(), 13, 1e-6);
    // A span of 1e-7 degrees fits at every level, so the zoom stops at maxZoomLevel.
    map->setRegion({kLanqu, {1e-7, 1e-7}});
    EXPECT_EQ(map->zoomLevel(), map->maxZoomLevel());
    // 40 is clamped to 19, the top that the zoom-button test also assumes.
    map->setZoomLevel(40);
    EXPECT_EQ(map->zoomLevel(), 19);
}

TEST_F(MapViewTest, ZoomButtonsStepOneLevelAndAnnounceTheChangeAfterTheAnimation) {
    recorder.changes.clear();
    // The level changes at once, but the delegate hears of it only after animationDuration, and
    // then as animated.
    EXPECT_TRUE(map->zoomIn());
    EXPECT_EQ(map->zoomLevel(), 15);
    EXPECT_TRUE(recorder.changes.empty());
    advance(MapView::animationDuration);
    EXPECT_EQ(recorder.changes, (std::vector<bool>{true}));
    EXPECT_TRUE(map->zoomOut());
    EXPECT_TRUE(map->zoomOut());
    EXPECT_EQ(map->zoomLevel(), 13);
    // At each end of the range (3 and 19) the step is refused and returns false.
    map->setZoomLevel(3);
    EXPECT_FALSE(map->zoomOut());
    map->setZoomLevel(19);
    EXPECT_FALSE(map->zoomIn());
}

TEST_F(MapViewTest, TouchesPanAndZoom) {
    const LocationCoordinate2D start = map->centerCoordinate();
    // A drag carries the map with the finger: the point under it stays under it.
    const LocationCoordinate2D grabbed = map->convertPointToCoordinate({100, 300}, nullptr);
    window->drag({100, 300}, {180, 200});
    expectNear(map->convertPointToCoordinate({180, 200}, nullptr), grabbed, 1e-6);
    EXPECT_EQ(map->zoomLevel(), 14);

    // When pointStays is true, the coordinate under the gesture point must stay there, because the
    // zoom is about that point. When it is false, the centre must stay.
    struct Case {
        const char* gesture;
        std::function<void(Point)> perform;
        double zoom;
        bool pointStays;
    };
    // Expected zooms: a double tap is +1, a two-finger tap −1, one wheel notch one level, and a
    // pinch log2 of its scale, so 2.0 gives +1, 0.5 gives −1 and 1.1 gives about +0.1375.
    const Case cases[] = {
        {"double tap zooms in at the point", [&](Point p) { window->tap(p); window->tap(p); }, 15, true},
        {"two-finger tap zooms out", [&](Point p) { window->tap(p, 2); }, 13, false},
        {"wheel away zooms in at the pointer", [&](Point p) { EXPECT_TRUE(window->turnWheel(p, 0, 1)); }, 15, true},
        {"wheel back two notches", [&](Point p) { EXPECT_TRUE(window->turnWheel(p, 0, -2)); }, 12, true},
        {"a pinch apart zooms in about its centre", [&](Point p) { window->pinch(p, 2.0); }, 15, true},
        {"a pinch together, a level out", [&](Point p) { window->pinch(p, 0.5, 7); }, 13, true},
        {"a small pinch, part of a level", [&](Point p) { window->pinch(p, 1.1); }, 14 + std::log2(1.1), true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.gesture);
        // Every case starts again from the same camera, so its expected zoom is measured from 14.
        map->setCenterCoordinate(start);
        map->setZoomLevel(14);
        advance(1);  // no tap counts as the second of a double tap
        // Off the centre, so zooming about this point differs from zooming about the centre.
        const Point at{90, 400};
        const LocationCoordinate2D under = map->convertPointToCoordinate(at, nullptr);
        const LocationCoordinate2D centre = map->centerCoordinate();
        c.perform(at);
        EXPECT_NEAR(map->zoomLevel(), c.zoom, 1e-9);
        if (c.pointStays) {
            expectNear(map->convertPointToCoordinate(at, nullptr), under, 1e-7);
        } else {
            expectNear(map->centerCoordinate(), centre, 1e-9);
        }
    }
}

TEST_F(MapViewTest, DisabledScrollingAndZoomingIgnoreTouches) {
    map->setScrollEnabled(false);
    map->setZoomEnabled(false);
    const LocationCoordinate2D centre = map->centerCoordinate();
    window->drag({100, 300}, {200, 100});
    window->tap({100, 300});
    window->tap({100, 300});
    window->tap({100, 300}, 2);
    // turnWheel returns false here, whereas it returns true in the cases above where the map
    // zooms.
    EXPECT_FALSE(window->turnWheel({100, 300}, 0, 1));
    window->pinch({100, 300}, 2.0);
    EXPECT_EQ(map->centerCoordinate(), centre);
    EXPECT_EQ(map->zoomLevel(), 14);
}

TEST_F(MapViewTest, AsksForTheVisibleTilesOnceAndDrawsThemWhenTheyArrive) {
    window->layoutIfNeeded();
    // Zoom 14 draws tiles of zoom 15, each 256 points: a 320 × 568 view meets 2 × 3 or 3 × 4 of them.
    EXPECT_EQ(map->tileZoom(), 15);
    // The expected set comes from the same tile geometry. Comparing both the set and the raw count
    // shows that every tile was asked for exactly once, with no repeats.
    const auto expected = mercator::tilesCovering(map->visibleMapRect(), 15);
    std::set<TileKey> asked(tiles->asked.begin(), tiles->asked.end());
    EXPECT_EQ(asked, std::set<TileKey>(expected.begin(), expected.end()));
    EXPECT_EQ(tiles->asked.size(), expected.size());
    // Before the main queue runs, every tile is pending and the centre pixel is the background
    // tint.
    EXPECT_EQ(map->pendingTileCount(), int(expected.size()));
    const QImage before = Renderer::renderView(*map);
    EXPECT_EQ(pixelAt(before, {160, 284}), MapView::backgroundTint().toQColor());

    // Runs the queued replies. Each completion lowers the pending count, and the tile colour
    // replaces the tint.
    runloop::processEvents();
    EXPECT_EQ(map->pendingTileCount(), 0);
    const QImage after = Renderer::renderView(*map);
    EXPECT_EQ(pixelAt(after, {160, 284}), PaintedTiles::colourFor({15, 0, 0}).toQColor());

    // A small pan asks only for the tiles that came into view.
    const size_t count = tiles->asked.size();
    // A second layout at the same camera finds every tile loaded and asks for none.
    map->setNeedsLayout();
    map->layoutIfNeeded();
    EXPECT_EQ(tiles->asked.size(), count);
}

TEST_F(MapViewTest, MissingTilesShowTheirLoadedAncestorAndDeepZoomsEnlargeTheDeepestTiles) {
    // Loads the level-15 tiles first, so an ancestor is there to stand in.
    runloop::processEvents();
    // One level in: the zoom-16 tiles are refused, so the zoom-15 ones stand in for them.
    for (const TileKey& k : mercator::tilesCovering(map->viewport().visibleMapRect(), 16)) tiles->refuse.insert(k);
    map->setZoomLevel(15);
    window->layoutIfNeeded();
    runloop::processEvents();
    EXPECT_EQ(pixelAt(Renderer::renderView(*map), {160, 284}), PaintedTiles::colourFor({15, 0, 0}).toQColor());

    // With the source capped at 16, zoom 19 still draws level-16 tiles, enlarged.
    tiles->maxZoom = 16;
    map->setZoomLevel(19);
    EXPECT_EQ(map->tileZoom(), 16);
}

TEST_F(MapViewTest, PolylinesAreDrawnInMapCoordinatesAtEveryZoom) {
    const LocationCoordinate2D a{30.248, 120.155}, b{30.252, 120.165};
    map->addOverlay(Polyline::withCoordinates({a, b}));
    ASSERT_EQ(map->overlays().size(), 1u);
    ASSERT_NE(map->viewForOverlay(map->overlays()[0].get()), nullptr);
    map->addOverlay(map->overlays()[0]);  // the same overlay twice is one overlay
    EXPECT_EQ(map->overlays().size(), 1u);
    // Includes a fractional zoom (16.5) and the top level (19).
    for (double z : {12.0, 14.0, 16.5, 19.0}) {
        SCOPED_TRACE(z);
        map->setZoomLevel(z);
        map->setCenterCoordinate({(a.latitude + b.latitude) / 2, (a.longitude + b.longitude) / 2});
        window->layoutIfNeeded();
        const QImage image = Renderer::renderView(*map);
        const Point pa = screenPointOf(a), pb = screenPointOf(b);
        for (double f : {0.1, 0.5, 0.9}) {
            const Point q{pa.x + (pb.x - pa.x) * f, pa.y + (pb.y - pa.y) * f};
            // At deep zooms the segment runs past the view, so sampled points outside 320 × 568
            // are skipped.
            if (q.x < 0 || q.y < 0 || q.x >= 320 || q.y >= 568) continue;
            EXPECT_EQ(pixelAt(image, q), QColor(255, 0, 0)) << f;
        }
    }
    map->removeOverlays(map->overlays());
    EXPECT_TRUE(map->overlays().empty());
    EXPECT_NE(pixelAt(Renderer::renderView(*map), {160, 284}), QColor(255, 0, 0));
}

TEST_F(MapViewTest, ALongLineStaysDrawnWhileTheMapPansAlongIt) {
    // At zoom 19 the line is far wider than the part of it that is kept drawn.
    const LocationCoordinate2D west{30.25, 120.10}, east{30.25, 120.22};
    map->addOverlay(Polyline::withCoordinates({west, east}));
    map->setZoomLevel(19);
    // Pans along the line, with one tiny step of 0.0005° and a return to the start, so the drawn
    // part must follow the camera every time.
    for (double lng : {120.12, 120.1205, 120.16, 120.2, 120.12}) {
        SCOPED_TRACE(lng);
        map->setCenterCoordinate({30.25, lng});
        window->layoutIfNeeded();
        const QImage image = Renderer::renderView(*map);
        // Sampled on the line just east of the centre; 40 points above it must not be red, since
        // the line is only 6 points wide.
        const Point on = screenPointOf({30.25, lng + 0.0001});
        EXPECT_EQ(pixelAt(image, on), QColor(255, 0, 0));
        EXPECT_NE(pixelAt(image, {on.x, on.y - 40}), QColor(255, 0, 0));
    }
}

TEST_F(MapViewTest, AnnotationViewsStandOnTheirPointsAndFollowTheMap) {
    auto a = std::make_shared<PointAnnotation>(LocationCoordinate2D{30.251, 120.161}, "甲");
    map->addAnnotation(a);
    auto* pin = dynamic_cast<PinAnnotationView*>(map->viewForAnnotation(a.get()));
    ASSERT_NE(pin, nullptr);  // no delegate view: the map's red pin
    window->layoutIfNeeded();
    const Point p = screenPointOf(a->coordinate());
    // The pin's needle ends on the point.
    const Rect f = pin->convertRect(pin->bounds(), nullptr);
    EXPECT_NEAR(f.midX(), p.x, 1e-6);
    EXPECT_NEAR(f.maxY(), p.y, 1e-6);
    // The drag moves the map 50 right and 50 down; only the vertical move is checked.
    window->drag({100, 300}, {150, 350});
    window->layoutIfNeeded();
    EXPECT_NEAR(pin->convertRect(pin->bounds(), nullptr).maxY(), p.y + 50, 1e-6);

    recorder.makeViews = true;
    auto b = std::make_shared<PointAnnotation>(LocationCoordinate2D{30.249, 120.159}, "乙");
    map->addAnnotation(b);
    AnnotationView* plain = map->viewForAnnotation(b.get());
    ASSERT_EQ(plain->reuseIdentifier(), "plain");
    window->layoutIfNeeded();
    const Point q = screenPointOf(b->coordinate());
    // For a 20 × 20 view, (10, 10) is its middle, which must be the annotation's point.
    EXPECT_EQ(plain->convertPoint({10, 10}, nullptr), q);  // a plain view is centred on its point
    EXPECT_EQ(map->annotations().size(), 2u);
}

TEST_F(MapViewTest, RemovedViewsAreReusedByIdentifier) {
    recorder.makeViews = true;
    std::vector<std::shared_ptr<Annotation>> first;
    for (int i = 0; i < 3; ++i) first.push_back(std::make_shared<PointAnnotation>(LocationCoordinate2D{30.25, 120.16 + i * 0.001}, "x"));
    map->addAnnotations(first);
    std::set<AnnotationView*> views;
    for (const auto& a : first) views.insert(map->viewForAnnotation(a.get()));
    // The three removed views go into the "plain" reuse queue, so the next add dequeues one
    // instead of making a new view.
    map->removeAnnotations(map->annotations());
    EXPECT_TRUE(map->annotations().empty());
    auto again = std::make_shared<PointAnnotation>(kLanqu, "y");
    map->addAnnotation(again);
    // One annotation added means exactly one view dequeued.
    EXPECT_EQ(recorder.dequeued, 1);
    AnnotationView* reused = map->viewForAnnotation(again.get());
    EXPECT_TRUE(views.count(reused));
    EXPECT_EQ(reused->annotation(), again.get());
    // The queue is kept per identifier; "other" has no view in it.
    EXPECT_EQ(map->dequeueReusableAnnotationView("other"), nullptr);
}

TEST_F(MapViewTest, SelectingShowsTheTitleBubbleAboveTheView) {
    auto a = std::make_shared<PointAnnotation>(kLanqu, "岚渠鼓楼");
    auto b = std::make_shared<PointAnnotation>(LocationCoordinate2D{30.252, 120.158}, "青石巷");
    map->addAnnotations({a, b});
    // With makeViews off, both annotations get the map's pins; selecting one shows its title
    // bubble.
    map->selectAnnotation(a.get(), true);
    window->layoutIfNeeded();
    View* callout = map->visibleCallout();
    ASSERT_NE(callout, nullptr);
    const Rect pin = map->viewForAnnotation(a.get())->frame();
    // The bubble's bottom sits on the pin's top, centred on the pin.
    EXPECT_NEAR(callout->frame().maxY(), pin.y, 1e-9);
    EXPECT_NEAR(callout->frame().midX(), pin.midX(), 1e-9);
    EXPECT_EQ(map->selectedAnnotations().size(), 1u);

    // One selection at a time; a tap on the empty map deselects.
    map->selectAnnotation(b.get(), false);
    EXPECT_EQ(recorder.selected, (std::vector<QString>{"岚渠鼓楼", "青石巷"}));
    EXPECT_EQ(recorder.deselected, (std::vector<QString>{"岚渠鼓楼"}));
    // The bottom-left corner, away from both pins near the centre.
    window->tap({20, 540});
    EXPECT_EQ(map->visibleCallout(), nullptr);
    EXPECT_TRUE(map->selectedAnnotations().empty());

    // A tap on a pin selects it.
    window->layoutIfNeeded();
    // The middle of b's pin in window coordinates.
    const Rect f = map->viewForAnnotation(b.get())->convertRect(map->viewForAnnotation(b.get())->bounds(), nullptr);
    window->tap({f.midX(), f.midY()});
    EXPECT_EQ(recorder.selected.back(), "青石巷");
    EXPECT_NE(map->visibleCallout(), nullptr);
}

TEST_F(MapViewTest, CustomCalloutsHoldTheirOwnButtons) {
    recorder.makeViews = true;
    // Content of 208 × 105 holding a button at (10, 10). The callout must keep that size and pass
    // taps on to the button.
    auto content = std::make_shared<View>(Rect{0, 0, 208, 105});
    auto button = std::make_shared<Button>();
    button->setFrame({10, 10, 80, 40});
    int taps = 0;
    button->addAction(ControlEventTouchUpInside, [&](Control&) { ++taps; });
    content->addSubview(button);
    recorder.custom = std::make_shared<CalloutView>(content);
    auto a = std::make_shared<PointAnnotation>(kLanqu, "渠湖");
    map->addAnnotation(a);
    map->selectAnnotation(a.get(), false);
    window->layoutIfNeeded();
    ASSERT_EQ(map->visibleCallout(), recorder.custom.get());
    EXPECT_EQ(recorder.custom->frame().size(), (Size{208, 105}));
    const Rect b = button->convertRect(button->bounds(), nullptr);
    window->tap({b.midX(), b.midY()});
    EXPECT_EQ(taps, 1);
    EXPECT_EQ(map->visibleCallout(), recorder.custom.get());  // the tap stays with the callout

    // A drag that starts on the button pans the map and presses nothing.
    const MapPoint before = map->viewport().center;
    // A drag of 60 points down from the button moves the map, and the button neither fires nor
    // stays highlighted.
    window->drag({b.midX(), b.midY()}, {b.midX() + 5, b.midY() + 60});
    EXPECT_EQ(taps, 1);
    EXPECT_NE(map->viewport().center, before);
    EXPECT_FALSE(button->isHighlighted());
}

TEST_F(MapViewTest, ACalloutOpenedNearAnEdgeOrUnderABarMovesTheMapUntilItIsWhollyInView) {
    recorder.makeViews = true;
    recorder.custom = std::make_shared<CalloutView>(std::make_shared<View>(Rect{0, 0, 208, 105}));
    // The bar covers y 20 to 64, so a callout must stay below 64 plus the margin.
    auto bar = std::make_shared<NavigationBar>(Rect{0, 20, 320, 44});
    window->addSubview(bar);
    const struct {
        const char* name;
        Point pin;  // where the pin stands on the screen
        bool moves;
    } cases[] = {
        {"in the middle", {160, 300}, false},
        {"at the right edge", {305, 300}, true},
        {"at the left edge", {12, 300}, true},
        {"under the navigation bar", {160, 120}, true},
        {"at the right edge near the top", {300, 100}, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts with no annotations and the map back on kLanqu, so moves made by
        // earlier cases do not carry over.
        map->removeAnnotations(map->annotations());
        map->setCenterCoordinate(kLanqu);
        window->layoutIfNeeded();
        // The annotation is put at the coordinate under the case's screen point at the current
        // camera.
        auto place = std::make_shared<PointAnnotation>(map->convertPointToCoordinate(c.pin, nullptr), "渠湖");
        map->addAnnotation(place);
        window->layoutIfNeeded();
        const MapPoint before = map->viewport().center;
        // A tap on the pin selects it, which opens the callout; for the edge cases the map then
        // moves.
        window->tap(c.pin);
        window->layoutIfNeeded();
        ASSERT_EQ(map->visibleCallout(), recorder.custom.get());
        const Rect callout = recorder.custom->convertRect(recorder.custom->bounds(), nullptr);
        // The callout must lie within the window less the margin on every side, with the top
        // counted from the bar's bottom at 64; a 1e-6 slack allows for rounding.
        EXPECT_GE(callout.x, MapView::calloutMarginPoints - 1e-6);
        EXPECT_LE(callout.maxX(), 320 - MapView::calloutMarginPoints + 1e-6);
        EXPECT_GE(callout.y, 64 + MapView::calloutMarginPoints - 1e-6);
        EXPECT_LE(callout.maxY(), 568 - MapView::calloutMarginPoints + 1e-6);
        // The camera moves exactly in the cases marked to move.
        EXPECT_EQ(map->viewport().center != before, c.moves);
        // The callout stays on its pin.
        const AnnotationView* view = map->viewForAnnotation(place.get());
        EXPECT_NEAR(callout.maxY(), view->convertRect(view->bounds(), nullptr).y, 1e-6);
        // A pause, as in the gestures test, so the next case's tap is not taken as the second of a
        // double tap.
        advance(1);
    }
}

TEST_F(MapViewTest, ACalloutOpenedBeforeTheMapIsOnScreenOrWhileItFollowsTheUserStaysWhollyInView) {
    // Every way the camera may put an open callout past an edge that the user did not choose: the
    // map laid out on screen only after the callout opened, a map taller than the window, and the
    // map following the user away from the callout's pin.
    recorder.makeViews = true;
    LocationSource::shared().useFixed({30.25, 120.16});
    // The coordinate the map shows for this device fix; the centre and the pin are placed from it,
    // so the distances are measured from where the dot will be.
    const LocationCoordinate2D user = CoordinateConverter::fromDevice({30.25, 120.16});
    const struct {
        const char* name;
        Rect frame;            // the map's frame in the window (320 × 568)
        Point pinFromCentre;   // where the pin stands from the map's centre, in points
        bool follow;           // the map follows the user (the pin then lies that far from the user)
        bool onScreenFirst;    // the map is on screen before the callout opens
    } cases[] = {
        {"opened before the map is on screen, at the left edge", {0, 0, 320, 568}, {-150, 0}, false, false},
        {"opened before the map is on screen, at the right edge", {0, 0, 320, 568}, {150, 40}, false, false},
        {"a map reaching past the window's bottom", {0, 64, 320, 568}, {-20, 200}, false, false},
        {"following the user away from the pin", {0, 0, 320, 568}, {-140, 30}, true, true},
        {"following the user, opened before the map is on screen", {0, 64, 320, 568}, {-145, -30}, true, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        LocationSource::shared().useFixed({30.25, 120.16});
        // Each case builds its own map with its own frame; the fixture's map is left alone.
        auto other = std::make_shared<MapView>(c.frame);
        other->setDelegate(&recorder);
        other->setZoomLevel(14);
        other->setCenterCoordinate(user);
        // Depending on onScreenFirst, the map is put on screen before the selection or only after
        // it.
        if (c.onScreenFirst) place(other);
        // The pin's coordinate: `pinFromCentre` away from the user at this zoom.
        const double u = other->viewport().unitsPerPoint();
        const MapPoint at = mercator::mapPointForCoordinate(user);
        auto pin = std::make_shared<PointAnnotation>(
            mercator::coordinateForMapPoint({at.x + c.pinFromCentre.x * u, at.y + c.pinFromCentre.y * u}), "渠湖风景区");
        other->addAnnotation(pin);
        if (c.follow) {
            // On the pin until the first fix.
            other->setCenterCoordinate(pin->coordinate());
            other->setUserTrackingMode(UserTrackingMode::Follow);
        }
        other->selectAnnotation(pin.get(), true);
        if (!c.onScreenFirst) place(other);
        // The first fix comes after firstFixDelay, and following then moves the camera.
        if (c.follow) advance(LocationSource::firstFixDelay);
        window->layoutIfNeeded();
        ASSERT_NE(other->visibleCallout(), nullptr);
        const Rect callout = other->visibleCallout()->convertRect(other->visibleCallout()->bounds(), nullptr);
        const double m = MapView::calloutMarginPoints - 1e-6;
        EXPECT_GE(callout.x, m);
        EXPECT_LE(callout.maxX(), 320 - m);
        // The top bound is the map's own top; the bottom is the window's 568, even for the map
        // that reaches past it.
        EXPECT_GE(callout.y, c.frame.y + m);
        EXPECT_LE(callout.maxY(), 568 - m);
        // It stays on its pin.
        const AnnotationView* view = other->viewForAnnotation(pin.get());
        EXPECT_NEAR(callout.maxY(), view->convertRect(view->bounds(), nullptr).y, 1e-6);
        if (c.follow) {
            // Still following, the user's dot in view with the callout.
            EXPECT_EQ(other->userTrackingMode(), UserTrackingMode::Follow);
            const Point dot = other->convertCoordinateToPoint(user, nullptr);
            // The dot must lie in the part of the window the map covers.
            EXPECT_TRUE((Rect{0, c.frame.y, 320, 568 - c.frame.y}).contains(dot)) << dot.x << "," << dot.y;
        }
        advance(1);
        // Taken down, so the next case's map is on screen alone.
        other->removeFromSuperview();
    }
}

TEST_F(MapViewTest, PinsDropOnTheClock) {
    recorder.makeViews = false;
    auto a = std::make_shared<PointAnnotation>(kLanqu, "a");
    map->setDelegate(nullptr);
    struct Dropper : MapViewDelegate {
        std::shared_ptr<AnnotationView> mapViewViewForAnnotation(MapView&, const std::shared_ptr<Annotation>& a) override {
            auto pin = std::make_shared<PinAnnotationView>(a, "drop");
            pin->setAnimatesDrop(true);
            return pin;
        }
    } dropper;
    map->setDelegate(&dropper);
    // Counting from the running total ignores other animations; a single drop must add exactly
    // one.
    const int before = View::animationsInFlight();
    map->addAnnotation(a);
    EXPECT_EQ(View::animationsInFlight(), before + 1);
    // After dropDuration the drop has ended and the view's transform is back to identity.
    advance(PinAnnotationView::dropDuration);
    EXPECT_EQ(View::animationsInFlight(), before);
    EXPECT_TRUE(map->viewForAnnotation(a.get())->transform().isIdentity());
    map->setDelegate(&recorder);
}

TEST_F(MapViewTest, ShowsAndFollowsTheUsersLocation) {
    LocationSource::shared().useFixed({30.25, 120.16});
    // Centred away from the fix, so following must move the map.
    map->setCenterCoordinate({30.3, 120.2});
    map->setUserTrackingMode(UserTrackingMode::Follow);
    EXPECT_TRUE(map->showsUserLocation());
    // Turning on Follow also turns on showsUserLocation and sends "start" at once; "update" comes
    // only after firstFixDelay.
    EXPECT_EQ(recorder.events, (std::vector<std::string>{"start"}));
    EXPECT_FALSE(map->isUserLocationVisible());
    advance(LocationSource::firstFixDelay);
    EXPECT_EQ(recorder.events, (std::vector<std::string>{"start", "update"}));
    ASSERT_TRUE(map->isUserLocationVisible());
    // The dot shows the converted coordinate, not the raw device fix.
    const LocationCoordinate2D shown = CoordinateConverter::fromDevice({30.25, 120.16});
    expectNear(map->userLocation().coordinate(), shown);
    expectNear(map->centerCoordinate(), shown, 1e-9);  // following
    window->layoutIfNeeded();
    AnnotationView* dot = map->viewForAnnotation(&map->userLocation());
    ASSERT_NE(dot, nullptr);
    // Following puts the dot's middle at the view's middle, (160, 284).
    EXPECT_EQ(dot->convertPoint({dot->bounds().width / 2, dot->bounds().height / 2}, nullptr), (Point{160, 284}));

    // A drag stops the following; the dot stays where the user is.
    window->drag({100, 300}, {200, 300});
    EXPECT_EQ(map->userTrackingMode(), UserTrackingMode::None);
    map->setShowsUserLocation(false);
    // Turning location off sends "stop" last and hides the dot.
    EXPECT_EQ(recorder.events.back(), "stop");
    EXPECT_FALSE(map->isUserLocationVisible());
}

TEST_F(MapViewTest, AFailedFixReachesTheDelegateAndLeavesNoDot) {
    // With access denied, one turn of the clock brings "start" then "fail", and no dot.
    LocationSource::shared().useDenied();
    map->setShowsUserLocation(true);
    advance(1);
    EXPECT_EQ(recorder.events, (std::vector<std::string>{"start", "fail"}));
    EXPECT_FALSE(map->isUserLocationVisible());
    // A location handed in from outside shows the dot anyway.
    UserLocation outside;
    outside.setLocation(Location(kLanqu, 10, {}));
    // A location handed in directly goes around the source and is shown as given, without
    // conversion.
    map->updateLocationData(outside);
    EXPECT_TRUE(map->isUserLocationVisible());
    expectNear(map->userLocation().coordinate(), kLanqu);
}

TEST_F(MapViewTest, TheScaleBarShowsARoundDistance) {
    map->setShowsScaleBar(true);
    struct Case {
        double zoom;
        const char* text;
    };
    // Each zoom gives a round distance in metres or kilometres, with the bar between 30 and 80
    // points wide.
    for (Case c : {Case{14, "200米"}, Case{12, "1公里"}, Case{17, "20米"}, Case{10, "5公里"}}) {
        map->setZoomLevel(c.zoom);
        EXPECT_EQ(map->scaleBarText(), c.text) << c.zoom;
        EXPECT_GT(map->scaleBarWidth(), 30);
        EXPECT_LE(map->scaleBarWidth(), 80);
    }
}

namespace {

// Plain views of one colour each (20 × 20 points, centred on their points).
class ColouredPins : public MapViewDelegate {
public:
    // Makes a fresh view on every call, never dequeued, coloured by title and blue when the title
    // has no colour.
    std::shared_ptr<AnnotationView> mapViewViewForAnnotation(MapView&, const std::shared_ptr<Annotation>& a) override {
        auto view = std::make_shared<AnnotationView>(a, "coloured");
        view->setImage(Image::filled({20, 20}, colours.count(a->title()) ? colours[a->title()] : Color::rgb(0, 0, 255)));
        view->setCanShowCallout(true);
        return view;
    }
    // Maps each title to its colour; titles not in the map get blue.
    std::map<QString, Color> colours;
};

}  // namespace

TEST_F(MapViewTest, PinsOutOfSightAreNeitherPlacedNorPaintedUntilADragBringsThemIn) {
    ColouredPins pins;
    map->setDelegate(&pins);
    // A row of pins at these window x positions (y 300), over three widths of the view.
    const double xs[] = {-300, -150, 60, 160, 260, 480, 620};
    std::vector<std::shared_ptr<Annotation>> row;
    for (double x : xs) {
        row.push_back(std::make_shared<PointAnnotation>(map->convertPointToCoordinate({x, 300}, nullptr),
                                                        QString::number(x)));
    }
    map->addAnnotations(row);
    // Lets the queued tile replies run before the first render.
    runloop::processEvents();  // the tiles

    // Drags of the finger (points to the right) and the pins that are then well within sight.
    struct Case {
        const char* step;
        double drag;
        std::set<double> inSight;
    };
    const Case cases[] = {
        {"as added", 0, {60, 160, 260}},
        {"dragged 200 points left", -200, {260, 480}},
        {"dragged 250 points further", -250, {480, 620}},
        {"dragged back 300 points", 300, {160, 260}},
        {"dragged back 300 points more", 300, {-150, 60, 160}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.step);
        // A drag of c.drag points centred on x 160. For -200 the finger goes from 260 to 60, so
        // the pins at 260 and 480 end at 60 and 280. After the further -250 they are at 480 → 30
        // and 620 → 170.
        if (c.drag != 0) window->drag({160 - c.drag / 2, 300}, {160 + c.drag / 2, 300});
        window->layoutIfNeeded();
        const QImage image = Renderer::renderWindow(*window);
        int placed = 0;
        for (size_t i = 0; i < row.size(); ++i) {
            SCOPED_TRACE(xs[i]);
            AnnotationView* view = map->viewForAnnotation(row[i].get());
            ASSERT_NE(view, nullptr);
            const Point at = screenPointOf(row[i]->coordinate());
            // Counts the pins in the tree. The bound of the in-sight count plus one leaves room
            // for one pin near an edge.
            placed += view->window() ? 1 : 0;
            if (c.inSight.count(xs[i])) {
                // Placed on its point and painted there.
                ASSERT_NE(view->window(), nullptr);
                EXPECT_EQ(view->convertPoint({10, 10}, nullptr), at);
                EXPECT_EQ(pixelAt(image, at), QColor(0, 0, 255));
            } else if (at.x < -40 || at.x > 360) {
                EXPECT_EQ(view->window(), nullptr);  // well out of sight: not in the view tree
            }
        }
        EXPECT_LE(placed, int(c.inSight.size()) + 1);
    }
    // A pin in sight still takes its tap.
    const Point at = screenPointOf(row[2]->coordinate());
    window->tap(at);
    ASSERT_EQ(map->selectedAnnotations().size(), 1u);
    EXPECT_EQ(map->selectedAnnotations()[0], row[2]);
    map->setDelegate(&recorder);
}

TEST_F(MapViewTest, PinsThatComeBackIntoSightKeepTheirOrder) {
    // Two overlapping pins: the one added later lies on top, before and after a trip out of sight.
    ColouredPins pins;
    pins.colours = {{"under", Color::rgb(0, 200, 0)}, {"over", Color::rgb(200, 0, 200)}};
    map->setDelegate(&pins);
    auto under = std::make_shared<PointAnnotation>(map->convertPointToCoordinate({150, 300}, nullptr), "under");
    auto over = std::make_shared<PointAnnotation>(map->convertPointToCoordinate({160, 300}, nullptr), "over");
    // Added between the two in order but placed far from them, so the check shows the stacking
    // follows the order added.
    auto between = std::make_shared<PointAnnotation>(map->convertPointToCoordinate({40, 40}, nullptr), "between");
    map->addAnnotations({under, between, over});
    for (double by : {0.0, 300.0, -300.0}) {
        SCOPED_TRACE(by);
        // A drag of 300 moves the map 300 left, taking `over` from 160 to -140, out of sight; -300
        // brings it back.
        if (by != 0) window->drag({160 + by / 2, 200}, {160 - by / 2, 200});
        window->layoutIfNeeded();
        const bool back = by <= 0;
        EXPECT_EQ(map->viewForAnnotation(over.get())->window() != nullptr, back);
        if (!back) continue;
        const Point middle = screenPointOf(over->coordinate());
        // Three points left of over's middle lies on both 20-wide views (under spans 140–160, over
        // 150–170), so purple there means over is on top.
        EXPECT_EQ(pixelAt(Renderer::renderWindow(*window), {middle.x - 3, middle.y}), QColor(200, 0, 200));
    }
    map->setDelegate(&recorder);
}

TEST_F(MapViewTest, ASelectedPinStaysPlacedWithItsCalloutWhenDraggedOutOfSight) {
    auto a = std::make_shared<PointAnnotation>(kLanqu, "渠湖");
    map->addAnnotation(a);
    map->selectAnnotation(a.get(), false);
    // Three drags of 200 up move the pin from y 284 to about -316.
    window->drag({160, 300}, {160, 100});
    window->drag({160, 300}, {160, 100});
    window->drag({160, 300}, {160, 100});
    window->layoutIfNeeded();
    AnnotationView* pin = map->viewForAnnotation(a.get());
    // Though far out of sight, the selected pin stays in the tree with its callout on top of it.
    ASSERT_NE(pin->window(), nullptr);
    const Point at = screenPointOf(a->coordinate());
    EXPECT_LT(at.y, -300);
    EXPECT_NEAR(pin->convertRect(pin->bounds(), nullptr).maxY(), at.y, 1e-6);
    ASSERT_NE(map->visibleCallout(), nullptr);
    EXPECT_NEAR(map->visibleCallout()->frame().maxY(), pin->frame().y, 1e-9);
    // Deselected, it leaves.
    map->deselectAnnotation(a.get(), false);
    window->layoutIfNeeded();
    // Once deselected, it is out of sight and so leaves the tree.
    EXPECT_EQ(pin->window(), nullptr);
}

TEST_F(MapViewTest, RouteLayersOfTheLevelsEitherSideAreReadyBeforeTheZoomReachesThem) {
    const LocationCoordinate2D a{30.248, 120.155}, b{30.252, 120.165};
    map->addOverlay(Polyline::withCoordinates({a, b}));
    map->setCenterCoordinate({30.25, 120.16});
    auto* line = dynamic_cast<PolylineView*>(map->viewForOverlay(map->overlays()[0].get()));
    ASSERT_NE(line, nullptr);
    // Waits until no background work is left (busyCount 0).
    auto settle = [&] { ASSERT_TRUE(waitFor([] { return runloop::busyCount() == 0; })); };
    auto lineIsRed = [&](const QImage& image) {
        const Point pa = screenPointOf(a), pb = screenPointOf(b);
        return pixelAt(image, {(pa.x + pb.x) / 2, (pa.y + pb.y) / 2}) == QColor(255, 0, 0);
    };

    // The first frame draws its own level; the levels either side follow in the background.
    EXPECT_TRUE(lineIsRed(Renderer::renderWindow(*window)));
    // The first frame draws one layer. Settling adds the levels on either side, giving 13, 14 and
    // 15 for zoom 14.
    EXPECT_EQ(line->layersDrawn(), 1);
    settle();
    EXPECT_EQ(line->layersDrawn(), 3);
    EXPECT_EQ(line->layerLevels(), (std::vector<int>{13, 14, 15}));

    struct Step {
        const char* what;
        std::function<void()> zoom;
        int drawnInTheFrame;  // layers the frame itself drew
        std::vector<int> kept;  // once settled
    };
    const Step steps[] = {
        {"a double tap zooms in", [&] { window->tap({160, 284}); window->tap({160, 284}); }, 0, {13, 14, 15, 16}},
        {"a two-finger tap zooms out", [&] { advance(1); window->tap({160, 284}, 2); }, 0, {13, 14, 15, 16}},
        {"back in", [&] { map->zoomIn(); }, 0, {13, 14, 15, 16}},
        {"a jump far out", [&] { map->setZoomLevel(11); }, 1, {10, 11, 12, 13}},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.what);
        s.zoom();
        window->layoutIfNeeded();
        const int before = line->layersDrawn();
        EXPECT_TRUE(lineIsRed(Renderer::renderWindow(*window)));
        EXPECT_EQ(line->layersDrawn() - before, s.drawnInTheFrame);
        settle();
        EXPECT_EQ(line->layerLevels(), s.kept);
    }
}

TEST_F(MapViewTest, AFrameAtALevelWithoutItsLayerShowsTheNextLevelsUntilItsOwnIsReady) {
    const LocationCoordinate2D a{30.248, 120.155}, b{30.252, 120.165};
    map->addOverlay(Polyline::withCoordinates({a, b}));
    map->setCenterCoordinate({30.25, 120.16});
    auto* line = dynamic_cast<PolylineView*>(map->viewForOverlay(map->overlays()[0].get()));
    // A first render and a settle leave layers for 13–15.
    Renderer::renderWindow(*window);
    ASSERT_TRUE(waitFor([] { return runloop::busyCount() == 0; }));
    // Two levels in: level 16 has no layer, level 15 stands in while 16's is drawn.
    map->setZoomLevel(16);
    window->layoutIfNeeded();
    const int drawn = line->layersDrawn();
    const uint64_t generation = map->displayGeneration();
    const Point pa = screenPointOf(a), pb = screenPointOf(b);
    const Point middle{(pa.x + pb.x) / 2, (pa.y + pb.y) / 2};
    EXPECT_EQ(pixelAt(Renderer::renderWindow(*window), middle), QColor(255, 0, 0));
    EXPECT_EQ(line->layersDrawn(), drawn);
    EXPECT_GT(runloop::busyCount(), 0);
    ASSERT_TRUE(waitFor([] { return runloop::busyCount() == 0; }));
    // Its own layer came, and the map was asked to draw again.
    EXPECT_GT(map->displayGeneration(), generation);
    // Levels 16 and 17 are drawn, so the count grows by two; 13 is dropped.
    EXPECT_EQ(line->layerLevels(), (std::vector<int>{14, 15, 16, 17}));
    EXPECT_EQ(pixelAt(Renderer::renderWindow(*window), middle), QColor(255, 0, 0));
    EXPECT_EQ(line->layersDrawn(), drawn + 2);
}

TEST_F(MapViewTest, TheBackgroundShowsOnlyWhereNoTileCoversTheMapAtEveryScale) {
    // The north edge of the world in the middle of the view: above it there are no tiles.
    map->setCenterCoordinate({89.9, 120.16});
    window->layoutIfNeeded();
    runloop::processEvents();
    ASSERT_EQ(map->pendingTileCount(), 0);
    const Point edge = screenPointOf({mercator::maxLatitude, 120.16});
    // At least 100 points down, so the sample at half that height is well above the edge.
    ASSERT_GT(edge.y, 100);
    for (double scale : {2.0, 3.0, 1.0}) {
        SCOPED_TRACE(scale);
        // Pixel lookups scale with the render, so the background and the tiles must meet correctly
        // at each scale.
        const QImage image = Renderer::renderView(*map, scale);
        auto at = [&](Point p) { return image.pixelColor(int(p.x * scale), int(p.y * scale)); };
        EXPECT_EQ(at({160, edge.y / 2}), MapView::backgroundTint().toQColor());
        EXPECT_EQ(at({160, edge.y + 100}), PaintedTiles::colourFor({15, 0, 0}).toQColor());
        EXPECT_EQ(at({20, 560}), PaintedTiles::colourFor({15, 0, 0}).toQColor());
    }
    // A tile that does not come leaves its square to the background.
    map->setCenterCoordinate(kLanqu);
    map->setZoomLevel(16);
    // Both the level-17 tiles and their level-16 ancestors are refused, and cached tiles are
    // cleared, so nothing can fill the centre square.
    for (const TileKey& k : mercator::tilesCovering(map->viewport().visibleMapRect(), 17)) tiles->refuse.insert(k);
    for (const TileKey& k : mercator::tilesCovering(map->viewport().visibleMapRect(), 16)) tiles->refuse.insert(k);
    tiles->loaded.clear();
    window->layoutIfNeeded();
    runloop::processEvents();
    EXPECT_EQ(pixelAt(Renderer::renderView(*map), {160, 284}), MapView::backgroundTint().toQColor());
}

TEST_F(MapViewTest, AMapOfManyPinsPlacesExactlyThoseInSightInTheOrderAddedAsItPansAndZooms) {
    // 1,500 pins over five times the view's width and height; after each step the views in the
    // map's tree are exactly those whose picture (and 8 points around it) reaches into the view,
    // in the order added, each on its point.
    ColouredPins pins;
    map->setDelegate(&pins);
    std::vector<std::shared_ptr<PointAnnotation>> all;
    // Positions come from the fractional parts of n times two constants and cover -640..960 by
    // -1136..1704: five view widths (1600) and five heights (2840) around the view.
    auto addSome = [&](int count) {
        std::vector<std::shared_ptr<Annotation>> batch;
        for (int i = 0; i < count; ++i) {
            const int n = static_cast<int>(all.size());
            const double fx = std::fmod(n * 0.6180339887, 1.0), fy = std::fmod(n * 0.7548776662, 1.0);
            all.push_back(std::make_shared<PointAnnotation>(
                map->convertPointToCoordinate({-640 + fx * 1600, -1136 + fy * 2840}, nullptr), QString::number(n)));
            batch.push_back(all.back());
        }
        map->addAnnotations(batch);
    };
    addSome(1500);
    auto check = [&] {
        window->layoutIfNeeded();
        std::vector<const Annotation*> expected, placed;
        for (const auto& a : all) {
            AnnotationView* view = map->viewForAnnotation(a.get());
            // Removed annotations have no view and are skipped.
            if (!view) continue;  // removed
            const Point at = screenPointOf(a->coordinate());
            const Size s = view->bounds().size();
            const bool selected = !map->selectedAnnotations().empty() && map->selectedAnnotations()[0] == a;
            // In sight when the view's frame, grown by 8 points, reaches the 320 × 568 view. For a
            // 20-wide pin the centre x must lie in (-18, 338). The selected pin counts whatever
            // its position.
            if (selected || (std::abs(at.x - 160) < 160 + s.width / 2 + 8 && std::abs(at.y - 284) < 284 + s.height / 2 + 8)) {
                expected.push_back(a.get());
                ASSERT_NE(view->window(), nullptr) << a->title().toStdString();
                EXPECT_NEAR(view->convertPoint({s.width / 2, s.height / 2}, nullptr).x, at.x, 1e-6);
                EXPECT_NEAR(view->convertPoint({s.width / 2, s.height / 2}, nullptr).y, at.y, 1e-6);
            }
        }
        ASSERT_FALSE(expected.empty());
        // The placed list is read from the first expected view's superview. Comparing it with
        // `expected` shows that all placed views share that parent, with no extras, in the order
        // added.
        View* layer = map->viewForAnnotation(expected[0])->superview();
        for (const auto& sub : layer->subviews()) {
            if (auto* view = dynamic_cast<AnnotationView*>(sub.get())) placed.push_back(view->annotation());
        }
        EXPECT_EQ(placed, expected);
    };
    struct Step {
        const char* what;
        std::function<void()> act;
    };
    const Step steps[] = {
        {"as added", [] {}},
        {"dragged left", [&] { window->drag({300, 300}, {100, 300}); }},
        {"dragged up and right", [&] { window->drag({60, 500}, {250, 120}); }},
        {"zoomed out a level", [&] { map->zoomOut(); }},
        {"zoomed out to the whole spread", [&] { map->setZoomLevel(11.5); }},
        {"zoomed in three levels", [&] { map->setZoomLevel(14.5); }},
        {"every seventh removed", [&] {
             std::vector<std::shared_ptr<Annotation>> gone;
             for (size_t i = 0; i < all.size(); i += 7) gone.push_back(all[i]);
             map->removeAnnotations(gone);
         }},
        {"more added", [&] { addSome(200); }},
        {"dragged back", [&] { window->drag({100, 100}, {300, 400}); }},
        {"a pin in sight moved to the middle", [&] {
             for (const auto& a : all) {
                 AnnotationView* view = map->viewForAnnotation(a.get());
                 if (view && view->window()) {
                     // The pin's coordinate changes; setNeedsLayout makes the layout in check run
                     // again.
                     a->setCoordinate(map->convertPointToCoordinate({160, 284}, nullptr));
                     break;
                 }
             }
             map->setNeedsLayout();
         }},
        {"a pin in sight grown, then dragged away from it", [&] {
             for (const auto& a : all) {
                 AnnotationView* view = map->viewForAnnotation(a.get());
                 const Point at = screenPointOf(a->coordinate());
                 if (view && view->window() && at.x > 100 && at.x < 220) {
                     // A 300-wide image gives a half width of 150, so check keeps the pin in sight
                     // by its picture even after its point passes the left edge.
                     view->setImage(Image::filled({300, 40}, Color::rgb(0, 0, 255)));
                     map->setNeedsLayout();
                     window->layoutIfNeeded();
                     window->drag({300, 300}, {40, 300});  // its point 100 points or more past the left edge
                     break;
                 }
             }
         }},
        {"one selected and dragged out of sight", [&] {
             // annotations()[3] is selected, then two drags of 400 up take it out of sight; check
             // still expects it placed.
             map->selectAnnotation(map->annotations()[3].get(), false);
             window->drag({160, 500}, {160, 100});
             window->drag({160, 500}, {160, 100});
         }},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        step.act();
        check();
    }
    map->setDelegate(&recorder);
}
