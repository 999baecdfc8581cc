/*
 * Turns items into HotelAnnotation pins and keeps them in three groups so each can be removed on
 * its own: the drawn items, a search's results and the single detail pin. drawItems and
 * addSearchResults both clear the first two groups through removeItemPins before adding, while the
 * single pin is taken off the map only by drawItems. Framing uses the map's centre and level
 * helpers, which take HotspotAll records, so dictionaries are first turned into bare records.
 * viewForAnnotation is static and builds each pin's callout from the pin's kind.
 */
#include "src/nearby/NearbyPins.h"

#include "src/map/HotspotAll+Addons.h"
#include "src/map/MapPointRules.h"
#include "src/map/MapView+ZoomLevel.h"
#include "src/nearby/CalloutBubble.h"
#include "src/nearby/HotspotAnnotationView.h"
#include "src/nearby/NearbyItem.h"

#include <algorithm>

namespace {

constexpr unsigned kItemZoomLevel = 14;

// Place ids are text ("p105001"): the id is kept as it came, never read as a number.
std::shared_ptr<HotelAnnotation> annotationFor(const pf::Value& item) {
    const NearbyItem f = NearbyItem::of(item);
    // lat and lng become doubles here, so coordinates held as text are parsed; the kind is passed
    // on as the Value it was.
    return HotelAnnotation::initWithTitle(f.title, f.sid, f.lat.toDouble(), f.lng.toDouble(), f.hotspotType);
}

// The items as records for the map's centre and level helpers (dictionaries as unstored records).
HotspotAllList recordsOf(const pf::Array& items) {
    HotspotAllList records;
    for (const pf::Value& item : items) {
        // Stored records go in as they are; a dictionary becomes an unstored record with only
        // title, lat and lng, which is what the helpers read; any other value is skipped.
        if (auto record = item.as<HotspotAll>()) {
            records.push_back(record);
        } else if (item.isDictionary()) {
            const NearbyItem f = NearbyItem::of(item);
            records.push_back(HotspotAll::initWithDictionary(pf::Dictionary{
                {QStringLiteral("title"), f.title}, {QStringLiteral("lat"), f.lat}, {QStringLiteral("lng"), f.lng}}));
        }
    }
    return records;
}

}  // namespace

void NearbyPins::removeItemPins() {
    std::vector<std::shared_ptr<pf::Annotation>> old(listHotelArray_.begin(), listHotelArray_.end());
    old.insert(old.end(), searchAnnotations_.begin(), searchAnnotations_.end());
    mapView_->removeAnnotations(old);
    listHotelArray_.clear();
    searchAnnotations_.clear();
}

void NearbyPins::drawItems(const pf::Array& items, Framing framing) {
    removeItemPins();
    // removeItemPins leaves the single item's pin alone, so it is taken off the map here; the
    // member still holds it.
    if (surroundHotelAnnotation_) mapView_->removeAnnotation(surroundHotelAnnotation_.get());
    addPins(items, listHotelArray_);
    mapView_->setShowsUserLocation(false);
    if (framing == Framing::AllInView) {
        showAll();
        return;
    }
    const HotspotAllList records = recordsOf(items);
    const bool anyValid = std::any_of(records.begin(), records.end(), [](const auto& r) {
        return mappoints::isValid({r->value(QStringLiteral("lat")).toDouble(), r->value(QStringLiteral("lng")).toDouble()});
    });
    // Nothing to centre on: the map stays where it is.
    if (!anyValid) return;
    const pf::LocationCoordinate2D centre = getCenterCoordinateOfHotspots(records);
    // Two levels closer than the automatic one: if getAutoMapLevel gives 11, the map is set to 13.
    const unsigned level = getAutoMapLevel(records, centre) + 2;
    setCenterCoordinate(*mapView_, centre, level, true);
}

