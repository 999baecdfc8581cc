/*
 * Both look-ups go through lookUp, which adds the API key to the caller's parameters, sends them
 * to the travel data service's path with HttpTool::postWithUrlWithParams and hands the answer's
 * "result" to the completion. When RequestCore::admits() is false nothing is sent and the
 * completion is never called.
 */
#include "src/tools/TrainService.h"

#include "src/net/HttpTool.h"
#include "src/net/RequestCore.h"
#include "src/tools/ToolAddresses.h"

namespace {

// The parameters are taken by value, so adding "key" leaves the caller's dictionary unchanged.
void lookUp(const QString& path, pf::Dictionary parameters, TrainService::Completion success) {
    if (!RequestCore::admits()) return;
    parameters.set(QStringLiteral("key"), tooladdress::value("Train Key"));
    HttpTool::postWithUrlWithParams(tooladdress::join("Travel Data Service", path), parameters,
                                    [success](const pf::Value& answer) {
                                        // The callback holds its own copy of success, so it
                                        // outlives lookUp; an empty completion is skipped.
                                        if (success) success(answer["result"]);
                                    });
}

}  // namespace

void TrainService::requestWithWithStartstation(const QString& startStation, const QString& endStation,
                                               Completion success) {
    lookUp(QStringLiteral("/train/s2s"),
           {{QStringLiteral("start"), startStation}, {QStringLiteral("end"), endStation}}, std::move(success));
}

void TrainService::requestWithTrainNumber(const QString& trainNumber, Completion success) {
    lookUp(QStringLiteral("/train/s"), {{QStringLiteral("name"), trainNumber}}, std::move(success));
}
