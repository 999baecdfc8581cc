/*
 * Draws a slippy map and manages what lies on it: a camera of centre map point and fractional
 * zoom, raster tiles with enlarged ancestors for missing ones, overlays, annotation views culled
 * to what is seen, a callout kept clear of bars, a scale bar and the user's dot. Every camera
 * change goes through changeCamera, which clamps, tells the delegate before and after, and
 * schedules a layout pass. layoutSubviews then places annotation views and the callout, the scale
 * bar, and asks for missing tiles; draw paints from the tile caches only. Delegate calls may
 * destroy the map, so steps that follow them check a Weak handle first.
 */
#include "platform/map/MapView.h"
#include "platform/foundation/Delivery.h"

#include "platform/ui/Font.h"
#include "platform/ui/controllers/NavigationBar.h"
#include "platform/ui/controllers/TabBar.h"
#include "platform/ui/controllers/Toolbar.h"
#include "platform/ui/GestureRecognizer.h"
#include "platform/ui/Window.h"

#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <cmath>

namespace pf {

namespace {

// The tile source of every map view that has none of its own; MapServices::configure sets it.
std::shared_ptr<MapTileSource>& defaultSource() {
    static std::shared_ptr<MapTileSource> source;
    return source;
}

// How many zoom levels up draw looks for a cached tile to enlarge in place of a missing one.
constexpr int kAncestorLevels = 5;
// Removed annotation views kept per reuse identifier at most; further ones are dropped.
constexpr size_t kReuseQueueLimit = 32;
// Points around the view within which annotation views are still placed and painted.
constexpr double kCullMarginPoints = 8;

// Paints a tile into its square. When the square covers exactly the tile's pixels on the device
// (the usual case at a whole zoom level) the pixels are copied without any scaling.
void drawTile(QPainter& p, const QRectF& target, const QImage& bitmap) {
    const QTransform t = p.transform();
    // Only a painter that translates and scales is checked; a rotated or sheared one always draws
    // through the scaling path below.
    if (t.type() <= QTransform::TxScale) {
        const QRectF device = t.mapRect(target);
        if (std::abs(device.width() - bitmap.width()) < 0.01 && std::abs(device.height() - bitmap.height()) < 0.01) {
            p.save();
            p.resetTransform();
            // Rounding the device position puts the bitmap on whole pixels, so it is copied sharp
            // and neighbouring tiles meet without a seam.
            p.drawImage(QPointF(std::round(device.x()), std::round(device.y())), bitmap);
            p.restore();
            return;
        }
    }
    p.drawImage(target, bitmap);
}

// The bubble that shows an annotation's title (and subtitle) when its view has no custom callout.
class TitleCalloutView : public View {
public:
    TitleCalloutView(const QString& title, const QString& subtitle) : title_(title), subtitle_(subtitle) {
        setBackgroundColor(Color::clear());
        setOpaque(false);
        // Width of the wider line plus 12 points of padding on each side, capped at 280; the body
        // is 34 points high, 48 with a subtitle, and the pointer adds kPointer below it.
        const double w = std::max(Font::systemFont(15).sizeOfText(title_).width, Font::systemFont(12).sizeOfText(subtitle_).width);
        const double h = subtitle_.isEmpty() ? 34 : 48;
        setBounds({0, 0, std::min(280.0, std::ceil(w) + 24), h + kPointer});
    }
    QString title() const { return title_; }

    void draw(QPainter& p, const Rect&) const override {
        const Rect b = bounds();
        const double bodyH = b.height - kPointer;
        QPainterPath path;
        path.addRoundedRect(QRectF(b.x + 0.5, b.y + 0.5, b.width - 1, bodyH - 1), 6, 6);
        QPainterPath pointer;
        pointer.moveTo(b.midX() - kPointer, bodyH - 1);
        pointer.lineTo(b.midX(), b.height - 0.5);
        pointer.lineTo(b.midX() + kPointer, bodyH - 1);
        pointer.closeSubpath();
        // The pointer is united with the rounded body so the outline is stroked as one shape with
        // no line between them.
        path = path.united(pointer);
        p.save();
        p.setRenderHint(QPainter::Antialiasing, true);
        p.setPen(QPen(QColor(170, 170, 170), 1));
        p.setBrush(QColor(255, 255, 255, 245));
        p.drawPath(path);
        const Font titleFont = Font::systemFont(15), subtitleFont = Font::systemFont(12);
        // A title alone is centred in the body; with a subtitle it sits 6 points from the top and
        // the subtitle at 27.
        const double titleTop = subtitle_.isEmpty() ? (bodyH - titleFont.lineHeight()) / 2 : 6;
        titleFont.drawText(p, title_, {b.x + 12, b.y + titleTop, b.width - 24, titleFont.lineHeight()},
                           TextAlignment::Center, LineBreakMode::TruncatingTail, 1, Color::rgb(30, 30, 30));
        if (!subtitle_.isEmpty()) {
            subtitleFont.drawText(p, subtitle_, {b.x + 12, b.y + 27, b.width - 24, subtitleFont.lineHeight()},
                                  TextAlignment::Center, LineBreakMode::TruncatingTail, 1, Color::rgb(110, 110, 110));
        }
        p.restore();
    }

