#pragma once
// NearbyItem: what the nearby map and its result list read of one of their items. An item is a
// stored record (HotspotAll), or a dictionary that an opener hands over (the panorama screen's
// item): its fields are at its top level, or, where missing there, in its "attr"; its coordinate
// is taken whole from one of the two. A dictionary without a kind is an attraction (2). Any other
// value reads as an item with nothing in it.

#include "platform/foundation/Value.h"
#include "platform/location/Location.h"

#include <QString>

struct NearbyItem {
    QString title;
    // The content id as it came (place ids are text, "p105001").
    pf::Value sid;
    // As the item holds them (numbers or text), for readers that take either.
    pf::Value lat, lng;
    pf::Value hotspotType;
    QString audio;
    QString addr;
    QString hotline;
    QString orderPhone;

    static NearbyItem of(const pf::Value& item);

    pf::LocationCoordinate2D coordinate() const { return {lat.toDouble(), lng.toDouble()}; }
};
