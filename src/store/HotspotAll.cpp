/*
 * Describes the "HotspotAll" entity, the content-server form of an attraction, hotel or place, as
 * name and type pairs. Unlike Hotspot and HotspotList, its sid, lng and lat are Text, so code
 * reading coordinates from it must convert them. Here only pageNo, distance and hotspotType are
 * Number, and only title carries an extra true in its entry.
 */
#include "src/store/HotspotAll.h"

const std::shared_ptr<const pf::Entity>& HotspotAll::entityDescription() {
    using enum pf::AttributeType;
    // Built once on first use as a function-local static; every caller shares the same entity.
    static const auto entity = describe("HotspotAll", {
        {"sid", Text}, {"hotspotType", Number}, {"title", Text, true}, {"desc", Text}, {"releaseDate", Text},
        {"titleImg", Text}, {"contentImg", Text}, {"link", Text}, {"lng", Text}, {"lat", Text}, {"modelId", Text},
        {"txt", Text}, {"txtex", Text}, {"txt1", Text}, {"mediaPath", Text}, {"appUrl", Text}, {"fullSight", Text},
        {"webStore", Text}, {"weixinQrImg", Text}, {"cmplPhone", Text}, {"addr", Text}, {"nameStd", Text},
        {"siteUrl", Text}, {"adminOffice", Text}, {"openTimeEnd", Text}, {"free", Text}, {"area", Text},
        {"weixin", Text}, {"weiboUrl", Text}, {"grade", Text}, {"jingquFea", Text}, {"audio", Text}, {"hotline", Text},
        {"openTimeStart", Text}, {"weiboQrImg", Text}, {"titleImgTouchscreen", Text}, {"visitTime", Text},
        {"app2Url", Text}, {"titleImgWap", Text}, {"reception", Text}, {"price", Text}, {"traffic", Text},
        {"wapUrl", Text}, {"selfTour", Text}, {"service", Text}, {"logoImg", Text}, {"titleImgApp", Text},
        {"orderPhone", Text}, {"phone", Text}, {"hotelType", Text}, {"pageNo", Number}, {"distance", Number},
        {"orderUrl", Text}, {"ticket", Text},
    });
    return entity;
}