    static constexpr double kPointer = 8;

private:
    QString title_, subtitle_;
};

// The user's location: a blue dot with a white ring, and a wedge for the heading when known.
class UserLocationView : public AnnotationView {
public:
    explicit UserLocationView(std::shared_ptr<Annotation> user) : AnnotationView(std::move(user), QStringLiteral("userLocation")) {
        setBounds({0, 0, 28, 28});
        setCanShowCallout(true);
    }
    // Draws its own dot, never an image's picture.
    const QImage* plainPicture(double) const override { return nullptr; }
    void draw(QPainter& p, const Rect&) const override {
        const Rect b = bounds();
        const QPointF c(b.midX(), b.midY());
        p.save();
        p.setRenderHint(QPainter::Antialiasing, true);
        auto* user = dynamic_cast<UserLocation*>(annotation());
        // With a heading the wedge is drawn in a frame rotated by it, pointing north at 0; the
        // painter is then restored and saved again, so the dots below are drawn without the
        // rotation.
        if (user && user->headingDegrees()) {
            p.translate(c);
            p.rotate(*user->headingDegrees());
            QPainterPath wedge;
            wedge.moveTo(0, -13);
            wedge.lineTo(-5, -6);
            wedge.lineTo(5, -6);
            wedge.closeSubpath();
            p.fillPath(wedge, QColor(30, 120, 230));
            p.resetTransform();
            p.restore();
            p.save();
            p.setRenderHint(QPainter::Antialiasing, true);
        }
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(0, 0, 0, 40));
        // A faint shadow one point lower, then the white ring and the blue dot inside it.
        p.drawEllipse(QPointF(c.x(), c.y() + 1), 8.5, 8.5);
        p.setBrush(Qt::white);
        p.drawEllipse(c, 8, 8);
        p.setBrush(QColor(30, 120, 230));
        p.drawEllipse(c, 5.5, 5.5);
        p.restore();
    }
};

// The scale bar: a line of a round distance with end ticks, its text above.
class ScaleBarView : public View {
public:
    ScaleBarView() {
        setBackgroundColor(Color::clear());
        setOpaque(false);
        setUserInteractionEnabled(false);
    }
    void set(double widthPoints, const QString& text) {
        width_ = widthPoints;
        text_ = text;
        setNeedsDisplay();
    }
    void draw(QPainter& p, const Rect&) const override {
        const Rect b = bounds();
        p.save();
        p.setRenderHint(QPainter::Antialiasing, true);
        const double y = b.height - 3;
        QPainterPath bar;
        bar.moveTo(1, y - 5);
        bar.lineTo(1, y);
        bar.lineTo(1 + width_, y);
        bar.lineTo(1 + width_, y - 5);
        p.setBrush(Qt::NoBrush);
        p.setPen(QPen(QColor(255, 255, 255, 220), 4, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        p.drawPath(bar);
        p.setPen(QPen(QColor(60, 60, 60), 1.5, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        p.drawPath(bar);
        const Font font = Font::systemFont(11);
        const Rect line{4, y - 6 - font.lineHeight(), b.width - 4, font.lineHeight()};
        // The text is drawn four times, offset one point each way in near-white, as a halo that
        // keeps it legible over any tile, then once in dark grey on top.
        for (const Point o : {Point{-1, 0}, Point{1, 0}, Point{0, -1}, Point{0, 1}}) {
            font.drawText(p, text_, line.offsetBy(o.x, o.y), TextAlignment::Left, LineBreakMode::Clip, 1,
                          Color::white(1, 0.85));
        }
        font.drawText(p, text_, line, TextAlignment::Left, LineBreakMode::Clip, 1, Color::rgb(40, 40, 40));
        p.restore();
    }
    double width() const { return width_; }
    QString text() const { return text_; }

private:
    double width_ = 0;
    QString text_;
};

// The round distances that a scale bar may show, in metres.
double roundScaleMetres(double maxMetres) {
    // The largest of 1, 2 or 5 times a power of ten, from 1 m up to 5×10^7 m, not above maxMetres;
    // e.g. 80 points at 12.3 m per point allow 984 m and give 500 m. Below 1 m it still answers 1.
    static const double steps[] = {1, 2, 5};
    double best = 1;
    for (double decade = 1; decade <= 1e7; decade *= 10) {
        for (double s : steps) {
            if (s * decade <= maxMetres) best = s * decade;
        }
    }
    return best;
}

QString scaleText(double metres) {
    // From 1000 m the distance is written in kilometres (metres / 1000), below it in metres, each
    // followed by its unit word.
    if (metres >= 1000) return QStringLiteral("%1公里").arg(metres / 1000.0);
    return QStringLiteral("%1米").arg(metres);
}

// The longest the bar may be, in points; the bar itself shows the round distance that fits within
// it.
constexpr double kScaleBarMaxWidth = 80;

}  // namespace

MapView::MapView() : MapView(Rect{}) {}

MapView::MapView(const Rect& frame) : View(frame) { setUp(); }

MapView::~MapView() = default;

void MapView::setUp() {
    setBackgroundColor(backgroundTint());
    setClipsToBounds(true);
    // A new map starts at zoom 12 over a fixed coordinate until its camera is set.
    viewport_.zoomLevel = 12;
    viewport_.center = mercator::mapPointForCoordinate({39.915, 116.404});
    viewport_.size = bounds().size();
    user_ = std::make_shared<UserLocation>();
    // Annotation views live in their own transparent layer, so they can be culled and reordered
    // apart from the callout and the scale bar above it.
    annotationLayer_ = std::make_shared<View>(bounds());
    annotationLayer_->setBackgroundColor(Color::clear());
    annotationLayer_->setOpaque(false);
    addSubview(annotationLayer_);
    auto scaleBar = std::make_shared<ScaleBarView>();
    scaleBar->setHidden(true);
    scaleBar_ = scaleBar;
    addSubview(scaleBar_);

    Weak<MapView> self(this);
    // Each gesture action holds the map weakly, so a recognizer that outlives the map calls
    // nothing.
    auto handler = [self](void (MapView::*method)(GestureRecognizer&)) {
        return [self, method](GestureRecognizer& r) {
            if (MapView* m = self.get()) (m->*method)(r);
        };
    };
    auto pan = std::make_shared<PanGestureRecognizer>();
    pan->addAction(handler(&MapView::onPan));
    addGestureRecognizer(pan);
    // The double tap comes first: at a second tap it wins over the single tap.
    auto twice = std::make_shared<TapGestureRecognizer>();
    twice->setNumberOfTapsRequired(2);
    twice->addAction(handler(&MapView::onDoubleTap));
    addGestureRecognizer(twice);
    auto single = std::make_shared<TapGestureRecognizer>();
    single->setCancelsTouchesInView(false);
    single->addAction(handler(&MapView::onSingleTap));
    addGestureRecognizer(single);
    auto twoFingers = std::make_shared<TapGestureRecognizer>();
    twoFingers->setNumberOfTouchesRequired(2);
    twoFingers->addAction(handler(&MapView::onTwoFingerTap));
    addGestureRecognizer(twoFingers);
    pinch_ = std::make_shared<PinchGestureRecognizer>();
    pinch_->addAction(handler(&MapView::onPinch));
    addGestureRecognizer(pinch_);
}

// ---- camera ---------------------------------------------------------------------------------

MapViewport MapView::viewport() const {
    // The stored viewport's size may be stale after a resize; the current bounds' size is used
    // instead.
    MapViewport v = viewport_;
    v.size = bounds().size();
    return v;
}

double MapView::clampZoom(double z) const { return std::clamp(z, minZoom_, maxZoom_); }

void MapView::setZoomLevelRange(double minZoomLevel, double maxZoomLevel) {
    // Reversed bounds are swapped; a current zoom outside the new range is moved into it without
    // animation.
    minZoom_ = std::min(minZoomLevel, maxZoomLevel);
    maxZoom_ = std::max(minZoomLevel, maxZoomLevel);
    if (viewport_.zoomLevel != clampZoom(viewport_.zoomLevel)) changeCamera(viewport_.center, viewport_.zoomLevel, false);
}

void MapView::setZoomLevel(double zoomLevel) { changeCamera(viewport_.center, zoomLevel, false); }

bool MapView::zoomIn() {
    const double before = viewport_.zoomLevel;
    changeCamera(viewport_.center, before + 1, true);
    // Answers whether the zoom changed: at the maximum the clamp keeps it and the answer is false.
    return viewport_.zoomLevel != before;
}

bool MapView::zoomOut() {
    const double before = viewport_.zoomLevel;
    changeCamera(viewport_.center, before - 1, true);
    return viewport_.zoomLevel != before;
}

LocationCoordinate2D MapView::centerCoordinate() const { return mercator::coordinateForMapPoint(viewport_.center); }

void MapView::setCenterCoordinate(LocationCoordinate2D center, bool animated) {
    changeCamera(mercator::mapPointForCoordinate(center), viewport_.zoomLevel, animated);
}

CoordinateRegion MapView::region() const { return mercator::regionForMapRect(visibleMapRect()); }

void MapView::setRegion(const CoordinateRegion& region, bool animated) {
    const MapPoint centre = mercator::mapPointForCoordinate(region.center);
    const MapRect rect = mercator::mapRectForRegion(region);
    const Size size = bounds().size();
    double zoom = viewport_.zoomLevel;
    // An empty view or a region with no span keeps the current zoom and only moves the centre.
    if (size.width > 0 && size.height > 0 && (rect.width > 0 || rect.height > 0)) {
        // The larger of the two scales makes the whole region fit: a rectangle 1 280 000 units
        // wide in a 320-point view needs 4000 units per point, zoom 19 − log2 4000 ≈ 7.03.
        const double units = std::max(rect.width / size.width, rect.height / size.height);
        zoom = mercator::zoomLevelForMapUnitsPerPoint(units);
        // A region made for a whole level (rounded on a pixel grid) gives that level, not one a
        // hair away from it.
        if (std::abs(zoom - std::round(zoom)) < 0.01) zoom = std::round(zoom);
    }
    changeCamera(centre, zoom, animated);
}

void MapView::changeCamera(MapPoint center, double zoomLevel, bool animated) {
    // A camera that is no place (NaN or infinite, from a bad coordinate) is ignored: clamped it
    // would stay NaN and stand for the whole world.
    if (!std::isfinite(center.x) || !std::isfinite(center.y) || !std::isfinite(zoomLevel)) return;
    // The centre is kept on the world square, so the camera cannot be carried off the map.
    center.x = std::clamp(center.x, 0.0, MapPoint::worldSize);
    center.y = std::clamp(center.y, 0.0, MapPoint::worldSize);
    zoomLevel = clampZoom(zoomLevel);
    Weak<MapView> self(this);
    // The will-change call comes before the viewport changes; if the delegate destroys the map
    // there, nothing more is done.
    if (auto* d = delegate()) d->mapViewRegionWillChangeAnimated(*this, animated);
    if (!self) return;
    viewport_.center = center;
    viewport_.zoomLevel = zoomLevel;
    setNeedsLayout();
    setNeedsDisplay();
    // A layout pass is scheduled on the window so annotation views move and tiles are asked for
    // the new camera.
    if (Window* w = window()) w->scheduleLayoutPass();
    if (animated) {
        // The viewport jumps at once (the animation block is empty); an animated change only
        // reports did-change from the animation's completion, an unanimated one reports it now.
        View::animate(animationDuration, [] {}, deliveryTo(this, [](MapView& m, bool) {
            if (Held<MapViewDelegate> d = hold(m.delegate_)) d->mapViewRegionDidChangeAnimated(m, true);
        }));
    } else if (auto* d = delegate()) {
        d->mapViewRegionDidChangeAnimated(*this, false);
    }
}

void MapView::zoomAround(Point point, double zoomLevel, bool animated) {
    const MapViewport v = viewport();
    const MapPoint fixed = v.mapPointForPoint(point);
    const double z = clampZoom(zoomLevel);
    const double units = mercator::mapUnitsPerPoint(z);
    // The new centre keeps the map point under the given point in place: zooming from 12 to 13
    // about a point 100 points right of the middle moves the centre 100 × (128 − 64) = 6400 units
    // toward it.
    const MapPoint centre{fixed.x - (point.x - v.size.width / 2) * units, fixed.y - (point.y - v.size.height / 2) * units};
    changeCamera(centre, z, animated);
}

Point MapView::convertCoordinateToPoint(LocationCoordinate2D coordinate, const View* toView) const {
    const Point inBounds = viewport().pointForMapPoint(mercator::mapPointForCoordinate(coordinate));
    // pointForMapPoint measures from the bounds' origin, so the origin is added to get the view's
    // own coordinates before converting.
    const Point local{inBounds.x + bounds().x, inBounds.y + bounds().y};
    return convertPoint(local, toView);
}

LocationCoordinate2D MapView::convertPointToCoordinate(Point point, const View* fromView) const {
    const Point local = convertPointFrom(point, fromView);
    return mercator::coordinateForMapPoint(viewport().mapPointForPoint({local.x - bounds().x, local.y - bounds().y}));
}

// ---- user location --------------------------------------------------------------------------

void MapView::setShowsUserLocation(bool on) {
    if (on == showsUserLocation_) return;
    showsUserLocation_ = on;
    if (on) {
        startLocating();
    } else {
        stopLocating(true);
        // Hiding the user's dot also ends tracking.
        if (trackingMode_ != UserTrackingMode::None) trackingMode_ = UserTrackingMode::None;
    }
    setNeedsLayout();
    setNeedsDisplay();
}

void MapView::setUserTrackingMode(UserTrackingMode mode) {
    // Tracking shows the dot and centres on a known location at once; later fixes keep the camera
    // on the user through userLocationChanged.
    trackingMode_ = mode;
    if (mode == UserTrackingMode::None) return;
    setShowsUserLocation(true);
    if (user_->location()) setCenterCoordinate(user_->coordinate(), true);
}

bool MapView::isUserLocationVisible() const { return showsUserLocation_ && user_->location().has_value(); }

void MapView::startLocating() {
    // Locating runs only while the dot is wanted and the view has appeared; the service is made
    // once and kept for later starts.
    if (!showsUserLocation_ || !appeared_) return;
    if (!locator_) {
        locator_ = std::make_unique<LocationService>();
        locator_->setDelegate(this);
    }
    locator_->startUserLocationService();
}

void MapView::stopLocating(bool tell) {
    if (!locator_ || !locator_->isRunning()) return;
    // With tell false the delegate is taken off for the stop, so no did-stop call reaches the
    // map's delegate, and then put back.
    if (!tell) locator_->setDelegate(nullptr);
    locator_->stopUserLocationService();
    locator_->setDelegate(this);
}

void MapView::updateLocationData(const UserLocation& location) {
    // Takes a location given from outside the service; one without a fix is ignored, and an absent
    // heading keeps the previous one.
    if (!location.location()) return;
    user_->setLocation(*location.location());
    if (location.headingDegrees()) user_->setHeadingDegrees(location.headingDegrees());
    userLocationChanged(false);
}

void MapView::userLocationChanged(bool) {
    // The user's view is made on the first visible fix, from the delegate or the default dot, and
    // goes to the bottom of the annotation layer so pins stand above it.
    if (isUserLocationVisible() && !userView_) {
        std::shared_ptr<AnnotationView> view;
        if (auto* d = delegate()) view = d->mapViewViewForAnnotation(*this, user_);
        if (!view) view = std::make_shared<UserLocationView>(user_);
        userView_ = view;
        annotationLayer_->insertSubview(userView_, 0);
    }
    if (userView_) {
        userView_->setHidden(!isUserLocationVisible());
        userView_->setNeedsDisplay();
    }
    setNeedsLayout();
    setNeedsDisplay();
    if (Window* w = window()) w->scheduleLayoutPass();
    if (trackingMode_ != UserTrackingMode::None && user_->location()) {
        // Following the user keeps an open callout in view.
        if (callout_) layoutIfNeeded();
        // While tracking, the camera follows each fix, moved further when needed so an open
        // callout stays in the unobscured area; the layout before it gives the callout its real
        // frame to measure.
        changeCamera(centreShowingCallout(mercator::mapPointForCoordinate(user_->coordinate())), viewport_.zoomLevel, true);
    }
}

void MapView::willStartLocatingUser(LocationService&) {
    if (auto* d = delegate()) d->mapViewWillStartLocatingUser(*this);
}

void MapView::didStopLocatingUser(LocationService&) {
    if (auto* d = delegate()) d->mapViewDidStopLocatingUser(*this);
}

void MapView::didUpdateUserLocation(LocationService&, const UserLocation& location) {
    if (!location.location()) return;
    user_->setLocation(*location.location());
    // userLocationChanged may call the delegate and move the camera, either of which can destroy
    // the map; the weak handle ends the method then.
    Weak<MapView> self(this);
    userLocationChanged(true);
    if (!self) return;
    if (auto* d = delegate()) d->mapViewDidUpdateUserLocation(*this, *user_);
}

void MapView::didUpdateUserHeading(LocationService&, const UserLocation& location) {
    // The heading is taken as given, so a fix without one clears the wedge.
    user_->setHeadingDegrees(location.headingDegrees());
    if (userView_) userView_->setNeedsDisplay();
}

void MapView::didFailToLocateUserWithError(LocationService&, const LocationError& error) {
    if (auto* d = delegate()) d->mapViewDidFailToLocateUserWithError(*this, error);
}

void MapView::viewWillAppear() {
    appeared_ = true;
    startLocating();
}

void MapView::viewWillDisappear() {
    // Leaving the screen stops the service; viewWillAppear starts it again while the dot is still
    // wanted.
    appeared_ = false;
    stopLocating(true);
}

// ---- scale bar ------------------------------------------------------------------------------

void MapView::setShowsScaleBar(bool on) {
    showsScaleBar_ = on;
    scaleBar_->setHidden(!on);
    setNeedsLayout();
}

double MapView::scaleBarWidth() const {
    // Metres per point at the centre's latitude: map units per point divided by map units per
    // metre.
    const double metresPerPoint =
        viewport_.unitsPerPoint() / mercator::mapPointsPerMeterAtLatitude(centerCoordinate().latitude);
    // The bar's length is the round distance in points, never more than 80; e.g. at 12.3 m per
    // point 500 m gives about 40.7 points.
    return roundScaleMetres(kScaleBarMaxWidth * metresPerPoint) / metresPerPoint;
}

QString MapView::scaleBarText() const {
    const double metresPerPoint =
        viewport_.unitsPerPoint() / mercator::mapPointsPerMeterAtLatitude(centerCoordinate().latitude);
    return scaleText(roundScaleMetres(kScaleBarMaxWidth * metresPerPoint));
}

void MapView::placeScaleBar() {
    // The scale bar is always the ScaleBarView made in setUp, which the cast relies on.
    auto* bar = static_cast<ScaleBarView*>(scaleBar_.get());
    bar->setHidden(!showsScaleBar_);
    if (!showsScaleBar_) return;
    const Rect b = bounds();
    // Bottom left, 10 points in and 34 up, wide enough for the longest bar and its text, and
    // brought above the annotations and the callout.
    bar->setFrame({b.x + 10, b.y + b.height - 34, kScaleBarMaxWidth + 30, 24});
    bar->set(scaleBarWidth(), scaleBarText());
    bringSubviewToFront(bar);
}

// ---- annotations ----------------------------------------------------------------------------

std::vector<std::shared_ptr<Annotation>> MapView::annotations() const {
    std::vector<std::shared_ptr<Annotation>> out;
    out.reserve(entries_.size());
    for (const auto& e : entries_) out.push_back(e.annotation);
    return out;
}

const MapView::Entry* MapView::entryFor(const Annotation* annotation) const {
    // entryIndex_ maps each annotation's address to its place in entries_, kept in step by
    // addAnnotation and removeAnnotation.
    const auto it = entryIndex_.find(annotation);
    return it == entryIndex_.end() ? nullptr : &entries_[it->second];
}

void MapView::addAnnotation(std::shared_ptr<Annotation> annotation) {
    // Null and already-added annotations are ignored.
    if (!annotation || entryFor(annotation.get())) return;
    std::shared_ptr<AnnotationView> view;
    Weak<MapView> self(this);
    // The delegate may destroy the map while making the view; then nothing is added.
    if (auto* d = delegate()) view = d->mapViewViewForAnnotation(*this, annotation);
    if (!self) return;
    if (!view) {
        auto pin = std::make_shared<PinAnnotationView>(annotation, QStringLiteral("pin"));
        pin->setCanShowCallout(true);
        view = pin;
    }
    // A reused view is pointed at the new annotation and reset to unselected and shown, whatever
    // state it was left in.
    if (view->annotation() != annotation.get()) view->setAnnotation(annotation);
    view->setSelected(false);
    view->setHidden(false);
    // The index takes the new entry's place before the push, which is entries_.size() at that
    // moment.
    entryIndex_.emplace(annotation.get(), entries_.size());
    entries_.push_back({annotation, view});
    // Into the view tree now when it will be seen (or the map has no size yet); else the layout
    // pass brings it in once a pan or zoom shows it.
    Entry& entry = entries_.back();
    if (bounds().isEmpty() || isSeen(entry, centreFor(entry, viewport()))) annotationLayer_->addSubview(view);
    if (auto* pin = dynamic_cast<PinAnnotationView*>(view.get()); pin && pin->animatesDrop()) {
        // The pin falls from above the map into place.
        pin->setTransform(AffineTransform::translation(0, -bounds().height));
        // The transform returns to identity over dropDuration, so the pin ends where layout places
        // it.
        View::animate(PinAnnotationView::dropDuration, [pin] { pin->setTransform(AffineTransform::identity()); });
    }
    setNeedsLayout();
    if (Window* w = window()) w->scheduleLayoutPass();
}

void MapView::addAnnotations(const std::vector<std::shared_ptr<Annotation>>& annotations) {
    for (const auto& a : annotations) addAnnotation(a);
}

void MapView::removeAnnotation(const Annotation* annotation) {
    auto it = std::find_if(entries_.begin(), entries_.end(), [&](const Entry& e) { return e.annotation.get() == annotation; });
    if (it == entries_.end()) return;
    // A selected annotation is deselected first, which hides its callout and tells the delegate.
    if (selected_.get() == annotation) deselectAnnotation(annotation, false);
    // The entry is copied before the erase so its view is still held afterwards.
    Entry entry = *it;
    const size_t index = static_cast<size_t>(it - entries_.begin());
    entries_.erase(it);
    entryIndex_.erase(annotation);
    // Every entry after the removed one moves down by one, so their index places are rewritten.
    for (size_t i = index; i < entries_.size(); ++i) entryIndex_[entries_[i].annotation.get()] = i;
    entry.view->removeFromSuperview();
    entry.view->setTransform(AffineTransform::identity());
    auto& queue = reuseQueue_[entry.view->reuseIdentifier()];
    // Views with a reuse identifier go to its queue with their drop transform cleared, up to
    // kReuseQueueLimit; an empty queue is made even for a view that is not kept.
    if (!entry.view->reuseIdentifier().isEmpty() && queue.size() < kReuseQueueLimit) queue.push_back(entry.view);
}

void MapView::removeAnnotations(const std::vector<std::shared_ptr<Annotation>>& annotations) {
    for (const auto& a : annotations) removeAnnotation(a.get());
}

AnnotationView* MapView::viewForAnnotation(const Annotation* annotation) const {
    // The user's location is not in entries_; its view is answered separately.
    if (annotation && annotation == user_.get()) return userView_.get();
    const Entry* e = entryFor(annotation);
    return e ? e->view.get() : nullptr;
}

std::shared_ptr<AnnotationView> MapView::dequeueReusableAnnotationView(const QString& identifier) {
    auto it = reuseQueue_.find(identifier);
    if (it == reuseQueue_.end() || it->second.empty()) return nullptr;
    auto view = it->second.back();
    it->second.pop_back();
    // prepareForReuse runs before the view is handed out, not when it is queued.
    view->prepareForReuse();
    return view;
}

void MapView::selectAnnotation(const Annotation* annotation, bool animated) {
    const Entry* e = entryFor(annotation);
    // The user's location can be selected too, through its own view.
    AnnotationView* view = e ? e->view.get() : (annotation == user_.get() ? userView_.get() : nullptr);
    if (!view || !view->isEnabled()) return;
    // Only one annotation is selected at a time: another selected one is deselected first, and
    // selecting the same one again does nothing.
    if (selected_ && selected_.get() != annotation) deselectAnnotation(selected_.get(), animated);
    if (selected_.get() == annotation) return;
    // selected_ shares ownership, so the annotation stays alive while selected.
    selected_ = e ? e->annotation : std::static_pointer_cast<Annotation>(user_);
    view->setSelected(true);
    // A selected view is always placed (its callout stands on it), even out of sight.
    if (e) placeAnnotationViews();
    Weak<MapView> self(this);
    if (view->canShowCallout()) showCallout(*view);
    if (auto* d = delegate()) d->mapViewDidSelectAnnotationView(*this, *view);
}

void MapView::deselectAnnotation(const Annotation* annotation, bool) {
    if (!selected_ || selected_.get() != annotation) return;
    AnnotationView* view = viewForAnnotation(annotation);
    selected_.reset();
    hideCallout();
    setNeedsLayout();  // the view may now leave the tree, out of sight
    if (!view) return;
    view->setSelected(false);
    if (auto* d = delegate()) d->mapViewDidDeselectAnnotationView(*this, *view);
}

std::vector<std::shared_ptr<Annotation>> MapView::selectedAnnotations() const {
    if (!selected_) return {};
    return {selected_};
}

void MapView::showCallout(AnnotationView& view) {
    hideCallout();
    // The view's own callout view is used when it has one; otherwise a title bubble, and no
    // callout at all when the title is empty.
    if (view.calloutView()) {
        callout_ = view.calloutView();
    } else {
        const QString title = view.annotation() ? view.annotation()->title() : QString();
        if (title.isEmpty()) return;
        callout_ = std::make_shared<TitleCalloutView>(title, view.annotation()->subtitle());
    }
    // The callout goes above the annotation layer so no pin covers it.
    insertSubviewAbove(callout_, annotationLayer_.get());
    placeCallout();
    bringCalloutIntoView();
}

namespace {

// The part of a view's bounds that its window shows and its bars leave in view: a navigation bar,
// tab bar or toolbar over the view's top or bottom hides what lies under it.
Rect unobscuredBounds(const View& view) {
    // Walks the window's view tree depth first; each visible navigation bar, tab bar or toolbar
    // overlapping the view trims its top when the bar's middle lies above the view's middle, else
    // its bottom. Bars' subviews, hidden or transparent views and the view itself with its
    // subviews are not searched.
    Rect area = view.bounds();
    const Window* window = view.window();
    if (!window) return area;
    const Rect inWindow = view.convertRect(area, nullptr);
    std::vector<const View*> todo{window};
    while (!todo.empty()) {
        const View* v = todo.back();
        todo.pop_back();
        if (v == &view || v->isHidden() || v->alpha() <= 0) continue;
        if (dynamic_cast<const NavigationBar*>(v) || dynamic_cast<const TabBar*>(v) || dynamic_cast<const Toolbar*>(v)) {
            const Rect bar = v->convertRect(v->bounds(), nullptr);
            if (bar.maxX() <= inWindow.x || bar.x >= inWindow.maxX() || bar.maxY() <= inWindow.y || bar.y >= inWindow.maxY()) {
                continue;
            }
            const Rect mine = view.convertRectFrom(bar, nullptr);
            if (bar.midY() < inWindow.midY()) {
                const double bottom = mine.maxY();
                if (bottom > area.y) {
                    area.height -= bottom - area.y;
                    area.y = bottom;
                }
            } else {
                area.height = std::min(area.maxY(), mine.y) - area.y;
            }
            continue;
        }
        for (const auto& sub : v->subviews()) todo.push_back(sub.get());
    }
    // Nor does what lies past the window's edges.
    const Rect screen = view.convertRectFrom(window->bounds(), nullptr);
    const double top = std::max(area.y, screen.y), bottom = std::min(area.maxY(), screen.maxY());
    const double left = std::max(area.x, screen.x), right = std::min(area.maxX(), screen.maxX());
    // The result is cut to the window, with zero size when nothing is left.
    return {left, top, std::max(0.0, right - left), std::max(0.0, bottom - top)};
}

}  // namespace

// Only a map in a window with a size can measure where the callout falls; before that
// bringCalloutIntoView defers to layout.
bool MapView::canShowCalloutNow() const { return window() && bounds().width > 0 && bounds().height > 0; }

MapPoint MapView::centreShowingCallout(MapPoint centre) const {
    if (!callout_ || !canShowCalloutNow()) return centre;
    const Rect area = unobscuredBounds(*this).insetBy(calloutMarginPoints, calloutMarginPoints);
    const double u = viewport_.unitsPerPoint();
    // Where the callout would stand with the camera at `centre`.
    Rect f = callout_->frame();
    // The callout moves opposite to the camera: a centre 128 units east at 128 units per point
    // stands it one point further left.
    f.x -= (centre.x - viewport_.center.x) / u;
    f.y -= (centre.y - viewport_.center.y) / u;
    // The distance (points) the camera moves so that the callout lies within the area; a callout
    // larger than the area keeps its top left corner in view.
    auto shift = [](double low, double high, double areaLow, double areaHigh) {
        // E.g. an area from 10 to 310: a callout from 300 to 360 moves the camera 50 points right;
        // one from 0 to 400, wider than the area, moves it 10 points left so its left edge shows
        // at 10.
        if (low < areaLow || high - low > areaHigh - areaLow) return low - areaLow;
        if (high > areaHigh) return high - areaHigh;
        return 0.0;
    };
    const double dx = shift(f.x, f.maxX(), area.x, area.maxX());
    const double dy = shift(f.y, f.maxY(), area.y, area.maxY());
    return {centre.x + dx * u, centre.y + dy * u};
}

void MapView::bringCalloutIntoView() {
    if (!callout_) return;
    if (!canShowCalloutNow()) {
        calloutAwaitsView_ = true;  // done as the map is laid out on screen
        return;
    }
    calloutAwaitsView_ = false;
    layoutIfNeeded();  // the pin (and so the callout) where the camera puts it now
    const MapPoint centre = centreShowingCallout(viewport_.center);
    if (centre == viewport_.center) return;
    changeCamera(centre, viewport_.zoomLevel, true);
    // Laid out again so the callout stands at its new place at once.
    layoutIfNeeded();
}

void MapView::hideCallout() {
    if (callout_) callout_->removeFromSuperview();
    // Hiding also drops a deferred bring-into-view.
    callout_.reset();
    calloutAwaitsView_ = false;
}

// ---- overlays -------------------------------------------------------------------------------

std::vector<std::shared_ptr<Overlay>> MapView::overlays() const {
    std::vector<std::shared_ptr<Overlay>> out;
    for (const auto& o : overlays_) out.push_back(o.overlay);
    return out;
}

void MapView::addOverlay(std::shared_ptr<Overlay> overlay) {
    if (!overlay) return;
    for (const auto& o : overlays_) {
        // Adding the same overlay twice does nothing; one the delegate gives no view for is kept
        // but not drawn.
        if (o.overlay == overlay) return;
    }
    std::shared_ptr<OverlayView> view;
    if (auto* d = delegate()) view = d->mapViewViewForOverlay(*this, overlay);
    if (view) {
        Weak<MapView> self(this);
        // Changes of the overlay view redraw the map; the handler holds the map weakly.
        view->setChangeHandler([self] {
            if (MapView* m = self.get()) m->setNeedsDisplay();
        });
    }
    overlays_.push_back({std::move(overlay), std::move(view)});
    setNeedsDisplay();
}

void MapView::removeOverlay(const Overlay* overlay) {
    overlays_.erase(std::remove_if(overlays_.begin(), overlays_.end(),
                                   [&](const OverlayEntry& o) { return o.overlay.get() == overlay; }),
                    overlays_.end());
    setNeedsDisplay();
}

void MapView::removeOverlays(const std::vector<std::shared_ptr<Overlay>>& overlays) {
    for (const auto& o : overlays) removeOverlay(o.get());
}

OverlayView* MapView::viewForOverlay(const Overlay* overlay) const {
    for (const auto& o : overlays_) {
        if (o.overlay.get() == overlay) return o.view.get();
    }
    return nullptr;
}

// ---- tiles ----------------------------------------------------------------------------------

void MapView::setTileSource(std::shared_ptr<MapTileSource> source) {
    tileSource_ = std::move(source);
    // Pending and failed records belong to the old source and are cleared, so every tile is asked
    // of the new one.
    pending_.clear();
    failed_.clear();
    setNeedsLayout();
    setNeedsDisplay();
}

MapTileSource* MapView::tileSource() const { return tileSource_ ? tileSource_.get() : defaultSource().get(); }

void MapView::setDefaultTileSource(std::shared_ptr<MapTileSource> source) { defaultSource() = std::move(source); }

std::shared_ptr<MapTileSource> MapView::defaultTileSource() { return defaultSource(); }

int MapView::tileZoom() const {
    const MapTileSource* source = tileSource();
    // Tiles are one zoom deeper than the view, rounded: zoom 12.4 draws tiles of 13, zoom 12.6
    // tiles of 14, then clamped to the source's range so deeper views enlarge its deepest tiles.
    const int z = static_cast<int>(std::lround(viewport_.zoomLevel + 1));
    if (!source) return std::max(0, z);
    return std::clamp(z, source->minimumZoom(), source->maximumZoom());
}

void MapView::requestTiles() {
    MapTileSource* source = tileSource();
    if (!source || bounds().isEmpty()) return;
    // The source may be replaced while tiles load: answers are kept only for the source that asked.
    std::weak_ptr<MapTileSource> asked = tileSource_ ? tileSource_ : defaultSource();
    Weak<MapView> self(this);
    for (const TileKey& key : mercator::tilesCovering(visibleMapRect(), tileZoom())) {
        // A tile is asked for once: not while pending, not after it failed until the source
        // changes, and not when already cached.
        if (pending_.count(key) || failed_.count(key) || source->cachedTile(key)) continue;
        pending_.insert(key);
        source->loadTile(key, [self, key, asked](std::shared_ptr<Image> image) {
            MapView* m = self.get();
            if (!m) return;
            auto now = m->tileSource_ ? m->tileSource_ : defaultSource();
            // An answer arriving after the map went away or its source was replaced is dropped.
            if (now != asked.lock()) return;
            m->tileArrived(key, image != nullptr);
        });
    }
}

void MapView::tileArrived(const TileKey& key, bool loaded) {
    pending_.erase(key);
    // A failed tile is not asked for again, so draw leaves its square to an ancestor or the
    // background.
    if (!loaded) failed_.insert(key);
    setNeedsDisplay();
}

// ---- layout and drawing ---------------------------------------------------------------------

void MapView::setFrame(const Rect& frame) {
    View::setFrame(frame);
    setNeedsLayout();
}

void MapView::setBounds(const Rect& b) {
    View::setBounds(b);
    setNeedsLayout();
}

void MapView::setBackgroundColor(const Color& color) {
    background_ = color;
    // The colour is kept for draw to paint under and around the tiles; the view's own background
    // is cleared so it does not cover them first.
    View::setBackgroundColor(Color::clear());
    setNeedsDisplay();
}

Point MapView::centreFor(Entry& e, const MapViewport& v) const {
    const LocationCoordinate2D c = e.annotation->coordinate();
    // The map point is recomputed only when the annotation's coordinate changed since the last
    // layout, saving the logarithm for still annotations.
    if (!e.converted || c.latitude != e.coordinate.latitude || c.longitude != e.coordinate.longitude) {
        e.coordinate = c;
        e.mapPoint = mercator::mapPointForCoordinate(c);
        e.converted = true;
    }
    const Rect b = bounds();
    const Point at = v.pointForMapPoint(e.mapPoint);
    const Point off = e.view->positionOffset();
    return {b.x + at.x + off.x, b.y + at.y + off.y};
}

bool MapView::isSeen(const Entry& e, Point centre) const {
    // The selected annotation always counts as seen so its callout has a view to stand on.
    if (selected_ && e.annotation == selected_) return true;
    const Rect b = bounds();
    const Size s = e.view->bounds().size();
    // A view is seen when its frame, grown by kCullMarginPoints on each side, overlaps the bounds.
    const double halfW = s.width / 2 + kCullMarginPoints, halfH = s.height / 2 + kCullMarginPoints;
    return centre.x + halfW > b.x && centre.x - halfW < b.x + b.width && centre.y + halfH > b.y &&
           centre.y - halfH < b.y + b.height;
}

void MapView::placeAnnotationViews() {
    const MapViewport v = viewport();
    View* layer = annotationLayer_.get();
    // Views that come into sight go back above the nearest placed view added before them.
    const View* below = userView_ && userView_->superview() == layer ? userView_.get() : nullptr;
    for (auto& e : entries_) {
        const Point centre = centreFor(e, v);
        const bool inLayer = e.view->superview() == layer;
        if (!isSeen(e, centre)) {
            // Views out of sight leave the layer, so only seen ones are laid out and painted.
            if (inLayer) e.view->removeFromSuperview();
            continue;
        }
        e.view->setCenter(centre);
        if (!inLayer) {
            if (below) layer->insertSubviewAbove(e.view, below);
            else layer->insertSubview(e.view, 0);
        }
        below = e.view.get();
    }
    if (userView_) {
        userView_->setHidden(!isUserLocationVisible());
        if (isUserLocationVisible()) {
            const Rect b = bounds();
            const Point at = v.pointForMapPoint(mercator::mapPointForCoordinate(user_->coordinate()));
            const Point off = userView_->positionOffset();
            userView_->setCenter({b.x + at.x + off.x, b.y + at.y + off.y});
        }
    }
}

void MapView::placeCallout() {
    if (!callout_ || !selected_) return;
    AnnotationView* view = viewForAnnotation(selected_.get());
    if (!view) return;
    const Rect f = view->frame();
    const Point off = view->calloutOffset();
    const Size s = callout_->bounds().size();
    const double anchorX = f.x + f.width / 2 + off.x;
    const double anchorY = f.y + off.y;
    // The callout's bottom middle stands at the view's top middle, moved by its callout offset.
    callout_->setFrame({anchorX - s.width / 2, anchorY - s.height, s.width, s.height});
}

void MapView::layoutSubviews() {
    annotationLayer_->setFrame(bounds());
    // Annotations first, then the callout that hangs on the selected one, a deferred
    // bring-into-view, the scale bar, and tile requests for the final camera.
    placeAnnotationViews();
    placeCallout();
    if (calloutAwaitsView_ && canShowCalloutNow()) {
        // A callout opened before the map was on screen comes into view now.
        calloutAwaitsView_ = false;
        const MapPoint centre = centreShowingCallout(viewport_.center);
        if (centre != viewport_.center) {
            changeCamera(centre, viewport_.zoomLevel, true);
            // The camera moved, so views and callout are placed again for it.
            placeAnnotationViews();
            placeCallout();
        }
    }
    placeScaleBar();
    requestTiles();
}

void MapView::draw(QPainter& p, const Rect& rect) const {
    const MapViewport v = viewport();
    const Rect b = bounds();
    p.save();
    p.translate(b.x, b.y);
    const QRectF whole(0, 0, b.width, b.height);
    const QColor tint = background_.toQColor();
    bool tinted = !background_.isClear();
    // Squares at half points meet on whole device pixels only at an even scale from a whole
    // pixel: else the background goes under everything, so that no seam shows through.
    const QTransform device = p.transform();
    const QPointF origin = device.map(QPointF(0, 0));
    // half is device pixels per half point; tile edges lie on half points, so they fall on whole
    // pixels only when it is a whole number of at least 1: a scale of 2 gives 1, a scale of 1.5
    // gives 0.75.
    const double half = device.m11() / 2;
    const bool exactEdges = device.type() <= QTransform::TxScale && device.m11() == device.m22() && half >= 1 &&
                            half == std::round(half) && origin.x() == std::round(origin.x()) &&
                            origin.y() == std::round(origin.y());
    if (tinted && !exactEdges) {
        p.fillRect(whole, tint);
        tinted = false;
    }
    if (const MapTileSource* source = tileSource()) {
        const int z = tileZoom();
        const double k = 1.0 / v.unitsPerPoint();
        // Tiles are smoothed only when scaled, that is when the view's zoom is not exactly the
        // tile zoom minus one.
        p.setRenderHint(QPainter::SmoothPixmapTransform, std::abs(v.zoomLevel + 1 - z) > 1e-9);
        QRectF grid;  // the squares of the tiles, together
        for (const TileKey& key : mercator::tilesCovering(v.visibleMapRect(), z)) {
            const MapRect r = mercator::mapRectForTile(key);
            const Point o = v.pointForMapPoint({r.x, r.y});
            // Whole device pixels at each edge keep neighbouring tiles from showing seams.
            const double x0 = std::round(o.x * 2) / 2, y0 = std::round(o.y * 2) / 2;
            const double x1 = std::round((o.x + r.width * k) * 2) / 2, y1 = std::round((o.y + r.height * k) * 2) / 2;
            const QRectF target(x0, y0, x1 - x0, y1 - y0);
            // grid gathers the area the tile squares cover, for the background around it below.
            grid = grid.isNull() ? target : grid.united(target);
            if (auto tile = source->cachedTile(key)) {
                // With exact edges the background is painted only under tiles that may be
                // transparent.
                if (tinted && tile->bitmap().hasAlphaChannel()) p.fillRect(target, tint);
                drawTile(p, target, tile->bitmap());
                continue;
            }
            bool drawn = false;
            for (int up = 1; up <= kAncestorLevels && up <= key.zoom && !drawn; ++up) {
                const TileKey parent = key.ancestor(up);
                auto tile = source->cachedTile(parent);
                if (!tile) continue;
                const QImage& bm = tile->bitmap();
                // An ancestor up levels above holds 2^up × 2^up of these tiles: two levels up,
                // tile (5, 6) under parent (1, 1) takes the quarter-wide part starting at ((5 −
                // 4)·part, (6 − 4)·part).
                const double part = bm.width() / std::exp2(up);
                const QRectF from((key.x - (parent.x << up)) * part, (key.y - (parent.y << up)) * part, part,
                                  bm.height() / std::exp2(up));
                if (tinted && bm.hasAlphaChannel()) p.fillRect(target, tint);
                p.drawImage(target, bm, from);
                drawn = true;
            }
            // A square with neither its tile nor a cached ancestor shows the background.
            if (!drawn && tinted) p.fillRect(target, tint);
        }
        // Beyond the squares (past the edge of the world): the background.
        if (tinted && !grid.contains(whole)) {
            const QRectF g = grid.intersected(whole);
            if (g.isEmpty()) {
                p.fillRect(whole, tint);
            } else {
                // Four strips around the grid: above and below it across the full width, then left
                // and right of it between them.
                p.fillRect(QRectF(0, 0, whole.width(), g.top()), tint);
                p.fillRect(QRectF(0, g.bottom(), whole.width(), whole.height() - g.bottom()), tint);
                p.fillRect(QRectF(0, g.top(), g.left(), g.height()), tint);
                p.fillRect(QRectF(g.right(), g.top(), whole.width() - g.right(), g.height()), tint);
            }
        }
    } else if (tinted) {
        p.fillRect(whole, tint);
    }
    for (const auto& o : overlays_) {
        if (o.view) o.view->draw(p, v);
    }
    if (isUserLocationVisible()) {
        const auto& fix = *user_->location();
        // The accuracy radius in points is metres × units per metre ÷ units per point; circles of
        // 10 points or less are not drawn, as the dot covers them.
        const double radius = fix.horizontalAccuracy() * mercator::mapPointsPerMeterAtLatitude(fix.coordinate().latitude) /
                              v.unitsPerPoint();
        if (radius > 10) {
            const Point c = v.pointForMapPoint(mercator::mapPointForCoordinate(fix.coordinate()));
            p.setRenderHint(QPainter::Antialiasing, true);
            p.setPen(QPen(QColor(30, 120, 230, 110), 1));
            p.setBrush(QColor(30, 120, 230, 40));
            p.drawEllipse(QPointF(c.x, c.y), radius, radius);
        }
    }
    p.restore();
}

// ---- touches --------------------------------------------------------------------------------

AnnotationView* MapView::annotationViewAt(Point point) {
    for (View* v = hitTest(point); v && v != this; v = v->superview()) {
        // A hit in the callout counts as no annotation.
        if (callout_ && v == callout_.get()) return nullptr;
        if (auto* a = dynamic_cast<AnnotationView*>(v)) return a;
    }
    return nullptr;
}

bool MapView::scrollWheel(Point point, double, double deltaY) {
    if (!zoomEnabled_ || deltaY == 0) return false;
    // Each unit of wheel delta is one zoom level, about the pointer's place in the bounds.
    zoomAround({point.x - bounds().x, point.y - bounds().y}, viewport_.zoomLevel + deltaY, false);
    return true;
}

void MapView::onPan(GestureRecognizer& recognizer) {
    auto& pan = static_cast<PanGestureRecognizer&>(recognizer);
    if (!scrollEnabled_) return;
    switch (pan.state()) {
    case GestureState::Began:
        // The pan measures its whole translation from where it began, so steps do not add up
        // rounding; taking over the camera ends tracking.
        panStart_ = viewport_.center;
        trackingMode_ = UserTrackingMode::None;
        [[fallthrough]];
    case GestureState::Changed: {
        const Point t = pan.translationInView(this);
        const double u = viewport_.unitsPerPoint();
        // Dragging right moves the centre west by translation × units per point, so the map
        // follows the finger.
        changeCamera({panStart_.x - t.x * u, panStart_.y - t.y * u}, viewport_.zoomLevel, false);
        break;
    }
    default: break;
    }
}

void MapView::onSingleTap(GestureRecognizer& recognizer) {
    const Point at = recognizer.locationInView(this);
    for (View* v = hitTest(at); v && v != this; v = v->superview()) {
        if (callout_ && v == callout_.get()) return;  // the callout's own views take their taps
    }
    if (AnnotationView* view = annotationViewAt(at)) {
        if (view->annotation()) selectAnnotation(view->annotation(), true);
        return;
    }
    // A tap on empty map deselects the selected annotation.
    if (selected_) deselectAnnotation(selected_.get(), true);
}

void MapView::onDoubleTap(GestureRecognizer& recognizer) {
    if (!zoomEnabled_) return;
    const Point at = recognizer.locationInView(this);
    for (View* v = hitTest(at); v && v != this; v = v->superview()) {
        if (callout_ && v == callout_.get()) return;
    }
    // A double tap zooms in one level about the tapped point, unless it was on the callout.
    zoomAround({at.x - bounds().x, at.y - bounds().y}, viewport_.zoomLevel + 1, true);
}

void MapView::onTwoFingerTap(GestureRecognizer&) {
    if (!zoomEnabled_) return;
    // A two-finger tap zooms out one level about the centre.
    changeCamera(viewport_.center, viewport_.zoomLevel - 1, true);
}

bool MapView::gestureRecognizerShouldBegin(GestureRecognizer& recognizer) {
    if (&recognizer == pinch_.get()) return zoomEnabled_;
    return View::gestureRecognizerShouldBegin(recognizer);
}

// The point under the pinch's centre stays there while the map zooms.
void MapView::onPinch(GestureRecognizer& recognizer) {
    auto& pinch = static_cast<PinchGestureRecognizer&>(recognizer);
    switch (pinch.state()) {
    case GestureState::Began: pinchStartZoom_ = viewport_.zoomLevel; break;
    case GestureState::Changed: {
        // The scale must be positive and finite for its logarithm.
        if (!(pinch.scale() > 0) || !std::isfinite(pinch.scale())) break;
        const Point at = pinch.locationInView(this);
        // The zoom is the starting zoom plus log2 of the pinch's scale: doubling the spread adds
        // one level, halving it takes one away.
        zoomAround({at.x - bounds().x, at.y - bounds().y}, pinchStartZoom_ + std::log2(pinch.scale()), false);
        break;
    }
    default: break;
    }
}

}  // namespace pf
