#include "src/member/ChangePwdService.h"

#include "src/net/BaseService.h"

void ChangePwdService::requestWithChangePasswordWithMemberId(const pf::Value& memberId, const QString& origPwd,
                                                             const QString& newPwd, Completion success) {
    const pf::Dictionary params{
        {QStringLiteral("memberId"), memberId},
        {QStringLiteral("origPwd"), origPwd},
        {QStringLiteral("newPwd"), newPwd},
    };
    WebHttpService::postWithUrl(QStringLiteral("member/updatePwd.jspx"), params, std::move(success));
}

void ChangePwdService::requestWithChangePasswordWithUserName(const QString& userName, const QString& authcode,
                                                             const QString& newPwd, const QString&, const QString&,
                                                             const QString&, Completion success) {
    const pf::Dictionary params{
        {QStringLiteral("username"), userName},
        {QStringLiteral("authcode"), authcode},
        {QStringLiteral("newPwd"), newPwd},
        {QStringLiteral("appId"), 133},
    };
    BaseService::postWithUrl(QStringLiteral("member!updatePwdByAuthCode.action"), params, std::move(success));
}

void ChangePwdService::requestWithChangePasswordWithMemberId(const pf::Value& memberId, const QString& origPwd,
                                                             const QString& newPwd, Completion success,
                                                             RequestFailed failed) {
    const pf::Dictionary params{
        {QStringLiteral("memberId"), memberId},
        {QStringLiteral("origPwd"), origPwd},
        {QStringLiteral("newPwd"), newPwd},
    };
    WebHttpService::post(QStringLiteral("member/updatePwd.jspx"), params, [success, failed](const pf::Value& answer) {
    if (!answer.isDictionary()) {
        if (failed) failed(requestfailure::lacking(QStringLiteral("an object")));
        return;
    }
        if (success) success(answer);
    }, failed);
}
