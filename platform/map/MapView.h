#pragma once
// MapView: a draggable, zoomable map in the view tree. It draws raster tiles of its tile source in
// Web Mercator (platform/map/MapGeometry.h says how zoom levels, map points and tiles relate),
// then the overlays' views, then the annotations' views (with the callout of the selected one),
// the user's location and a scale bar.
//
// Touches: a drag pans, a double tap zooms in one level at the tapped point, a two-finger tap
// zooms out one level, a pinch zooms about its centre (a scale of 2 is one level), and the
// desktop's mouse wheel zooms at the pointer; a tap on an annotation
// view selects it, a tap elsewhere deselects. With `showsUserLocation` the map locates the user
// itself (a LocationService) and shows a dot; `updateLocationData` moves the dot from outside.
//
// Annotation views whose point lies outside the view (plus a margin for their size) are neither
// placed nor painted: they leave the map's view tree until a pan or zoom brings them back, in the
// order they were added. The selected annotation's view is always placed, so its callout follows.
//
// Everything runs on the main run loop, and every delegate call arrives there. Tiles that have not
// arrived leave their square to a loaded ancestor tile or to the plain background; a map without
// a tile source shows only the background. Camera changes take effect at once; when animated,
// the delegate hears `regionDidChange` after `animationDuration` seconds on the clock.

#include "platform/map/AnnotationView.h"
#include "platform/map/LocationService.h"
#include "platform/map/MapGeometry.h"
#include "platform/map/MapTileSource.h"
#include "platform/map/Overlay.h"
#include "platform/ui/View.h"

#include <QString>

#include <map>
#include <memory>
#include <set>
#include <unordered_map>
#include <vector>

namespace pf {

class MapView;
class PanGestureRecognizer;
class TapGestureRecognizer;

enum class UserTrackingMode { None, Follow, FollowWithHeading };

class MapViewDelegate : public virtual Trackable {
public:
    // The view for an annotation (a queued one from `dequeueReusableAnnotationView`, or a new
    // one); nothing: the map's own (a red pin, or the dot for the user location).
    virtual std::shared_ptr<AnnotationView> mapViewViewForAnnotation(MapView& map,
                                                                     const std::shared_ptr<Annotation>& annotation) {
        return nullptr;
    }
    // The view that draws an overlay; nothing: the overlay is not drawn.
    virtual std::shared_ptr<OverlayView> mapViewViewForOverlay(MapView& map, const std::shared_ptr<Overlay>& overlay) {
        return nullptr;
    }
    virtual void mapViewRegionWillChangeAnimated(MapView& map, bool animated) {}
    virtual void mapViewRegionDidChangeAnimated(MapView& map, bool animated) {}
    virtual void mapViewDidSelectAnnotationView(MapView& map, AnnotationView& view) {}
    virtual void mapViewDidDeselectAnnotationView(MapView& map, AnnotationView& view) {}
    virtual void mapViewWillStartLocatingUser(MapView& map) {}
    virtual void mapViewDidStopLocatingUser(MapView& map) {}
    virtual void mapViewDidUpdateUserLocation(MapView& map, const UserLocation& location) {}
    virtual void mapViewDidFailToLocateUserWithError(MapView& map, const LocationError& error) {}
};

class MapView : public View, public LocationServiceDelegate {
public:
    MapView();
    explicit MapView(const Rect& frame);
    ~MapView() override;

    MapViewDelegate* delegate() const { return delegate_.get(); }
    void setDelegate(MapViewDelegate* delegate) { delegate_ = Weak<MapViewDelegate>(delegate); }

    // Camera. The zoom level is fractional and kept between the minimum and maximum.
    double zoomLevel() const { return viewport_.zoomLevel; }
    void setZoomLevel(double zoomLevel);
    double minZoomLevel() const { return minZoom_; }
    double maxZoomLevel() const { return maxZoom_; }
    void setZoomLevelRange(double minZoomLevel, double maxZoomLevel);
    // One level in or out, animated; answers whether the level changed.
    bool zoomIn();
    bool zoomOut();
    LocationCoordinate2D centerCoordinate() const;
    void setCenterCoordinate(LocationCoordinate2D center, bool animated = false);
    // The region shown; setting one centres it at the deepest zoom level at which all of it fits
    // (a level within 0.01 of a whole one is taken as the whole one).
    CoordinateRegion region() const;
    void setRegion(const CoordinateRegion& region, bool animated = false);
    MapRect visibleMapRect() const { return viewport().visibleMapRect(); }
    MapViewport viewport() const;
    bool isScrollEnabled() const { return scrollEnabled_; }
    void setScrollEnabled(bool on) { scrollEnabled_ = on; }
    bool isZoomEnabled() const { return zoomEnabled_; }
    void setZoomEnabled(bool on) { zoomEnabled_ = on; }

