/*
 * Picks a pin image from the hotspot type of the annotation and tells which types count as
 * attractions.
 */
#include "src/nearby/HotspotAnnotationView.h"

#include "platform/ui/Image.h"
#include "src/map/HotelAnnotation.h"

HotspotAnnotationView::HotspotAnnotationView(std::shared_ptr<pf::Annotation> annotation, QString reuseIdentifier)
    : pf::PinAnnotationView(annotation, std::move(reuseIdentifier)) {
    auto* item = dynamic_cast<HotelAnnotation*>(annotation.get());
    // Annotations that are not HotelAnnotation keep the default pin image.
    if (!item) return;
    const QString name = imageNameForType(static_cast<int>(item->hotspotType.toInt()));
    // An unlisted type gives an empty name, and a missing image is skipped, so in both cases the
    // default pin image stays.
    if (name.isEmpty()) return;
    if (auto image = pf::Image::named(name)) setImage(image);
}

QString HotspotAnnotationView::imageNameForType(int hotspotType) {
    switch (hotspotType) {
    // Type 104 shares the scenic-spot image, yet isAttractionType(104) is false; image and
    // classification are decided separately.
    case 1: case 2: case 4: case 104: return QStringLiteral("ScenicspotsAnnotation");
    case 3: case 6: case 101: case 102: return QStringLiteral("HotelAnnotation");
    case 103: return QStringLiteral("ShoppingAnnotation");
    case 13: case 105: return QStringLiteral("FoodAnnotation");
    case 11: case 106: return QStringLiteral("EntertainmentAnnotation");
    case 12: case 107: return QStringLiteral("TrafficAnnotation");
    case 10: case 108: return QStringLiteral("LifeAnnotation");
    default: return QString();
    }
}

bool HotspotAnnotationView::isAttractionType(int hotspotType) {
    // Only types 1, 2 and 4 count as attractions.
    return hotspotType == 1 || hotspotType == 2 || hotspotType == 4;
}
