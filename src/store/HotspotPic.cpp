/*
 * Describes "HotspotPic": sid is Text, and title carries the extra true flag, as it does in
 * HotspotAll.
 */
#include "src/store/HotspotPic.h"

const std::shared_ptr<const pf::Entity>& HotspotPic::entityDescription() {
    using enum pf::AttributeType;
    static const auto entity = describe("HotspotPic", {
        {"hotspotType", Number}, {"sid", Text}, {"imgPath", Text}, {"desc", Text}, {"title", Text, true},
    });
    return entity;
}
