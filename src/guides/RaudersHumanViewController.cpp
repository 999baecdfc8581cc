/*
 * Gives the humanities grid its three type tabs and its page request; a failed request answers the
 * grid with an empty value.
 */
#include "src/guides/RaudersHumanViewController.h"

#include "src/guides/RaidersService.h"

std::vector<RaidersTypedGridViewController::Type> RaudersHumanViewController::types() const {
    return {{QStringLiteral("文物古迹"), 1}, {QStringLiteral("非遗传承"), 2}, {QStringLiteral("名人故里"), 3}};
}

void RaudersHumanViewController::requestPage(const pf::Value& page, const pf::Value& type, PageAnswer done) {
    RaidersService::requestHumanWithPage(page, type, done, [done](const pf::HttpError&) { done(pf::Value()); });
}
