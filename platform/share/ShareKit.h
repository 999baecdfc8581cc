#pragma once
// The social-sharing kit's stand-in: the app registers each platform's credentials at launch and
// hands it the platforms' callback URLs. The kit keeps the credentials in memory only and never
// logs them; what was registered (platform and order, no secrets) can be read back.

#include <QString>
#include <QStringList>
#include <vector>

namespace pf {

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

    static const std::vector<Registration>& registrations();
    static QStringList handledURLs();
    static void reset();
};

}  // namespace pf
