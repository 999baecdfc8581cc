/*
 * Describes the "NewsDetail" article: all eight fields are Text, adding contentImg and txt to the
 * fields of News.
 */
#include "src/store/NewsDetail.h"

const std::shared_ptr<const pf::Entity>& NewsDetail::entityDescription() {
    using enum pf::AttributeType;
    static const auto entity = describe("NewsDetail", {
        {"sid", Text}, {"title", Text}, {"desc", Text}, {"releaseDate", Text}, {"titleImg", Text}, {"contentImg", Text},
        {"link", Text}, {"txt", Text},
    });
    return entity;
}
