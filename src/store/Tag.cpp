/*
 * Describes the stored "Tag" entity; tagTypeId is Number, which TagAccessor's tag-type query
 * compares with an integer.
 */
#include "src/store/Tag.h"

const std::shared_ptr<const pf::Entity>& Tag::entityDescription() {
    using enum pf::AttributeType;
    static const auto entity = describe("Tag", {
        {"appId", Number}, {"areaId", Number}, {"icon", Number}, {"sid", Number}, {"isValid", Text}, {"name", Text},
        {"orderId", Number}, {"tagTypeId", Number},
    });
    return entity;
}
