/*
 * Posts a flight plan look-up to the travel data service and hands only the answer's result member
 * to the caller's completion.
 */
#include "src/tools/FlightService.h"

#include "src/net/HttpTool.h"
#include "src/net/RequestCore.h"
#include "src/tools/ToolAddresses.h"

void FlightService::requestWithDepart(const QString& depart, const QString& arrive, const QString& date,
                                      Completion success) {
    // When RequestCore does not admit the request, the function returns with nothing sent and
    // success never called.
    if (!RequestCore::admits()) return;
    const pf::Dictionary parameters{{QStringLiteral("start"), depart},
                                    {QStringLiteral("end"), arrive},
                                    {QStringLiteral("date"), date},
                                    {QStringLiteral("key"), tooladdress::value("Flight Key")}};
    HttpTool::postWithUrlWithParams(tooladdress::join("Travel Data Service", QStringLiteral("/plan/s2s")), parameters,
                                    [success](const pf::Value& answer) {
                                        // An empty completion is allowed; the answer is then
                                        // dropped.
                                        if (success) success(answer["result"]);
                                    });
}
