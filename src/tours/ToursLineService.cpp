#include "src/tours/ToursLineService.h"

#include "platform/foundation/Log.h"
#include "src/net/ActionSignature.h"
#include "src/net/BaseService.h"
#include "src/net/WebHttpService.h"
#include "src/store/BaseDao.h"
#include "src/store/TravelLineList.h"

void ToursLineService::requestToursLineList(const pf::Dictionary& param, Completion success) {
    const pf::Dictionary parameters =
        param.isEmpty() ? pf::Dictionary{{QStringLiteral("channelIds"), "169"}, {QStringLiteral("modelIds"), "13"}}
                        : param;
    WebHttpService::postWithUrl(QStringLiteral("content/list.jspx"), parameters, [success](const pf::Value& answer) {
        if (success) success(answer["list"]);
    });
}

void ToursLineService::requestToursLineDetail(const pf::Dictionary& param, Completion success) {
    WebHttpService::postWithUrl(QStringLiteral("tourist_line/detail.jspx"), param, std::move(success));
}

void ToursLineService::requestToursLineList(const pf::Dictionary& param, Completion success, RequestFailed failed) {
    const pf::Dictionary parameters =
        param.isEmpty() ? pf::Dictionary{{QStringLiteral("channelIds"), "169"}, {QStringLiteral("modelIds"), "13"}}
                        : param;
    WebHttpService::post(QStringLiteral("content/list.jspx"), parameters, [success, failed](const pf::Value& answer) {
        if (!(answer["list"].isArray())) {
            if (failed) failed(requestfailure::lacking(QStringLiteral("\"list\"")));
            return;
        }
        if (success) success(answer["list"]);
    }, failed);
}

void ToursLineService::requestToursLineDetail(const pf::Dictionary& param, Completion success, RequestFailed failed) {
    WebHttpService::post(QStringLiteral("tourist_line/detail.jspx"), param, [success, failed](const pf::Value& answer) {
        if (!(answer.isDictionary())) {
            if (failed) failed(requestfailure::lacking(QStringLiteral("an object")));
            return;
        }
        if (success) success(answer);
    }, failed);
}

void ToursLineService::requestWithToursLineList(const pf::Value&, const pf::Value&, const pf::Value&,
                                                const pf::Value&, Completion success) {
    const QString entity = TravelLineList::entityDescription()->name();
    if (!BaseDao::selectByNameAndPredicateSortLimited(entity, pf::Predicate(), {}, 1).empty()) {
        pf::log(QStringLiteral("Tour lines are stored already"));
        return;
    }
    const pf::Dictionary parameters = ActionSignature::sign({{QStringLiteral("areaId"), "102"}});
    BaseService::postWithUrl(QStringLiteral("travel_line!lineList.action"), parameters,
                             [success](const pf::Value& answer) {
                                 pf::Array records;
                                 for (const pf::Value& line : answer["data"]["travelLineList"].toArray()) {
                                     if (!line.isDictionary()) continue;
                                     auto record = TravelLineList::initWithDictionary(line);
                                     BaseDao::addOrUpdateEntity(record);
                                     records.emplace_back(std::shared_ptr<pf::Object>(std::move(record)));
                                 }
                                 BaseDao::save();
                                 if (success) success(pf::Value(std::move(records)));
                             });
}
