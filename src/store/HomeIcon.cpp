/*
 * Describes the HomeIcon entity once, on the first call, and returns the same shared description
 * each time; describe indexes its numeric `sid`, which readDictionary fills from the JSON "id".
 */
#include "src/store/HomeIcon.h"

const std::shared_ptr<const pf::Entity>& HomeIcon::entityDescription() {
    using enum pf::AttributeType;
    static const auto entity = describe("HomeIcon", {
        {"areaId", Number}, {"channelCode", Text}, {"channelName", Text}, {"channelType", Text}, {"clientIcon", Text},
        {"clientSelIcon", Text}, {"docId", Number}, {"sid", Number}, {"intro", Text}, {"isPub", Number},
        {"isValid", Number}, {"operateCode", Text}, {"orderId", Number}, {"pid", Number}, {"themeId", Number},
    });
    return entity;
}
