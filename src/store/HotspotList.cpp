/*
 * Describes "HotspotList", the short list form of a hotspot; as in Hotspot, its sid and
 * coordinates lag and lng are Number.
 */
#include "src/store/HotspotList.h"

const std::shared_ptr<const pf::Entity>& HotspotList::entityDescription() {
    using enum pf::AttributeType;
    static const auto entity = describe("HotspotList", {
        {"address", Text}, {"hotspotType", Number}, {"lag", Number}, {"linkTel", Text}, {"lng", Number}, {"name", Text},
        {"sid", Number}, {"star", Number}, {"thumbPic", Text},
    });
    return entity;
}
