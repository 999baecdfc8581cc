/*
 * Gets a row's distance by the haversine formula and its hotel stars from the class. fill writes
 * each part of the record only into the cell subviews that exist. Star areas are shown or hidden
 * explicitly, so a reused row never keeps another record's rating.
 */
#include "src/content/HotSpotRow.h"

#include "platform/net/RemoteImageLoader.h"
#include "src/content/HotspotService.h"
#include "src/config/NSObject+NotNull.h"
#include "src/store/BaseDomain.h"
#include "src/widgets/UIImage+WB.h"

#include <cmath>
#include <numbers>

namespace {

// The mean Earth radius, which makes the result a sphere approximation.
constexpr double kEarthRadius = 6371000.0;  // metres

double radians(double degrees) { return degrees * std::numbers::pi / 180.0; }

}  // namespace

double HotSpotRow::distanceInMeters(pf::LocationCoordinate2D from, pf::LocationCoordinate2D to) {
    const double p1 = radians(from.latitude), p2 = radians(to.latitude);
    const double dp = p2 - p1, dl = radians(to.longitude - from.longitude);
    // This is the haversine term. For example, from (0,0) to (0,1) dl is 0.017453, so a =
    // sin²(0.0087265) ≈ 7.615e-5.
    const double a = std::pow(std::sin(dp / 2), 2) + std::cos(p1) * std::cos(p2) * std::pow(std::sin(dl / 2), 2);
    // Clamping keeps asin inside its domain when rounding pushes √a just over 1 near antipodal
    // points. For (0,0) to (0,1): 2 × 6371000 × 0.0087265 ≈ 111195 m.
    return 2 * kEarthRadius * std::asin(std::min(1.0, std::sqrt(a)));
}

// For example, 111195 m gives "距离111.2km" and 1234 m gives "距离1.2km".
QString HotSpotRow::distanceText(double metres) { return QString::asprintf("距离%.1fkm", metres / 1000); }

QString HotSpotRow::distanceText(const pf::Value& lat, const pf::Value& lng, pf::LocationCoordinate2D user) {
    return distanceText(distanceInMeters({lat.toDouble(), lng.toDouble()}, user));
}

std::optional<int> HotSpotRow::starsForHotelClass(const pf::Value& hotelType) {
    // Class 1 gives 5 stars and class 4 gives 2; 0, 5 or a negative class gives no rating.
    const auto hotelClass = hotelType.toInt();
    if (hotelClass < 1 || hotelClass > 4) return std::nullopt;
    return 6 - static_cast<int>(hotelClass);
}

void HotSpotRow::showHotelStars(ImageTitleContentCell& cell, const pf::Value& hotelType) {
    const std::optional<int> stars = starsForHotelClass(hotelType);
    if (!stars) {
        hideStars(cell);
        return;
    }
    // The area is unhidden first because hideStars may have hidden it for this reused row.
    if (pf::View* area = cell.starView()) area->setHidden(false);
    cell.setStar(*stars);
    cell.setShowStar(true);
}

void HotSpotRow::hideStars(ImageTitleContentCell& cell) {
    cell.setShowStar(false);
    if (pf::View* area = cell.starView()) area->setHidden(true);
}

void HotSpotRow::fill(ImageTitleContentCell& cell, const pf::Value& record, int hotspotType,
                      pf::LocationCoordinate2D user, const QString& phoneKey) {
    // A record that is not a BaseDomain reads every field as nothing, so the row shows empty texts
    // and "无".
    auto domain = record.as<BaseDomain>();
    auto field = [&](const QString& key) { return domain ? domain->value(key) : pf::Value(); };
    if (pf::Label* name = cell.lbName()) name->setText(field(QStringLiteral("title")).toString());
    if (pf::Label* address = cell.lbAddress()) address->setText(field(QStringLiteral("addr")).toString());
    if (pf::Label* tel = cell.lbTel()) {
        const bool hotel = hotspotType == HotspotService::kHotelType;
        const pf::Value phone = field(hotel ? QStringLiteral("orderPhone") : phoneKey);
        tel->setText(isNotEmpty(phone) ? phone.toString() : QStringLiteral("无"));
    }
    if (pf::ImageView* picture = cell.imageShow()) {
        // Clearing first stops a reused row from showing the previous picture while the new one
        // loads.
        picture->setImage(nullptr);
        const pf::Value titleImg = field(QStringLiteral("titleImg"));
        pf::setImageWithURL(*picture, isNotEmpty(titleImg) ? titleImg.toString() : QString(), imageWithNamed("zanwu"));
    }
    if (pf::Label* distance = cell.lbDistance()) {
        distance->setText(distanceText(field(QStringLiteral("lat")), field(QStringLiteral("lng")), user));
    }
    // Every non-hotel kind hides the stars, so a row reused from a hotel loses its rating.
    if (hotspotType == HotspotService::kHotelType) {
        showHotelStars(cell, field(QStringLiteral("hotelType")));
    } else {
        hideStars(cell);
    }
}
