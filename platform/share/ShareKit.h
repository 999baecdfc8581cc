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
//
// Sharing: a share content (text, default text, an image as JPEG or PNG, title, link,
// description, media type) with custom units that change what one platform gets (a unit's value
// that is not given is inherited from the content), a share list of platforms, and the share
// action sheet that offers them on a screen. The chosen platform's share is sent to the platforms'
// share service ("<folder>/share" under the service address, multipart, with the platform's
// registered credentials) and its answer gives the result: success, failure or cancel.

#include "platform/foundation/Weak.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <functional>
#include <map>
#include <optional>
#include <vector>

namespace pf {

class AuthorizationFlow;
class Image;
class ViewController;
class ActionSheet;

// The platforms a share can go to.
enum class ShareType { SinaWeibo, TencentWeibo, QQSpace, WeixinSession, WeixinTimeline, QQ };
enum class PublishContentMediaType { Text, Image, News, Music, Video };
// A share's result; Begin is reported to no one by the stand-in but kept for callers' switches.
enum class ResponseState { Begin, Success, Fail, Cancel };

// An encoded picture of a share.
struct ShareImage {
    QByteArray data;
    QString mimeType;  // "image/jpeg" or "image/png"
    bool isNull() const { return data.isEmpty(); }
    static ShareImage jpeg(const Image& image, double quality);
    static ShareImage png(const Image& image);
};

// What one platform gets in place of the content's values; a value left out is inherited.
struct ShareUnit {
    std::optional<int> mediaTypeCode;  // the platform's own code of the media type
    std::optional<QString> content;
    std::optional<QString> title;
    std::optional<QString> url;
    std::optional<QString> description;
    std::optional<QString> comment;
    std::optional<QString> summary;
    std::optional<ShareImage> image;
    std::optional<ShareImage> thumbImage;
    std::optional<PublishContentMediaType> type;
};

struct ShareContent {
    QString content;
    QString defaultContent;  // sent when the text is empty
    ShareImage image;
    QString title;
    QString url;
    QString description;
    PublishContentMediaType mediaType = PublishContentMediaType::Text;
    std::map<ShareType, ShareUnit> units;

    void addWeixinTimelineUnit(const ShareUnit& unit) { units[ShareType::WeixinTimeline] = unit; }
    void addQQSpaceUnit(const ShareUnit& unit) { units[ShareType::QQSpace] = unit; }
    void addSinaWeiboUnit(const ShareUnit& unit) { units[ShareType::SinaWeibo] = unit; }
    // What goes to the platform: its unit's values, the others from the content.
    ShareUnit resolved(ShareType type) const;
};

// How the kit asks for a platform's authorisation before a share.
struct AuthOptions {
    bool autoAuth = true;
    bool allowCallback = false;
    int viewStyle = 0;
    bool showBranding = true;
    bool modalAuthView = false;
    Weak<Trackable> viewDelegate;
};

// How the share sheet looks and what it offers.
struct ShareOptions {
    QString title;
    std::vector<ShareType> oneKeyShareList;
    bool qqButtonHidden = false;
    bool wxSessionButtonHidden = false;
    bool wxTimelineButtonHidden = false;
    bool autoShowKeyboard = true;
};

// A share's end, on the main run loop: the platform, the state and (on failure) a reason.
using ShareResult = std::function<void(ShareType type, ResponseState state, const QString& error)>;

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

    // ---- sharing ----
    static std::vector<ShareType> getShareListWithType(std::initializer_list<ShareType> types);
    // The platform's name as the share sheet shows it.
    static QString nameOfShareType(ShareType type);
    // The platform's folder on the share service ("weibo", "tweibo", "qzone", "wechat", "qq").
    static QString folderOfShareType(ShareType type);
    // Shows the share action sheet on the container's screen with the platforms of the list
    // (less those the options hide; QQ also when the QQ client cannot be used) and "取消". A
    // chosen platform is shared to; cancelling reports Cancel. Answers the sheet, or null when there
    // is nothing to show it on.
    static ActionSheet* showShareActionSheet(ViewController* container, const std::vector<ShareType>& shareList,
                                             const ShareContent& content, bool statusBarTips,
                                             const AuthOptions& authOptions, const ShareOptions* shareOptions,
                                             ShareResult result);
    // Shares to one platform: a platform without registered credentials or no share service
    // fails at once; otherwise the service's answer decides (2xx success, anything else failure).
    static void shareContent(ShareType type, const ShareContent& content, const AuthOptions& authOptions,
                             bool statusBarTips, ShareResult result);
    // The platforms the last share sheet offered, in its order.
    static std::vector<ShareType> lastSheetPlatforms();
    // The status-bar tip of the last share sent ("分享中..."; then "分享成功" or "分享失败"), when
    // tips were asked for.
    static QString lastStatusBarTip();

    static const std::vector<Registration>& registrations();
    static QStringList handledURLs();
    static void reset();
};

}  // namespace pf