    // A coordinate as a point of `view` (nothing: the window), and back.
    Point convertCoordinateToPoint(LocationCoordinate2D coordinate, const View* toView) const;
    LocationCoordinate2D convertPointToCoordinate(Point point, const View* fromView) const;

    // The user's location.
    bool showsUserLocation() const { return showsUserLocation_; }
    void setShowsUserLocation(bool on);
    // Following sets `showsUserLocation` and centres the map on every new location; a drag stops it.
    UserTrackingMode userTrackingMode() const { return trackingMode_; }
    void setUserTrackingMode(UserTrackingMode mode);
    UserLocation& userLocation() { return *user_; }
    // Whether the dot is on the map (a location is known and shown).
    bool isUserLocationVisible() const;
    // Moves the dot (and its heading) to a location from outside, e.g. a screen's LocationService.
    void updateLocationData(const UserLocation& location);

    bool showsScaleBar() const { return showsScaleBar_; }
    void setShowsScaleBar(bool on);
    // The scale bar's length in points and its text ("200米", "1公里").
    double scaleBarWidth() const;
    QString scaleBarText() const;

    // A screen calls these as it appears and disappears: away from the screen the map stops
    // locating the user; back on it, it starts again when it shows the user location.
    void viewWillAppear();
    void viewWillDisappear();

    // Annotations, in the order added (the user location is not among them).
    std::vector<std::shared_ptr<Annotation>> annotations() const;
    void addAnnotation(std::shared_ptr<Annotation> annotation);
    void addAnnotations(const std::vector<std::shared_ptr<Annotation>>& annotations);
    void removeAnnotation(const Annotation* annotation);
    void removeAnnotations(const std::vector<std::shared_ptr<Annotation>>& annotations);
    AnnotationView* viewForAnnotation(const Annotation* annotation) const;
    // A view that left the map with this identifier, made ready for reuse; nothing when none waits.
    std::shared_ptr<AnnotationView> dequeueReusableAnnotationView(const QString& identifier);

    // Selection: one annotation at a time; its callout shows when its view can show one.
    void selectAnnotation(const Annotation* annotation, bool animated);
    void deselectAnnotation(const Annotation* annotation, bool animated);
    std::vector<std::shared_ptr<Annotation>> selectedAnnotations() const;
    // The callout on show (a custom container, or the title bubble), or nothing. An opened
    // callout that would lie past an edge (of the map or the window, or under a bar of the window)
    // moves the map, animated, until it is wholly in view, `calloutMarginPoints` inside the edges:
    // at once, or, when the map is not yet on screen, as it is first laid out there. While it stays
    // open, the map following the user keeps it in view as well; a drag or zoom by the user may
    // take it out of view.
    View* visibleCallout() const { return callout_.get(); }
    static constexpr double calloutMarginPoints = 8.0;

    // Overlays, drawn in the order added.
    std::vector<std::shared_ptr<Overlay>> overlays() const;
    void addOverlay(std::shared_ptr<Overlay> overlay);
    void removeOverlay(const Overlay* overlay);
    void removeOverlays(const std::vector<std::shared_ptr<Overlay>>& overlays);
    OverlayView* viewForOverlay(const Overlay* overlay) const;

    // Tiles: this view's source, else the process-wide default one.
    void setTileSource(std::shared_ptr<MapTileSource> source);
    MapTileSource* tileSource() const;
    static void setDefaultTileSource(std::shared_ptr<MapTileSource> source);
    static std::shared_ptr<MapTileSource> defaultTileSource();
    // The tile zoom that the current zoom level draws.
    int tileZoom() const;
    // Tiles asked for and not yet answered.
    int pendingTileCount() const { return static_cast<int>(pending_.size()); }

    static constexpr double animationDuration = 0.3;
    static Color backgroundTint() { return Color::rgb(243, 241, 236); }

