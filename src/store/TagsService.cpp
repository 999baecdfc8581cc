/*
 * Holds one process-wide post function, set by setPostFunction, and sends the tag request through
 * it; a requestTags call made before that does nothing.
 */
#include "src/store/TagsService.h"

namespace {
TagsService::PostFunction& postFunction() {
    static TagsService::PostFunction post;
    return post;
}
}  // namespace

void TagsService::requestTags(const pf::Value& type, Completion success) {
    if (!postFunction()) return;
    pf::Dictionary parameters;
    parameters.set(QStringLiteral("type"), type);
    postFunction()(QStringLiteral("dandt/list.jspx"), parameters, std::move(success));
}

void TagsService::setPostFunction(PostFunction post) { postFunction() = std::move(post); }
