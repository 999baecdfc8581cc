#pragma once
// The social-sharing kit's stand-in: the app registers each platform's credentials at launch and
// hands it the platforms' callback URLs. The kit keeps the credentials in memory only and never
// logs them; what was registered (platform and order, no secrets) can be read back.
//
// Sign-in: the user information of a QQ or Sina Weibo user comes from the platform's sign-in
// service (an address of the configuration) after an OAuth 2 authorisation-code flow whose
// consent page shows in a web view (AuthorizationFlow). The access token is kept in memory for
// the platform until its authorisation is cancelled, so a later call asks the service directly.
// QQ signs in with the QZone credentials and its callback scheme "tencent<key>"; Sina Weibo with
// its own credentials and registered redirect address. Completions run once, on the main run loop.

#include <QString>
#include <QStringList>

#include <functional>
#include <vector>

namespace pf {

class AuthorizationFlow;

class ShareKit {
public:
    enum class Platform { SinaWeibo, WeChat, QZone, QQ };

    struct Registration {
        Platform platform;
        QString appKey;         // the public application key or id
        bool withClientLibrary; // registered together with the platform's client library
    };

    static void connectSinaWeibo(const QString& appKey, const QString& appSecret, const QString& redirectUri);
    static void connectSinaWeiboWithClient(const QString& appKey, const QString& appSecret, const QString& redirectUri);
    static void connectWeChat(const QString& appId, const QString& appSecret);
    static void connectQZone(const QString& appKey, const QString& appSecret);
    static void connectQQ(const QString& qzoneAppKey);

    // A platform's callback URL: answers whether the kit took it (its scheme belongs to a
    // registered platform: "wb<key>", "wx<id>", "tencent<key>" or "QQ<key in hex>").
    static bool handleOpenURL(const QString& url);
    static bool handleOpenURL(const QString& url, const QString& sourceApplication, const QString& annotation);

    // The address of the platforms' sign-in service, ending in "/"; each platform's endpoints
    // lie under it: "qq/" or "weibo/" followed by "authorize", "token" and "userinfo".
    static void setServiceAddress(const QString& address);
    static QString serviceAddress();

    struct UserInfo {
        QString uid;
        QString nickname;
    };
    // The error is empty on success.
    using UserInfoCompletion = std::function<void(bool succeeded, const UserInfo& user, const QString& error)>;
    // The signed-in user of QQ or Sina Weibo, signing in first when the platform holds no
    // authorisation (or the service refuses the one it holds). Another platform, one that is not
    // registered, a sign-in already running or no screen to show the consent page on fail at once.
    static void getUserInfo(Platform platform, UserInfoCompletion completion);
    // Whether an access token is held for the platform.
    static bool hasAuthorized(Platform platform);
    // Forgets the platform's access token.
    static void cancelAuthorization(Platform platform);
    // The sign-in that is running, or null.
    static AuthorizationFlow* currentAuthorization();

    // Whether QQ's client interface can be used: QQ was registered with its client library and
    // the device has the QQ client (a device setting, on by default).
    static bool isQQApiAvailable();
    static void setQQClientInstalled(bool installed);

    static const std::vector<Registration>& registrations();
    static QStringList handledURLs();
    static void reset();
};

}  // namespace pf