    void setFrame(const Rect& frame) override;
    void setBounds(const Rect& bounds) override;
    // The map paints its background colour itself, only where no tile covers the view (the
    // view's own background stays clear, so a covered map is not filled first).
    void setBackgroundColor(const Color& color) override;
    void layoutSubviews() override;
    void draw(QPainter& painter, const Rect& rect) const override;
    bool scrollWheel(Point point, double deltaX, double deltaY) override;
    bool gestureRecognizerShouldBegin(GestureRecognizer& recognizer) override;

    void willStartLocatingUser(LocationService& service) override;
    void didStopLocatingUser(LocationService& service) override;
    void didUpdateUserLocation(LocationService& service, const UserLocation& location) override;
    void didUpdateUserHeading(LocationService& service, const UserLocation& location) override;
    void didFailToLocateUserWithError(LocationService& service, const LocationError& error) override;

private:
    struct Entry {
        std::shared_ptr<Annotation> annotation;
        std::shared_ptr<AnnotationView> view;
        // The annotation's coordinate as a map point, worked out again only when it moves.
        LocationCoordinate2D coordinate{};
        MapPoint mapPoint{};
        bool converted = false;
    };
    struct OverlayEntry {
        std::shared_ptr<Overlay> overlay;
        std::shared_ptr<OverlayView> view;
    };

    void setUp();
    void changeCamera(MapPoint center, double zoomLevel, bool animated);
    void zoomAround(Point point, double zoomLevel, bool animated);
    double clampZoom(double zoomLevel) const;
    const Entry* entryFor(const Annotation* annotation) const;
    // Where the entry's view centre goes (bounds coordinates) and whether it is seen there.
    Point centreFor(Entry& entry, const MapViewport& viewport) const;
    bool isSeen(const Entry& entry, Point centre) const;
    void placeAnnotationViews();
    void placeCallout();
    void placeScaleBar();
    void requestTiles();
    void tileArrived(const TileKey& key, bool loaded);
    void showCallout(AnnotationView& view);
    void bringCalloutIntoView();
    // The camera centre nearest `centre` (at the current zoom) at which the open callout lies
    // wholly in view; `centre` itself when nothing needs to move or the map is not on screen.
    MapPoint centreShowingCallout(MapPoint centre) const;
    bool canShowCalloutNow() const;
    void hideCallout();
    void startLocating();
    void stopLocating(bool tell);
    void userLocationChanged(bool fromService);
    void onPan(GestureRecognizer& recognizer);
    void onSingleTap(GestureRecognizer& recognizer);
    void onDoubleTap(GestureRecognizer& recognizer);
    void onTwoFingerTap(GestureRecognizer& recognizer);
    void onPinch(GestureRecognizer& recognizer);
    AnnotationView* annotationViewAt(Point point);

    Weak<MapViewDelegate> delegate_;
    MapViewport viewport_;
    double minZoom_ = 3;
    double maxZoom_ = 19;
    bool scrollEnabled_ = true;
    bool zoomEnabled_ = true;
    std::shared_ptr<GestureRecognizer> pinch_;
    double pinchStartZoom_ = 0;

    std::shared_ptr<View> annotationLayer_;
    std::vector<Entry> entries_;
    // Each annotation's place in `entries_` (a map of ten thousand places finds one at once).
    std::unordered_map<const Annotation*, size_t> entryIndex_;
    std::map<QString, std::vector<std::shared_ptr<AnnotationView>>> reuseQueue_;
    std::shared_ptr<Annotation> selected_;
    std::shared_ptr<View> callout_;
    bool calloutAwaitsView_ = false;  // opened before the map was on screen
    std::vector<OverlayEntry> overlays_;

    bool showsUserLocation_ = false;
    bool appeared_ = true;
    UserTrackingMode trackingMode_ = UserTrackingMode::None;
    std::shared_ptr<UserLocation> user_;
    std::shared_ptr<AnnotationView> userView_;
    std::unique_ptr<LocationService> locator_;

    bool showsScaleBar_ = false;
    std::shared_ptr<View> scaleBar_;

    Color background_;
    std::shared_ptr<MapTileSource> tileSource_;
    std::set<TileKey> pending_;
    std::set<TileKey> failed_;

    MapPoint panStart_;
};

}  // namespace pf
