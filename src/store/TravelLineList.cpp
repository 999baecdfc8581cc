/*
 * Describes the "TravelLineList" entity for one tour line, built once into a shared static. sid,
 * days, linePrice, star and the paging fields curPage, page, pagination and shownum are Number.
 * areaId and memberId are Text here, unlike Tag's areaId and Hotspot's memberId. tags is Number
 * while tagNames is Text.
 */
#include "src/store/TravelLineList.h"

const std::shared_ptr<const pf::Entity>& TravelLineList::entityDescription() {
    using enum pf::AttributeType;
    static const auto entity = describe("TravelLineList", {
        {"area", Text}, {"areaId", Text}, {"areaName", Text}, {"attention", Text}, {"beginDate", Text},
        {"beginMonth", Text}, {"createDate", Text}, {"createUserId", Number}, {"curPage", Number}, {"dayMapList", Text},
        {"days", Number}, {"daysCN", Text}, {"endDate", Text}, {"endMonth", Text}, {"engDes", Text}, {"engName", Text},
        {"firstDLHotNames", Text}, {"sid", Number}, {"intro", Text}, {"isPub", Number}, {"lineDes", Text},
        {"lineName", Text}, {"linePrice", Number}, {"memberId", Text}, {"num", Number}, {"page", Number},
        {"pagination", Number}, {"pic", Text}, {"projectId", Number}, {"shownum", Number}, {"signupTel", Text},
        {"star", Number}, {"tagNames", Text}, {"tags", Number}, {"targetId", Number}, {"targetType", Text},
        {"thumbImg", Text}, {"topic", Text}, {"transport", Text}, {"transportId", Number}, {"transportName", Text},
        {"travelService", Text}, {"updateDate", Text}, {"updateUserId", Number}, {"valid", Text},
    });
    return entity;
}
