/*
 * Sends the bus look-ups and the account-record request through HttpTool to addresses joined from
 * configuration. lookUp builds the parameters shared by both bus paths. The overloads that take a
 * RequestFailed turn it into an HttpTool failure through RequestCore, while the others pass an
 * empty failure.
 */
#include "src/tools/BusService.h"

#include "src/net/HttpTool.h"
#include "src/net/RequestCore.h"
#include "src/tools/ToolAddresses.h"

namespace {

void lookUp(const QString& path, const QString& name, BusService::Completion success,
            HttpTool::Failure failure = HttpTool::Failure()) {
    // Every bus query carries the configured key, the fixed city 岚渠 and the user's text as q.
    const pf::Dictionary parameters{{QStringLiteral("key"), tooladdress::value("Bus Key")},
                                    {QStringLiteral("city"), QStringLiteral("岚渠")},
                                    {QStringLiteral("q"), name}};
    // The path is joined onto the "Bus Service" base, for example "/bus/line" for a line search.
    HttpTool::requestAppleWithUrl(tooladdress::join("Bus Service", path), HttpTool::Target(), parameters,
                                  std::move(success), std::move(failure));
}

}  // namespace

void BusService::requestWithBusName(const QString& name, Completion success) {
    lookUp(QStringLiteral("/bus/line"), name, std::move(success));
}

void BusService::requestWithStationName(const QString& name, Completion success) {
    lookUp(QStringLiteral("/bus/stat"), name, std::move(success));
}

void BusService::requestWithWechatsuccess(Completion success) {
    // No failure callback is given, so only a decoded answer calls back.
    HttpTool::requestAppleWithUrl(tooladdress::join("Authority Site", QStringLiteral("/api/content/detail.jspx")),
                                  HttpTool::Target(), {{QStringLiteral("id"), 102095}}, std::move(success),
                                  HttpTool::Failure());
}

void BusService::requestWithBusName(const QString& name, Completion success, RequestFailed failed) {
    lookUp(QStringLiteral("/bus/line"), name, std::move(success), RequestCore::failureOf(std::move(failed)));
}

void BusService::requestWithStationName(const QString& name, Completion success, RequestFailed failed) {
    lookUp(QStringLiteral("/bus/stat"), name, std::move(success), RequestCore::failureOf(std::move(failed)));
}
