#pragma once
// The password change of a logged-in member. The passwords go only into the form of the request,
// posted to the configured content server: they are never logged or kept. With no network
// nothing is sent and nothing is called back.

#include "src/net/WebHttpService.h"

#include <QString>

class ChangePwdService {
public:
    using Completion = WebHttpService::Success;

    // "member/updatePwd.jspx" with {"memberId" (the stored value, unchanged), "origPwd", "newPwd"};
    // the whole answer ("flag" on success, else "msg") goes to the callback.
    static void requestWithChangePasswordWithMemberId(const pf::Value& memberId, const QString& origPwd,
                                                      const QString& newPwd, Completion success);
    // The same for a screen that waits on it: an answer that is not an object goes to `failed`.
    static void requestWithChangePasswordWithMemberId(const pf::Value& memberId, const QString& origPwd,
                                                      const QString& newPwd, Completion success, RequestFailed failed);
    // "member!updatePwdByAuthCode.action" on the ".action" interface with {"username", "authcode",
    // "newPwd", "appId": 133}; the app id, time stamp and signature arguments are not sent. No
    // screen calls it.
    static void requestWithChangePasswordWithUserName(const QString& userName, const QString& authcode,
                                                      const QString& newPwd, const QString& appID,
                                                      const QString& timestamp, const QString& signature,
                                                      Completion success);
};
