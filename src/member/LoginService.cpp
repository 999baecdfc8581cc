#include "src/member/LoginService.h"

#include "src/config/NSObject+NotNull.h"

namespace {

pf::Dictionary credentials(const QString& pwd, const QString& userName) {
    return pf::Dictionary{{QStringLiteral("username"), userName}, {QStringLiteral("password"), pwd}};
}

}  // namespace

void LoginService::registerWithPwd(const QString& pwd, const QString& userName, Completion success) {
    WebHttpService::postWithUrl(QStringLiteral("member/register.jspx"), credentials(pwd, userName), std::move(success));
}

void LoginService::requestLoginWithPwd(const QString& pwd, const QString& userName, Completion success) {
    WebHttpService::postWithUrl(QStringLiteral("member/loginByUsername.jspx"), credentials(pwd, userName),
                                std::move(success));
}

void LoginService::requestLoginWithParams(const pf::Dictionary& params, Completion success) {
    WebHttpService::postWithUrl(QStringLiteral("member/login.jspx"), params, std::move(success));
}

QString LoginService::messageOf(const pf::Value& answer, const QString& fallback) {
    const pf::Value& msg = answer["msg"];
    return isNotEmpty(msg) ? msg.toString() : fallback;
}

namespace {

void postForObject(const QString& path, const pf::Dictionary& form, LoginService::Completion success,
                   RequestFailed failed) {
    WebHttpService::post(path, form, [success, failed](const pf::Value& answer) {
        if (!answer.isDictionary()) {
            if (failed) failed(requestfailure::lacking(QStringLiteral("an object")));
            return;
        }
        if (success) success(answer);
    }, failed);
}

}  // namespace

void LoginService::registerWithPwd(const QString& pwd, const QString& userName, Completion success,
                                   RequestFailed failed) {
    postForObject(QStringLiteral("member/register.jspx"), credentials(pwd, userName), std::move(success),
                  std::move(failed));
}

void LoginService::requestLoginWithPwd(const QString& pwd, const QString& userName, Completion success,
                                       RequestFailed failed) {
    postForObject(QStringLiteral("member/loginByUsername.jspx"), credentials(pwd, userName), std::move(success),
                  std::move(failed));
}

void LoginService::requestLoginWithParams(const pf::Dictionary& params, Completion success, RequestFailed failed) {
    postForObject(QStringLiteral("member/login.jspx"), params, std::move(success), std::move(failed));
}