// The box of the pins' valid points with a margin that leaves room for the pins' heads; one point
// alone at the level of a single item.
void NearbyPins::showAll() {
    std::vector<pf::LocationCoordinate2D> points;
    for (const auto& pin : listHotelArray_) {
        if (mappoints::isValid(pin->coordinate())) points.push_back(pin->coordinate());
    }
    if (points.empty()) return;
    auto [minLat, maxLat] = std::minmax_element(points.begin(), points.end(),
                                                [](const auto& a, const auto& b) { return a.latitude < b.latitude; });
    auto [minLng, maxLng] = std::minmax_element(points.begin(), points.end(),
                                                [](const auto& a, const auto& b) { return a.longitude < b.longitude; });
    const double dLat = maxLat->latitude - minLat->latitude, dLng = maxLng->longitude - minLng->longitude;
    // The centre is the middle of the box, not the mean of the points: latitudes 30.0, 30.1 and
    // 30.4 centre at 30.2.
    const pf::LocationCoordinate2D centre{(minLat->latitude + maxLat->latitude) / 2, (minLng->longitude + maxLng->longitude) / 2};
    if (dLat <= 0 && dLng <= 0) {
        setCenterCoordinate(*mapView_, centre, kItemZoomLevel, true);
        return;
    }
    constexpr double kMargin = 1.5;
    // Each span grows by half: points 0.2° of latitude apart give a region 0.3° tall, leaving a
    // quarter of the box's span free on each side.
    mapView_->setRegion({centre, {dLat * kMargin, dLng * kMargin}}, true);
}

void NearbyPins::addSearchResults(const pf::Array& items) {
    // Unlike drawItems, the map neither moves nor changes whether it shows the user, and the
    // single item's pin stays.
    removeItemPins();
    addPins(items, searchAnnotations_);
}

void NearbyPins::addPins(const pf::Array& items, Pins& into) {
    std::vector<std::shared_ptr<pf::Annotation>> pins;
    for (const pf::Value& item : items) {
        auto pin = annotationFor(item);
        into.push_back(pin);
        pins.push_back(pin);
    }
    mapView_->addAnnotations(pins);
}

void NearbyPins::showSingleItem(const pf::Value& item) {
    const NearbyItem f = NearbyItem::of(item);
    // A dictionary's own kind is ignored here in favour of 2, while a record keeps its
    // hotspotType; the pin is given an empty Value as its id.
    const pf::Value kind = item.isDictionary() ? pf::Value(2) : f.hotspotType;
    surroundHotelAnnotation_ = HotelAnnotation::initWithTitle(f.title, pf::Value(), f.lat.toDouble(), f.lng.toDouble(), kind);
    detailsLocal_ = surroundHotelAnnotation_->coordinate();
    mapView_->setShowsUserLocation(false);
    mapView_->addAnnotation(surroundHotelAnnotation_);
    setCenterCoordinate(*mapView_, detailsLocal_, kItemZoomLevel, true);
}

std::shared_ptr<pf::AnnotationView> NearbyPins::viewForAnnotation(const std::shared_ptr<pf::Annotation>& annotation,
                                                                  HotelPopViewDelegate* attractionDelegate,
                                                                  CustomPaopaoViewDelegate* placeDelegate) {
    auto* item = dynamic_cast<HotelAnnotation*>(annotation.get());
    if (!item) return nullptr;
    auto pin = std::make_shared<HotspotAnnotationView>(annotation, QStringLiteral("jdPop"));
    pin->setAnimatesDrop(true);
    pin->setCanShowCallout(true);
    // A missing or null id gives an empty uid; any other id, text or number, is handed to the
    // callout as text.
    const QString uid = item->hotelId.isNothing() || item->hotelId.isNull() ? QString() : item->hotelId.toString();
    std::shared_ptr<pf::View> callout;
    // The kind is read as a number and tested by HotspotAnnotationView's own rule, so a pin's
    // image and its callout kind agree.
    if (HotspotAnnotationView::isAttractionType(static_cast<int>(item->hotspotType.toInt()))) {
        auto pop = HotelPopView::loadTheView();
        if (!pop) return pin;
        pop->setDelegate(attractionDelegate);
        pop->coordinate = item->coordinate();
        if (pop->title()) pop->title()->setText(item->title());
        pop->uid = uid;
        callout = pop;
    } else {
        auto pop = CustomPaopaoView::loadTheView();
        if (!pop) return pin;
        pop->setDelegate(placeDelegate);
        pop->coordinate = item->coordinate();
        if (pop->name()) pop->name()->setText(item->title());
        pop->uid = uid;
        callout = pop;
    }
    pin->setCalloutView(nullptr);
    auto container = std::make_shared<pf::CalloutView>(callout);
    container->setFrame({0, 0, CalloutBubble::size.width, CalloutBubble::size.height});
    pin->setCalloutView(container);
    return pin;
}
