/*
 * Two version queries: a signed ".action" post whose answer is dropped, and a content-server post
 * that hands its whole answer to the caller.
 */
#include "src/net/SoftwareService.h"

#include "src/config/SysConfig.h"
#include "src/net/ActionSignature.h"

void SoftwareService::getCurrentVersionByType(int type) {
    postWithUrl(QStringLiteral("soft_manage!selectNewVersion.action?"),
                ActionSignature::sign({{QStringLiteral("type"), type}}), Success());
}

void SoftwareService::getCurrentVersionSuccess(Success success) {
    WebHttpService::postWithUrl(QStringLiteral("home/update.jspx"),
                                {{QStringLiteral("smVersion"), SysConfig::getCurrentVersion()},
                                 {QStringLiteral("smPlatform"), QStringLiteral("ios")}},
                                std::move(success));
}
