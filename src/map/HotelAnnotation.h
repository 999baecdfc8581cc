#pragma once
// One item of the nearby map as a pin: its title, content id and kind (`hotspotType`: 2
// attraction, 6 hotel, the nearby map's place categories beyond).

#include "platform/foundation/Value.h"
#include "platform/map/Annotation.h"

#include <QString>

#include <cstdint>
#include <memory>

class HotelAnnotation : public pf::Annotation {
public:
    static std::shared_ptr<HotelAnnotation> initWithTitle(const QString& title, const pf::Value& hotelId, double lat,
                                                          double lon, const pf::Value& hotspotType);

    pf::LocationCoordinate2D coordinate() const override { return coordinate_; }
    void setCoordinate(pf::LocationCoordinate2D coordinate) { coordinate_ = coordinate; }
    QString title() const override { return title_; }
    void setTitle(const QString& title) { title_ = title; }
    QString subtitle() const override { return subtitle_; }
    void setSubtitle(const QString& subtitle) { subtitle_ = subtitle; }

    // The content id as a 64-bit number.
    pf::Value hotelId;
    pf::Value hotspotType;
    int32_t tag = 0;

private:
    pf::LocationCoordinate2D coordinate_;
    QString title_;
    QString subtitle_;
};
