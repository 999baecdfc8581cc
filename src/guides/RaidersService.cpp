/*
 * Turns each guide request into a ServiceRequest with its path and parameters and sends it. The
 * grid, humanities, channel and detail requests are built by helper functions, so their
 * one-callback and two-callback forms send the same path and parameters and expect an object
 * answer; the two-callback forms also pass the failure handler. The tips, survey and generic
 * requests are built inline with no object expectation, and tips and generic wrap the success
 * callback with listOf.
 */
#include "src/guides/RaidersService.h"

#include "src/net/ServiceRequest.h"

namespace {

using Expect = ServiceRequest::Expect;

// Page and type are passed on as the caller's Values, unconverted.
ServiceRequest foodShopping(const pf::Value& page, const pf::Value& type) {
    return {QStringLiteral("raiders/fs/list.jspx"), {{QStringLiteral("page"), page}, {QStringLiteral("type"), type}},
            Expect::object()};
}

ServiceRequest human(const pf::Value& page, const pf::Value& type) {
    return {QStringLiteral("raiders/humane_watch.jspx"),
            {{QStringLiteral("page"), page}, {QStringLiteral("type"), type}}, Expect::object()};
}

// Channel ids go in the "channelIds" parameter in place of a type.
ServiceRequest humanAndTips(const pf::Value& page, const pf::Value& channelIds) {
    return {QStringLiteral("content/list.jspx"),
            {{QStringLiteral("page"), page}, {QStringLiteral("channelIds"), channelIds}}, Expect::object()};
}

ServiceRequest foodShoppingInfo(const pf::Value& ID) {
    return {QStringLiteral("raiders/fs/detail.jspx"), {{QStringLiteral("id"), ID}}, Expect::object()};
}

}  // namespace

void RaidersService::requestFoodShoppingWithPage(const pf::Value& page, const pf::Value& type, Completion success) {
    foodShopping(page, type).send(std::move(success));
}

void RaidersService::requestHumanWithPage(const pf::Value& page, const pf::Value& type, Completion success) {
    human(page, type).send(std::move(success));
}

void RaidersService::requestHumanAndTipsListWithPage(const pf::Value& page, const pf::Value& channelIds,
                                                     Completion success) {
    humanAndTips(page, channelIds).send(std::move(success));
}

void RaidersService::requestFoodShoppingInfoWithID(const pf::Value& ID, Completion success) {
    foodShoppingInfo(ID).send(std::move(success));
}

void RaidersService::requestNewsWithPage(const pf::Value& page, Completion success) {
    ServiceRequest{QStringLiteral("raiders/tips.jspx"), {{QStringLiteral("page"), page}}}.send(
        ServiceRequest::listOf(std::move(success)));
}

void RaidersService::requestSurveyWithPage(const pf::Value& page, Completion success) {
    // Unlike the tips request, the survey callback is not wrapped by listOf.
    ServiceRequest{QStringLiteral("raiders/survey.jspx"), {{QStringLiteral("page"), page}}}.send(std::move(success));
}

void RaidersService::requestAllWithPage(const pf::Value& page, const QString& url, Completion success) {
    // url is substituted into the path: url "tips" gives "raiders/tips.jspx", the same path
    // requestNewsWithPage sends.
    ServiceRequest{QStringLiteral("raiders/%1.jspx").arg(url), {{QStringLiteral("page"), page}}}.send(
        ServiceRequest::listOf(std::move(success)));
}

void RaidersService::requestFoodShoppingWithPage(const pf::Value& page, const pf::Value& type, Completion success,
                                                 RequestFailed failed) {
    foodShopping(page, type).send(std::move(success), std::move(failed));
}

void RaidersService::requestHumanWithPage(const pf::Value& page, const pf::Value& type, Completion success,
                                          RequestFailed failed) {
    human(page, type).send(std::move(success), std::move(failed));
}

void RaidersService::requestHumanAndTipsListWithPage(const pf::Value& page, const pf::Value& channelIds,
                                                     Completion success, RequestFailed failed) {
    humanAndTips(page, channelIds).send(std::move(success), std::move(failed));
}

void RaidersService::requestFoodShoppingInfoWithID(const pf::Value& ID, Completion success, RequestFailed failed) {
    foodShoppingInfo(ID).send(std::move(success), std::move(failed));
}
