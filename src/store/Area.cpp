/*
 * Describes the area entity once, and adds one step to the JSON reading so that the server's
 * "description" lands in `descript`.
 */
#include "src/store/Area.h"

const std::shared_ptr<const pf::Entity>& Area::entityDescription() {
    using enum pf::AttributeType;
    static const auto entity = describe("Area", {
        {"address", Text}, {"areaCode", Text}, {"cityUpdateDate", Date}, {"descript", Text}, {"sid", Number},
        {"isPub", Number}, {"isRecommend", Number}, {"latitude", Number}, {"level", Text}, {"longitude", Number},
        {"name", Text}, {"pid", Number}, {"recsort", Number}, {"sort", Number}, {"thumbImg", Text},
    });
    return entity;
}

void Area::readDictionary(const pf::Value& json) {
    BaseDomain::readDictionary(json);
    // Runs after the base rule, so it wins over a "descript" key read there, and it is set even
    // when "description" is empty.
    setValue(QStringLiteral("descript"), json["description"]);
}
