/*
 * Builds the tour-line stop entity once, on the first call, and returns that same shared
 * description on every later call.
 */
#include "src/store/AhotspotDayDetails.h"

const std::shared_ptr<const pf::Entity>& AhotspotDayDetails::entityDescription() {
    using enum pf::AttributeType;
    // describe marks the numeric `sid` as indexed; the two Date attributes, startTime and endTime,
    // are never matched by selectByEntity, which compares only number and text attributes.
    static const auto entity = describe("AhotspotDayDetails", {
        {"address", Text}, {"bid", Text}, {"endTime", Date}, {"hotspotAudio", Text}, {"hotspotDaylineId", Number},
        {"hotspotId", Text}, {"hotspotIntro", Text}, {"hotspotLev", Text}, {"hotspotName", Text}, {"hotspotStar", Text},
        {"hotspotThumbImg", Text}, {"hotspotType", Text}, {"sid", Number}, {"lat", Number}, {"latOff", Number},
        {"lon", Number}, {"lonOff", Number}, {"midPic", Text}, {"orderId", Number}, {"pic", Text}, {"price", Number},
        {"startTime", Date}, {"type", Number}, {"valid", Text},
    });
    return entity;
}
