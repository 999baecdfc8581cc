#pragma once
// How an attraction or hotel record fills a list row (ImageTitleContentCell): name, address,
// telephone ("无" when there is none), picture ("zanwu" until it arrives, or when there is none),
// the distance from the user as "距离%.1fkm", and the one star rule of hotels in every screen:
// class 1 to 4 shows 6 − class stars, any other class (and any record that is not a hotel) shows
// no rating.

#include "platform/foundation/Value.h"
#include "platform/location/Location.h"
#include "src/widgets/ImageTitleContentCell.h"

#include <QString>

#include <optional>

class HotSpotRow {
public:
    // The great-circle distance in metres.
    static double distanceInMeters(pf::LocationCoordinate2D from, pf::LocationCoordinate2D to);
    // "距离%.1fkm" of a distance in metres.
    static QString distanceText(double metres);
    // "距离%.1fkm" of the distance from the user to the record's "lat" and "lng" (read as numbers).
    static QString distanceText(const pf::Value& lat, const pf::Value& lng, pf::LocationCoordinate2D user);

    // The stars of a hotel class read as an integer: 1 to 4 give 6 − class; others none.
    static std::optional<int> starsForHotelClass(const pf::Value& hotelType);
    // Shows the stars of the class on the row, or no rating (also on a row that showed stars before).
    static void showHotelStars(ImageTitleContentCell& cell, const pf::Value& hotelType);
    static void hideStars(ImageTitleContentCell& cell);

    // Fills the row from a HotspotAll record of the content kind (2 attractions, 6 hotels). The
    // telephone of a hotel is its "orderPhone"; of anything else the field `phoneKey` ("phone" in
    // the lists, "hotline" in the favourites).
    static void fill(ImageTitleContentCell& cell, const pf::Value& record, int hotspotType,
                     pf::LocationCoordinate2D user, const QString& phoneKey = QStringLiteral("phone"));
};
