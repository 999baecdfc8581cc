#pragma once
// NearbyPins: the item pins of the nearby map on its map view. The pins of the current items
// (`listHotelArray`), the pins that a search adds beside them, and the one pin of a detail screen's
// item (no id, centred at level 14). Drawing a set of items replaces every item pin and moves the
// map to show the items (nowhere when none has a valid point). A pin's view shows its kind's image and, when tapped, a callout: HotelPopView for
// attractions (kinds 1, 2, 4), CustomPaopaoView for every other kind, in the map kit's callout
// container of 208 × 105 points. Main run loop only.

#include "platform/foundation/Value.h"
#include "platform/map/AnnotationView.h"
#include "platform/map/MapView.h"
#include "src/map/HotelAnnotation.h"
#include "src/nearby/CustomPaopaoView.h"
#include "src/nearby/HotelPopView.h"

#include <memory>
#include <vector>

class NearbyPins {
public:
    using Pins = std::vector<std::shared_ptr<HotelAnnotation>>;

    void setMapView(std::shared_ptr<pf::MapView> mapView) { mapView_ = std::move(mapView); }

    // How the map moves to show drawn items: to their mean centre at their automatic level plus 2
    // (the map's items), or so that every one is in view with a margin (places found by name).
    enum class Framing { CloserByTwo, AllInView };

    // Every item pin (the items', a search's, the single item's) gives way to the pins of `items`;
    // the map stops showing the user and moves as `framing` says.
    void drawItems(const pf::Array& items, Framing framing = Framing::CloserByTwo);
    // A search's results beside nothing else: the earlier item pins go, each result gets a pin.
    void addSearchResults(const pf::Array& items);
    // The pins of the items and of a search leave the map.
    void removeItemPins();
    // The one item of a detail screen: a pin without id (a dictionary's kind is 2), the map
    // centred on it at level 14 without the user.
    void showSingleItem(const pf::Value& item);

    const Pins& listHotelArray() const { return listHotelArray_; }
    const Pins& searchAnnotations() const { return searchAnnotations_; }
    HotelAnnotation* surroundHotelAnnotation() const { return surroundHotelAnnotation_.get(); }
    pf::LocationCoordinate2D detailsLocal() const { return detailsLocal_; }

    // The view of a HotelAnnotation (nothing for any other annotation), whose callout tells the
    // delegate of its kind of its buttons.
    static std::shared_ptr<pf::AnnotationView> viewForAnnotation(const std::shared_ptr<pf::Annotation>& annotation,
                                                                 HotelPopViewDelegate* attractionDelegate,
                                                                 CustomPaopaoViewDelegate* placeDelegate);

private:
    // One pin per item, kept in `into` and added to the map.
    void addPins(const pf::Array& items, Pins& into);
    void showAll();

    std::shared_ptr<pf::MapView> mapView_;
    Pins listHotelArray_;
    Pins searchAnnotations_;
    std::shared_ptr<HotelAnnotation> surroundHotelAnnotation_;
    pf::LocationCoordinate2D detailsLocal_;
};
