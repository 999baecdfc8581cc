/*
 * Sends password-change requests to the server. Both member-id overloads build the same request,
 * to "member/updatePwd.jspx" with an object expected back, and differ only in whether a failure
 * callback goes along to send. The user-name variant posts its own form through
 * BaseService::postWithUrl and does not read its last three string arguments.
 */
#include "src/member/ChangePwdService.h"

#include "src/net/BaseService.h"
#include "src/net/ServiceRequest.h"

namespace {

// Shared by both overloads, so the path, the three field names and the object expectation cannot
// drift apart; memberId goes in as the pf::Value the caller passed.
ServiceRequest changeByMember(const pf::Value& memberId, const QString& origPwd, const QString& newPwd) {
    return {QStringLiteral("member/updatePwd.jspx"),
            {
                {QStringLiteral("memberId"), memberId},
                {QStringLiteral("origPwd"), origPwd},
                {QStringLiteral("newPwd"), newPwd},
            },
            ServiceRequest::Expect::object()};
}

}  // namespace

void ChangePwdService::requestWithChangePasswordWithMemberId(const pf::Value& memberId, const QString& origPwd,
                                                             const QString& newPwd, Completion success) {
    // Without a failure callback, only the success path of send is given a handler.
    changeByMember(memberId, origPwd, newPwd).send(std::move(success));
}

void ChangePwdService::requestWithChangePasswordWithUserName(const QString& userName, const QString& authcode,
                                                             const QString& newPwd, const QString&, const QString&,
                                                             const QString&, Completion success) {
    // Only these four fields make up the form; the three unnamed string parameters play no part in
    // it.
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
    changeByMember(memberId, origPwd, newPwd).send(std::move(success), std::move(failed));
}
