/*
 * Describes the stored shape of the long-form hotspot record as a single entity named "Hotspot",
 * pairing each server field name with a Text or Number type. Ids and counts such as aid, cityId,
 * districtId, memberId, orderId and sid are Number, as are the coordinates lag and lng. Prices,
 * times and flags such as isMust and valid stay Text.
 */
#include "src/store/Hotspot.h"

const std::shared_ptr<const pf::Entity>& Hotspot::entityDescription() {
    using enum pf::AttributeType;
    // The entity is a function-local static, so it is built once on the first call, and C++ makes
    // that initialisation thread-safe. Every later call returns the same shared entity, so the
    // list is fixed for the program's run. Names are kept exactly as written here, including
    // businesss_facilities and updateLaLntNotice, so any change must match the field names the
    // records use.
    static const auto entity = describe("Hotspot", {
        {"address", Text}, {"aid", Number}, {"audio", Text}, {"avg_score", Text}, {"baseMobile", Text},
        {"beginTime", Text}, {"booking_website", Text}, {"breakfast_price", Text}, {"businesss_facilities", Text},
        {"car_park", Text}, {"channelCode", Text}, {"cityId", Number}, {"cityName", Text}, {"closeTime", Text},
        {"content", Text}, {"cost_explain", Text}, {"coupon", Text}, {"credit_card", Text}, {"csqq", Text},
        {"dis", Text}, {"distance", Text}, {"districtId", Number}, {"districtName", Text}, {"driverGuide", Text},
        {"endTime", Text}, {"exchange_address", Text}, {"facility", Text}, {"fax", Text}, {"flavor", Text},
        {"goodsCode", Text}, {"goodsTicketList", Text}, {"hold_time_end", Text}, {"hold_time_start", Text},
        {"hoster", Text}, {"intro", Text}, {"isFav", Number}, {"isMust", Text}, {"isSpot", Text}, {"lag", Number},
        {"lagoff", Text}, {"leisure_facilities", Text}, {"lev", Text}, {"limit", Text}, {"linkTel", Text},
        {"lng", Number}, {"lngoff", Text}, {"material", Text}, {"meals_num", Number}, {"memberId", Number},
        {"merchant", Number}, {"mid_pic", Text}, {"name", Text}, {"official_website", Text}, {"opened", Text},
        {"openTime", Text}, {"orderId", Number}, {"parentId", Number}, {"parking_num", Number}, {"pic", Text},
        {"playtime", Text}, {"positioning", Text}, {"price", Text}, {"ticket", Text}, {"price_order", Number},
        {"pub", Text}, {"recommend", Text}, {"recommended_season", Text}, {"recommendIndex", Number},
        {"room_facilities", Text}, {"rooms", Text}, {"scenery", Text}, {"service", Text}, {"serviceContent", Text},
        {"shopping_range", Text}, {"sid", Number}, {"signCount", Number}, {"special", Text}, {"spotType", Number},
        {"star", Number}, {"tagNames", Text}, {"tags", Text}, {"theme", Text}, {"thumbPic", Text}, {"tips", Text},
        {"trafficGuide", Text}, {"type", Text}, {"types", Text}, {"updateLaLntNotice", Text}, {"valid", Text},
        {"yyGoodsCode", Text}, {"hotspotType", Number},
    });
    return entity;
}
