#pragma once
// The pin of an item of the nearby map: a dropping pin whose image tells the item's kind
// (`hotspotType` of its HotelAnnotation), chosen when the view is made. A kind without an image
// keeps the map kit's own pin.
//
// | kinds            | image                      |
// | 1, 2, 4, 104     | "ScenicspotsAnnotation"    |
// | 3, 6, 101, 102   | "HotelAnnotation"          |
// | 103              | "ShoppingAnnotation"       |
// | 13, 105          | "FoodAnnotation"           |
// | 11, 106          | "EntertainmentAnnotation"  |
// | 12, 107          | "TrafficAnnotation"        |
// | 10, 108          | "LifeAnnotation"           |

#include "platform/map/AnnotationView.h"

#include <QString>

class HotspotAnnotationView : public pf::PinAnnotationView {
public:
    HotspotAnnotationView(std::shared_ptr<pf::Annotation> annotation, QString reuseIdentifier);

    // The image name of a kind; "" for a kind without one.
    static QString imageNameForType(int hotspotType);
    // Whether a kind's callout is the attraction callout (kinds 1, 2 and 4).
    static bool isAttractionType(int hotspotType);
};
