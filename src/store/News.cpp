/*
 * Describes the "News" list item as six Text fields keyed by a Text sid, built once and shared.
 */
#include "src/store/News.h"

const std::shared_ptr<const pf::Entity>& News::entityDescription() {
    using enum pf::AttributeType;
    static const auto entity = describe("News", {
        {"sid", Text}, {"title", Text}, {"releaseDate", Text}, {"titleImg", Text}, {"link", Text}, {"desc", Text},
    });
    return entity;
}
