#include "platform/share/ShareKit.h"

#include "platform/foundation/Json.h"
#include "platform/foundation/RunLoop.h"
#include "platform/net/HttpClient.h"
#include "platform/share/AuthorizationFlow.h"

#include <QUrl>

#include <map>
#include <memory>

namespace pf {

namespace {

struct State {
    std::vector<ShareKit::Registration> registrations;
    std::vector<QString> secrets;  // kept beside the registrations, in memory only
    std::vector<QString> redirects;
    QStringList handled;
    QString service;
    std::map<ShareKit::Platform, QString> tokens;  // access tokens, in memory only
    std::shared_ptr<AuthorizationFlow> flow;
    bool qqClientInstalled = true;
};

State& state() {
    static State s;
    return s;
}

void add(ShareKit::Platform p, const QString& key, const QString& secret, bool withClient,
         const QString& redirect = QString()) {
    state().registrations.push_back({p, key, withClient});
    state().secrets.push_back(secret);
    state().redirects.push_back(redirect);
}

QStringList schemesOf(const ShareKit::Registration& r) {
    switch (r.platform) {
    case ShareKit::Platform::SinaWeibo: return {QStringLiteral("wb") + r.appKey};
    case ShareKit::Platform::WeChat: return {r.appKey};
    case ShareKit::Platform::QZone:
    case ShareKit::Platform::QQ: {
        bool ok = false;
        const qulonglong n = r.appKey.toULongLong(&ok);
        QStringList s{QStringLiteral("tencent") + r.appKey};
        if (ok) s << QStringLiteral("QQ") + QStringLiteral("%1").arg(n, 8, 16, QLatin1Char('0')).toUpper();
        return s;
    }
    }
    return {};
}

// The sign-in client of a platform: its folder on the service, credentials and redirect address;
// no value for a platform without sign-in or without credentials.
struct SignIn {
    QString folder;
    QString title;
    QString clientId;
    QString clientSecret;
    QString redirectUri;
};

std::optional<SignIn> signInFor(ShareKit::Platform platform) {
    const auto& regs = state().registrations;
    for (size_t i = regs.size(); i-- > 0;) {
        const auto& r = regs[i];
        if (r.appKey.isEmpty()) continue;
        if (platform == ShareKit::Platform::QQ && r.platform == ShareKit::Platform::QZone) {
            return SignIn{QStringLiteral("qq"), QStringLiteral("QQ登录"), r.appKey, state().secrets[i],
                          QStringLiteral("tencent%1://auth").arg(r.appKey)};
        }
        if (platform == ShareKit::Platform::SinaWeibo && r.platform == ShareKit::Platform::SinaWeibo &&
            !state().redirects[i].isEmpty()) {
            return SignIn{QStringLiteral("weibo"), QStringLiteral("微博登录"), r.appKey, state().secrets[i],
                          state().redirects[i]};
        }
    }
    return std::nullopt;
}

QUrl endpoint(const SignIn& s, const char* name) {
    return QUrl(state().service + s.folder + QLatin1Char('/') + QString::fromLatin1(name));
}

void failSoon(const ShareKit::UserInfoCompletion& completion, const QString& error) {
    runloop::postMain([completion, error] {
        if (completion) completion(false, {}, error);
    });
}

void authorize(ShareKit::Platform platform, const SignIn& s, ShareKit::UserInfoCompletion completion);

// Asks the service for the user of the token; a refused token is forgotten and, when `retry`,
// the platform signs in again.
void requestUserInfo(ShareKit::Platform platform, const SignIn& s, const QString& token, bool retry,
                     ShareKit::UserInfoCompletion completion) {
    URLRequest request;
    request.url = endpoint(s, "userinfo");
    request.cachePolicy = CachePolicy::ReloadIgnoringLocalCacheData;
    request.setValue("Bearer " + token.toUtf8(), "Authorization");
    HttpClient client;
    client.setAcceptableContentTypes(QSet<QString>{QStringLiteral("application/json")});
    client.send(request, [platform, s, retry, completion](const HttpResponse& response) {
        if (response.statusCode == 401) {
            state().tokens.erase(platform);
            if (retry) {
                authorize(platform, s, completion);
                return;
            }
        }
        const std::optional<Value> answer = response.failed() ? std::nullopt : json::decode(response.body);
        const QString uid = answer ? (*answer)["uid"].toString() : QString();
        if (uid.isEmpty()) {
            if (completion) {
                completion(false, {}, response.error.text.isEmpty() ? QStringLiteral("no user") : response.error.text);
            }
            return;
        }
        if (completion) completion(true, {uid, (*answer)["nickname"].toString()}, QString());
    });
}

void authorize(ShareKit::Platform platform, const SignIn& s, ShareKit::UserInfoCompletion completion) {
    if (state().flow) {
        failSoon(completion, QStringLiteral("a sign-in is already running"));
        return;
    }
    AuthorizationFlow::Client client{endpoint(s, "authorize"), endpoint(s, "token"), s.clientId, s.clientSecret,
                                     s.redirectUri, s.title};
    auto flow = std::make_shared<AuthorizationFlow>(
        client, [platform, s, completion](const QString& token, const QString& error) {
            state().flow.reset();
            if (token.isEmpty()) {
                if (completion) completion(false, {}, error);
                return;
            }
            state().tokens[platform] = token;
            requestUserInfo(platform, s, token, false, completion);
        });
    state().flow = flow;
    if (!flow->start()) {
        state().flow.reset();
        failSoon(completion, QStringLiteral("no screen to sign in on"));
    }
}

}  // namespace

void ShareKit::connectSinaWeibo(const QString& appKey, const QString& appSecret, const QString& redirectUri) {
    add(Platform::SinaWeibo, appKey, appSecret, false, redirectUri);
}

void ShareKit::connectSinaWeiboWithClient(const QString& appKey, const QString& appSecret, const QString& redirectUri) {
    add(Platform::SinaWeibo, appKey, appSecret, true, redirectUri);
}

void ShareKit::connectWeChat(const QString& appId, const QString& appSecret) {
    add(Platform::WeChat, appId, appSecret, true);
}

void ShareKit::connectQZone(const QString& appKey, const QString& appSecret) {
    add(Platform::QZone, appKey, appSecret, false);
}

void ShareKit::connectQQ(const QString& qzoneAppKey) { add(Platform::QQ, qzoneAppKey, QString(), true); }

bool ShareKit::handleOpenURL(const QString& url) {
    const QString scheme = QUrl(url).scheme();
    if (scheme.isEmpty()) return false;
    for (const auto& r : state().registrations) {
        for (const QString& s : schemesOf(r)) {
            if (s.compare(scheme, Qt::CaseInsensitive) == 0) {
                state().handled << url;
                return true;
            }
        }
    }
    return false;
}

bool ShareKit::handleOpenURL(const QString& url, const QString&, const QString&) { return handleOpenURL(url); }

void ShareKit::setServiceAddress(const QString& address) {
    state().service = address;
    if (!address.isEmpty() && !address.endsWith(QLatin1Char('/'))) state().service += QLatin1Char('/');
}

QString ShareKit::serviceAddress() { return state().service; }

void ShareKit::getUserInfo(Platform platform, UserInfoCompletion completion) {
    const std::optional<SignIn> s = signInFor(platform);
    if (!s) {
        failSoon(completion, QStringLiteral("the platform is not registered for sign-in"));
        return;
    }
    if (state().service.isEmpty()) {
        failSoon(completion, QStringLiteral("no sign-in service address"));
        return;
    }
    auto token = state().tokens.find(platform);
    if (token != state().tokens.end()) {
        requestUserInfo(platform, *s, token->second, true, std::move(completion));
    } else {
        authorize(platform, *s, std::move(completion));
    }
}

bool ShareKit::hasAuthorized(Platform platform) { return state().tokens.count(platform) > 0; }

void ShareKit::cancelAuthorization(Platform platform) { state().tokens.erase(platform); }

AuthorizationFlow* ShareKit::currentAuthorization() { return state().flow.get(); }

bool ShareKit::isQQApiAvailable() {
    if (!state().qqClientInstalled) return false;
    for (const auto& r : state().registrations) {
        if (r.platform == Platform::QQ && r.withClientLibrary && !r.appKey.isEmpty()) return true;
    }
    return false;
}

void ShareKit::setQQClientInstalled(bool installed) { state().qqClientInstalled = installed; }

const std::vector<ShareKit::Registration>& ShareKit::registrations() { return state().registrations; }
QStringList ShareKit::handledURLs() { return state().handled; }

void ShareKit::reset() { state() = State(); }

}  // namespace pf
