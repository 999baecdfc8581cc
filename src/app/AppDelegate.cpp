#include "src/app/AppDelegate.h"

#include "platform/baas/Backend.h"
#include "platform/foundation/Log.h"
#include "platform/net/Reachability.h"
#include "platform/share/ShareKit.h"
#include "platform/foundation/Json.h"
#include "platform/net/HttpClient.h"
#include "platform/ui/overlays/ProgressHUD.h"
#include "platform/ui/Window.h"
#include "src/config/NSObject+NotNull.h"
#include "src/config/SysConfig.h"
#include "src/net/RequestCore.h"
#include "src/store/Area.h"
#include "src/store/BaseDao.h"
#include "src/store/HomeIcon.h"
#include "src/store/Tag.h"

namespace {

QString config(const char* key) { return SysConfig::getValue(QString::fromUtf8(key)).toString(); }

}  // namespace

bool AppDelegate::applicationDidFinishLaunchingWithOptions(pf::Application&, const pf::Dictionary&) {
    // Credentials are deployment values of the bundle configuration.
    const QString weiboKey = config("SinaWeibo AppKey");
    const QString weiboSecret = config("SinaWeibo AppSecret");
    const QString redirect = config("Share Redirect URL");
    pf::ShareKit::connectSinaWeibo(weiboKey, weiboSecret, redirect);
    pf::ShareKit::connectSinaWeiboWithClient(weiboKey, weiboSecret, redirect);
    pf::ShareKit::connectWeChat(config("WeChat AppId"), config("WeChat AppSecret"));
    const QString qzoneKey = config("QZone AppKey");
    pf::ShareKit::connectQZone(qzoneKey, config("QZone AppSecret"));
    pf::Backend::setApplicationId(config("Backend AppId"), config("Backend ClientKey"));
    pf::ShareKit::connectQQ(qzoneKey);
    // The services behind the two kits are deployment addresses.
    pf::ShareKit::setServiceAddress(config("Share Server"));
    pf::Backend::setServerAddress(config("Backend Server"));
    NetworkTest();
    return true;
}

void AppDelegate::NetworkTest() {
    auto probe = RequestCore::reachability();
    switch (probe->currentReachabilityStatus()) {
    case pf::Reachability::Status::ReachableViaWiFi: pf::log(QStringLiteral("正在使用wifi网络")); break;
    case pf::Reachability::Status::ReachableViaWWAN: pf::log(QStringLiteral("正在使用3G网络")); break;
    case pf::Reachability::Status::NotReachable: {
        auto alert = std::make_shared<pf::AlertView>(QStringLiteral("温馨提示"), QStringLiteral("网络异常，请检查..."),
                                                     nullptr, QStringLiteral("确定"));
        alert->show();
        break;
    }
    }
}

bool AppDelegate::applicationHandleOpenURL(pf::Application&, const QString& url) {
    return pf::ShareKit::handleOpenURL(url);
}

bool AppDelegate::applicationOpenURL(pf::Application&, const QString& url, const QString& sourceApplication,
                                     const pf::Value& annotation) {
    return pf::ShareKit::handleOpenURL(url, sourceApplication, annotation.toString());
}

unsigned AppDelegate::applicationSupportedInterfaceOrientationsForWindow(pf::Application&, pf::Window*) {
    return isFullScreen ? pf::OrientationMaskAll : pf::OrientationMaskPortrait;
}

void AppDelegate::initIcon() {
    pf::Window* window = this->window.get();
    std::shared_ptr<pf::ProgressHUD> hud;
    if (window) {
        hud = pf::ProgressHUD::showHUDAddedTo(window, true);
        hud->setLabelText(QStringLiteral("正在加载..."));
    }
    // The signed values belong to the deployment: they come from the configuration.
    const QString url = QStringLiteral("%1data!sync.action?syncDate=%2&appId=%3&timestamp=%4&signature=%5")
                            .arg(SysConfig::getWebAPI(), config("Sync Date"), config("App Id"),
                                 config("Signature Timestamp"), config("Signature"));
    pf::HttpClient client;
    client.setAcceptableContentTypes(QSet<QString>{QStringLiteral("text/html")});
    client.POST(url, pf::Dictionary(), [hud](const pf::HttpResponse& response) {
        // The overlay ends with the request, whatever it answered.
        if (hud) {
            hud->setRemoveFromSuperViewOnHide(true);
            hud->hide(true);
        }
        if (response.failed()) return;
        auto answer = pf::json::decode(response.body);
        if (!answer || (*answer)["result"].toString() != QLatin1String("success")) return;
        const pf::Value& root = (*answer)["data"]["root"];
        const pf::Value& channels = root["channel"];
        const pf::Value& tags = root["tag"];
        if (!isNotEmpty(channels) || !isNotEmpty(tags)) return;
        for (const pf::Value& c : channels.toArray()) BaseDao::addOrUpdateEntity(HomeIcon::initWithDictionary(c));
        for (const pf::Value& t : tags.toArray()) BaseDao::addOrUpdateEntity(Tag::initWithDictionary(t));
        for (const pf::Value& a : root["area"].toArray()) BaseDao::addOrUpdateEntity(Area::initWithDictionary(a));
        BaseDao::save();
    });
}

AppDelegate* AppDelegate::shared() { return dynamic_cast<AppDelegate*>(pf::Application::shared().delegate()); }
