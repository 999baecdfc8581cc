#pragma once
// The member requests of the content server: registration, account login and the login of a
// member who signed in through a social platform. Each callback receives the whole answer as the
// content-server client hands it on (a dictionary with "result", "memberId" and "msg", or after a
// failed post the raw text or nothing); with no network nothing is sent and nothing is called.
// The password goes only into the form of the request: it is never logged or kept.

#include "src/net/WebHttpService.h"

#include <QString>

class LoginService {
public:
    using Completion = WebHttpService::Success;

    // "member/register.jspx" with {"username", "password"}.
    static void registerWithPwd(const QString& pwd, const QString& userName, Completion success);
    // "member/loginByUsername.jspx" with {"username", "password"}.
    static void requestLoginWithPwd(const QString& pwd, const QString& userName, Completion success);
    // "member/login.jspx" with the caller's dictionary ({"type", "uid", "nickname"}).
    static void requestLoginWithParams(const pf::Dictionary& params, Completion success);

    // What a refused answer says: its "msg" when the server gave one, else `fallback`.
    static QString messageOf(const pf::Value& answer, const QString& fallback);

    // The same three for a screen that waits on them: an answer that is not an object (no network,
    // a failed post, an undecodable answer) goes to `failed`; exactly one of the two runs.
    static void registerWithPwd(const QString& pwd, const QString& userName, Completion success, RequestFailed failed);
    static void requestLoginWithPwd(const QString& pwd, const QString& userName, Completion success,
                                    RequestFailed failed);
    static void requestLoginWithParams(const pf::Dictionary& params, Completion success, RequestFailed failed);
};
