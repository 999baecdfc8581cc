#include "src/tools/TrafficService.h"

#include "src/net/WebHttpService.h"

void TrafficService::requestLongDistanceList(const pf::Dictionary& parameters, Completion success) {
    const pf::Dictionary sent =
        parameters.isEmpty() ? pf::Dictionary{{QStringLiteral("channelIds"), QStringLiteral("363")}} : parameters;
    WebHttpService::postWithUrl(QStringLiteral("content/list.jspx"), sent, [success](const pf::Value& answer) {
        if (success) success(answer["list"]);
    });
}

void TrafficService::requestLongDistanceList(const pf::Dictionary& parameters, Completion success,
                                             RequestFailed failed) {
    const pf::Dictionary sent =
        parameters.isEmpty() ? pf::Dictionary{{QStringLiteral("channelIds"), QStringLiteral("363")}} : parameters;
    WebHttpService::post(QStringLiteral("content/list.jspx"), sent, [success, failed](const pf::Value& answer) {
        if (!answer["list"].isArray()) {
            if (failed) failed(requestfailure::lacking(QStringLiteral("\"list\"")));
            return;
        }
        if (success) success(answer["list"]);
    }, failed);
}
