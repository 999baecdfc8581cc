/*
 * Describes "SpecialTopic" as five Text fields: a Text sid, name, shortName and two images.
 */
#include "src/store/SpecialTopic.h"

const std::shared_ptr<const pf::Entity>& SpecialTopic::entityDescription() {
    using enum pf::AttributeType;
    static const auto entity = describe("SpecialTopic", {
        {"sid", Text}, {"name", Text}, {"shortName", Text}, {"titleImg", Text}, {"contentImg", Text},
    });
    return entity;
}
