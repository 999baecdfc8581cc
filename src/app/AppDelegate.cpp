/*
 * Sets up the app at launch and answers the platform's delegate calls. Launch reads each
 * credential and server address from SysConfig through config, registers them with the sharing kit
 * and the backend client, then runs NetworkTest once. Incoming URLs go straight to the sharing
 * kit. initIcon posts a sync request whose answer fills the store with icons, tags and areas
 * through BaseDao.
 */
#include "src/app/AppDelegate.h"

#include "platform/baas/Backend.h"
#include "platform/foundation/Log.h"
#include "platform/net/Reachability.h"
#include "platform/share/ShareKit.h"
#include "platform/ui/Window.h"
#include "src/config/NSObject+NotNull.h"
#include "src/config/SysConfig.h"
#include "src/net/BaseService.h"
#include "src/net/RequestCore.h"
#include "src/store/Area.h"
#include "src/store/BaseDao.h"
#include "src/store/HomeIcon.h"
#include "src/store/Tag.h"
#include "src/widgets/RequestWait.h"

namespace {

// Reads a configuration value by key as a string; the key is decoded from UTF-8 so the keys below
// can be passed as plain C strings.
QString config(const char* key) { return SysConfig::getValue(QString::fromUtf8(key)).toString(); }

}  // namespace

bool AppDelegate::applicationDidFinishLaunchingWithOptions(pf::Application&, const pf::Dictionary&) {
    // Credentials are deployment values of the bundle configuration.
    const QString weiboKey = config("SinaWeibo AppKey");
    const QString weiboSecret = config("SinaWeibo AppSecret");
    const QString redirect = config("Share Redirect URL");
    pf::ShareKit::connectSinaWeibo(weiboKey, weiboSecret, redirect);
    // The same key, secret and redirect address go to both connection calls.
    pf::ShareKit::connectSinaWeiboWithClient(weiboKey, weiboSecret, redirect);
    pf::ShareKit::connectWeChat(config("WeChat AppId"), config("WeChat AppSecret"));
    const QString qzoneKey = config("QZone AppKey");
    pf::ShareKit::connectQZone(qzoneKey, config("QZone AppSecret"));
    pf::Backend::setApplicationId(config("Backend AppId"), config("Backend ClientKey"));
    // This connection reuses qzoneKey, read above, and is given no secret of its own.
    pf::ShareKit::connectQQ(qzoneKey);
    // The services behind the two kits are deployment addresses.
    pf::ShareKit::setServiceAddress(config("Share Server"));
    pf::Backend::setServerAddress(config("Backend Server"));
    // The probe runs only after every kit is configured, and launch returns true whatever it
    // finds.
    NetworkTest();
    return true;
}

void AppDelegate::NetworkTest() {
    auto probe = RequestCore::reachability();
    // Wi-Fi and mobile data are only logged; no network shows a one-button alert.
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
    // isFullScreen, state from the orientation host base, widens the allowed orientations from
    // portrait only to all.
    return isFullScreen ? pf::OrientationMaskAll : pf::OrientationMaskPortrait;
}

void AppDelegate::initIcon() {
    // The overlay "正在加载..." on the window follows the sync until it ends, whatever ends it: the
    // answer, a failed post, an answer of another kind, or no network (nothing is sent then).
    auto wait = std::make_shared<requestwait::Wait>();
    // Without a window the wait still begins and ends, but no overlay is shown.
    if (window) requestwait::overlay(*wait, *window);
    wait->begin();
    // The signed values belong to the deployment: they come from the configuration.
    const QString path = QStringLiteral("data!sync.action?syncDate=%1&appId=%2&timestamp=%3&signature=%4")
                             .arg(config("Sync Date"), config("App Id"), config("Signature Timestamp"), config("Signature"));
    BaseService::postTarget(
        nullptr, path, pf::Dictionary(), nullptr, false,
        [wait](const pf::Value& answer) {
            // The wait ends first, so the overlay goes away even when the answer is rejected
            // below.
            wait->end();
            if (answer["result"].toString() != QLatin1String("success")) return;
            const pf::Value& root = answer["data"]["root"];
            const pf::Value& channels = root["channel"];
            const pf::Value& tags = root["tag"];
            // Channels and tags must both be non-empty or nothing is stored; areas are not checked
            // and may be empty.
            if (!isNotEmpty(channels) || !isNotEmpty(tags)) return;
            for (const pf::Value& c : channels.toArray()) BaseDao::addOrUpdateEntity(HomeIcon::initWithDictionary(c));
            for (const pf::Value& t : tags.toArray()) BaseDao::addOrUpdateEntity(Tag::initWithDictionary(t));
            for (const pf::Value& a : root["area"].toArray()) BaseDao::addOrUpdateEntity(Area::initWithDictionary(a));
            // One save follows all three add-or-update loops.
            BaseDao::save();
        },
        [wait](const pf::HttpResponse&, const pf::HttpError&) { wait->end(); });
}

// dynamic_cast yields null when the delegate is not an AppDelegate.
AppDelegate* AppDelegate::shared() { return dynamic_cast<AppDelegate*>(pf::Application::shared().delegate()); }
