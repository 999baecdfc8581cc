/*
 * Describes the "User" member entity with a Number sid. Counters and codes such as score,
 * resetCode and weiboType are Number, while account fields including password, phone and status
 * are Text. The entity is built once into a function-local static and shared by every caller.
 */
#include "src/store/User.h"

const std::shared_ptr<const pf::Entity>& User::entityDescription() {
    using enum pf::AttributeType;
    static const auto entity = describe("User", {
        {"sid", Number}, {"userName", Text}, {"birthday", Text}, {"city", Text}, {"country", Text},
        {"createDate", Text}, {"createUserId", Number}, {"curPage", Number}, {"district", Text}, {"headPic", Text},
        {"headPicStatus", Text}, {"loginDate", Text}, {"mail", Text}, {"nickName", Text}, {"pagination", Text},
        {"password", Text}, {"phone", Text}, {"projectId", Number}, {"province", Text}, {"qq", Text}, {"regType", Text},
        {"resetCode", Number}, {"score", Number}, {"shownum", Number}, {"status", Text}, {"updateDate", Text},
        {"updateUserId", Number}, {"valid", Text}, {"weiboAccount", Text}, {"weiboShortname", Text},
        {"weiboType", Number},
    });
    return entity;
}
