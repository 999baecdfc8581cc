/*
 * Makes a map pin for one nearby item from its title, content id, coordinate and kind, leaving the
 * subtitle and tag at their defaults.
 */
#include "src/map/HotelAnnotation.h"

std::shared_ptr<HotelAnnotation> HotelAnnotation::initWithTitle(const QString& title, const pf::Value& hotelId,
                                                                double lat, double lon, const pf::Value& hotspotType) {
    auto a = std::make_shared<HotelAnnotation>();
    a->setTitle(title);
    a->hotelId = hotelId;
    a->setCoordinate({lat, lon});
    a->hotspotType = hotspotType;
    return a;
}
