#include "src/tools/EnterpriseService.h"

#include "src/net/WebHttpService.h"

void EnterpriseService::requestEnterpriseWithChannelIds(const pf::Value& channelIds, Completion success) {
    WebHttpService::postWithUrl(QStringLiteral("content/list.jspx"), {{QStringLiteral("channelIds"), channelIds}},
                                [success](const pf::Value& answer) {
                                    if (success) success(answer["list"]);
                                });
}

void EnterpriseService::requestEnterpriseWithChannelIds(const pf::Value& channelIds, Completion success,
                                                        RequestFailed failed) {
    WebHttpService::post(QStringLiteral("content/list.jspx"), {{QStringLiteral("channelIds"), channelIds}},
                         [success, failed](const pf::Value& answer) {
                             if (!answer["list"].isArray()) {
                                 if (failed) failed(requestfailure::lacking(QStringLiteral("\"list\"")));
                                 return;
                             }
                             if (success) success(answer["list"]);
                         },
                         failed);
}
