#include "src/content/FavouriteToggle.h"

#include "platform/foundation/Delivery.h"
#include "platform/ui/controls/Button.h"
#include "platform/ui/controllers/ViewController.h"
#include "src/content/LoginState.h"
#include "src/content/UserCollectionService.h"
#include "src/widgets/RequestWait.h"
#include "src/widgets/UIViewController+Addons.h"

#include <memory>

namespace {

const QString kAlertTitle = QStringLiteral("温馨提示");

}  // namespace

void FavouriteToggle::toggle(pf::ViewController& screen, pf::Button& button, const pf::Value& contentId) {
    if (!LoginState::isLoggedIn()) {
        showAlertWithMessage(screen, QStringLiteral("您未登陆"), kAlertTitle);
        return;
    }
    const bool adding = !button.isSelected();
    // The overlay "正在加载..." follows the request until its answer, which comes on every path (a
    // failed post, an empty body, or none sent with no network, answers with nothing).
    auto wait = std::make_shared<requestwait::Wait>();
    requestwait::overlay(*wait, screen);
    wait->begin();
    // The button flips only while it lives; what is said, only while the screen lives.
    auto flip = pf::deliveryTo(&button, [](pf::Button& b, bool selected) { b.setSelected(selected); });
    UserCollectionService::requestAddCollectionWithTargetId(
        pf::Value(static_cast<int64_t>(contentId.toInt())), pf::Value(adding ? 1 : 0), LoginState::memberId(),
        pf::deliveryTo(&screen, [wait, flip, adding](pf::ViewController& s, const pf::Value& result) mutable {
            wait->end();
            if (!UserCollectionService::succeeded(result)) {
                showAlertWithMessage(s, adding ? QStringLiteral("收藏失败") : QStringLiteral("取消收藏失败"), kAlertTitle);
                return;
            }
            flip(adding);
            showAlertWithMessage(s, adding ? QStringLiteral("收藏成功") : QStringLiteral("取消收藏成功"), kAlertTitle);
        }));
}
