/*
 * Describes the "ImgList" entity for one picture of a list. Its three image paths (bigImg, midImg,
 * smaImg) are Text. Ids, fileSize and curPage are Number, while pagination and shownum stay Text.
 */
#include "src/store/ImgList.h"

const std::shared_ptr<const pf::Entity>& ImgList::entityDescription() {
    using enum pf::AttributeType;
    static const auto entity = describe("ImgList", {
        {"author", Text}, {"bigImg", Text}, {"createDate", Text}, {"createUserId", Number}, {"curPage", Number},
        {"desc", Text}, {"fileName", Text}, {"fileSize", Number}, {"imgTypeId", Number}, {"intro", Text},
        {"mediaSysId", Number}, {"merImgType", Text}, {"midImg", Text}, {"name", Text}, {"objId", Number},
        {"objName", Text}, {"orderId", Number}, {"pagination", Text}, {"projectId", Number}, {"shownum", Text},
        {"sid", Number}, {"smaImg", Text}, {"type", Number}, {"updateDate", Text}, {"updateUserId", Number},
        {"valid", Text},
    });
    return entity;
}
