/*
 * Supplies the food grid's three type buttons and sends each page to the food-and-shopping
 * request, turning a network error into an empty answer.
 */
#include "src/guides/RaidersFoodViewController.h"

#include "src/guides/RaidersService.h"

std::vector<RaidersTypedGridViewController::Type> RaidersFoodViewController::types() const {
    return {{QStringLiteral("特色美食"), 1}, {QStringLiteral("风味小吃"), 3}, {QStringLiteral("老字号"), 4}};
}

void RaidersFoodViewController::requestPage(const pf::Value& page, const pf::Value& type, PageAnswer done) {
    RaidersService::requestFoodShoppingWithPage(page, type, done, [done](const pf::HttpError&) { done(pf::Value()); });
}
