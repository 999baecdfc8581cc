/*
 * Builds the content server's member requests as ServiceRequest values and sends them; each public
 * method only picks a request and passes its callbacks on. Registration and account login share
 * one form with "username" and "password", the social login sends the caller's dictionary
 * unchanged, and every request expects an object as its answer.
 */
#include "src/member/LoginService.h"

#include "src/config/NSObject+NotNull.h"
#include "src/net/ServiceRequest.h"

namespace {

// The password comes before the user name in every signature here; swapping the arguments at a
// call site would send the name as the password.
ServiceRequest withCredentials(const QString& path, const QString& pwd, const QString& userName) {
    return {path, {{QStringLiteral("username"), userName}, {QStringLiteral("password"), pwd}},
            ServiceRequest::Expect::object()};
}

ServiceRequest signUp(const QString& pwd, const QString& userName) {
    return withCredentials(QStringLiteral("member/register.jspx"), pwd, userName);
}

ServiceRequest logIn(const QString& pwd, const QString& userName) {
    return withCredentials(QStringLiteral("member/loginByUsername.jspx"), pwd, userName);
}

ServiceRequest logInWith(const pf::Dictionary& params) {
    return {QStringLiteral("member/login.jspx"), params, ServiceRequest::Expect::object()};
}

}  // namespace

void LoginService::registerWithPwd(const QString& pwd, const QString& userName, Completion success) {
    signUp(pwd, userName).send(std::move(success));
}

void LoginService::requestLoginWithPwd(const QString& pwd, const QString& userName, Completion success) {
    logIn(pwd, userName).send(std::move(success));
}

void LoginService::requestLoginWithParams(const pf::Dictionary& params, Completion success) {
    logInWith(params).send(std::move(success));
}

// The "msg" is used only when isNotEmpty accepts it: an answer without "msg", or with an empty
// one, yields `fallback`.
QString LoginService::messageOf(const pf::Value& answer, const QString& fallback) {
    const pf::Value& msg = answer["msg"];
    return isNotEmpty(msg) ? msg.toString() : fallback;
}

void LoginService::registerWithPwd(const QString& pwd, const QString& userName, Completion success,
                                   RequestFailed failed) {
    // Both callbacks go to send, which runs exactly one of them.
    signUp(pwd, userName).send(std::move(success), std::move(failed));
}

void LoginService::requestLoginWithPwd(const QString& pwd, const QString& userName, Completion success,
                                       RequestFailed failed) {
    logIn(pwd, userName).send(std::move(success), std::move(failed));
}

void LoginService::requestLoginWithParams(const pf::Dictionary& params, Completion success, RequestFailed failed) {
    logInWith(params).send(std::move(success), std::move(failed));
}
