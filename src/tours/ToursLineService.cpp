/*
 * Builds each content-server request as a ServiceRequest of path, parameters and expected shape,
 * then sends it. The list calls wrap the callback in listOf, so the caller gets the list rather
 * than the whole answer. The four-argument call works apart from these: it checks the local store
 * first, and only when the store is empty does it post the signed ".action" request. It writes
 * each line it gets back as a TravelLineList record before it calls back.
 */
#include "src/tours/ToursLineService.h"

#include "platform/foundation/Log.h"
#include "src/net/ActionSignature.h"
#include "src/net/BaseService.h"
#include "src/net/ServiceRequest.h"
#include "src/store/BaseDao.h"
#include "src/store/TravelLineList.h"

namespace {

// The tour lines' channel when the caller gives no parameters.
ServiceRequest lineList(const pf::Dictionary& param) {
    // An empty dictionary brings the default channel and model. Any other dictionary is sent as it
    // stands, so a caller who passes one must include those keys itself.
    return {QStringLiteral("content/list.jspx"),
            param.isEmpty() ? pf::Dictionary{{QStringLiteral("channelIds"), "169"}, {QStringLiteral("modelIds"), "13"}}
                            : param,
            ServiceRequest::Expect::list()};
}

ServiceRequest lineDetail(const pf::Dictionary& param) {
    return {QStringLiteral("tourist_line/detail.jspx"), param, ServiceRequest::Expect::object()};
}

}  // namespace

void ToursLineService::requestToursLineList(const pf::Dictionary& param, Completion success) {
    lineList(param).send(ServiceRequest::listOf(std::move(success)));
}

void ToursLineService::requestToursLineDetail(const pf::Dictionary& param, Completion success) {
    lineDetail(param).send(std::move(success));
}

void ToursLineService::requestToursLineList(const pf::Dictionary& param, Completion success, RequestFailed failed) {
    lineList(param).send(ServiceRequest::listOf(std::move(success)), std::move(failed));
}

void ToursLineService::requestToursLineDetail(const pf::Dictionary& param, Completion success, RequestFailed failed) {
    lineDetail(param).send(std::move(success), std::move(failed));
}

void ToursLineService::requestWithToursLineList(const pf::Value&, const pf::Value&, const pf::Value&,
                                                const pf::Value&, Completion success) {
    const QString entity = TravelLineList::entityDescription()->name();
    // A fetch limited to one record with an empty predicate only tests whether any record of the
    // entity exists.
    if (!BaseDao::selectByNameAndPredicateSortLimited(entity, pf::Predicate(), {}, 1).empty()) {
        pf::log(QStringLiteral("Tour lines are stored already"));
        return;
    }
    // The signed dictionary, not the bare area parameter, is what gets posted.
    const pf::Dictionary parameters = ActionSignature::sign({{QStringLiteral("areaId"), "102"}});
    BaseService::postWithUrl(QStringLiteral("travel_line!lineList.action"), parameters,
                             [success](const pf::Value& answer) {
                                 pf::Array records;
                                 BaseDao::Records stored;
                                 for (const pf::Value& line : answer["data"]["travelLineList"].toArray()) {
                                     // Entries that are not dictionaries are skipped, so the
                                     // callback's array can be shorter than the answer's list.
                                     if (!line.isDictionary()) continue;
                                     auto record = TravelLineList::initWithDictionary(line);
                                     stored.push_back(record);
                                     records.emplace_back(std::shared_ptr<pf::Object>(std::move(record)));
                                 }
                                 // The records are stored in one batch after the loop and saved.
                                 // The same records then go to the callback as objects.
                                 BaseDao::addOrUpdateEntities(stored);
                                 BaseDao::save();
                                 // With no callback the lines are still stored and saved; only the
                                 // call back is skipped.
                                 if (success) success(pf::Value(std::move(records)));
                             });
}
