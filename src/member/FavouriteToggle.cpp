/*
 * Adds a content item to the logged-in member's collection or removes it, with the button's
 * selected state standing for "collected". The request runs under a progress overlay. The button
 * changes only after the server reports success, so a failed call leaves it as it was.
 */
#include "src/member/FavouriteToggle.h"

#include "platform/ui/controls/Button.h"
#include "platform/ui/controllers/ViewController.h"
#include "platform/ui/overlays/ProgressHUD.h"
#include "src/member/LoginState.h"
#include "src/member/UserCollectionService.h"
#include "src/widgets/UIViewController+Addons.h"

namespace {

const QString kAlertTitle = QStringLiteral("温馨提示");

}  // namespace

void FavouriteToggle::toggle(pf::ViewController& screen, pf::Button& button, const pf::Value& contentId) {
    if (!LoginState::isLoggedIn()) {
        showAlertWithMessage(screen, QStringLiteral("您未登陆"), kAlertTitle);
        return;
    }
    // An unselected button means the item is not collected yet, so this press adds it; the
    // captured value keeps the callback's messages matched to the request that was sent.
    const bool adding = !button.isSelected();
    std::shared_ptr<pf::ProgressHUD> hud = pf::ProgressHUD::showHUDAddedTo(screen.view(), true);
    hud->setRemoveFromSuperViewOnHide(true);
    pf::Weak<pf::ViewController> weakScreen(&screen);
    pf::Weak<pf::Button> weakButton(&button);
    std::weak_ptr<pf::ProgressHUD> weakHud = hud;
    UserCollectionService::requestAddCollectionWithTargetId(
        pf::Value(static_cast<int64_t>(contentId.toInt())), pf::Value(adding ? 1 : 0), LoginState::memberId(),
        [weakScreen, weakButton, weakHud, adding](const pf::Value& result) {
            if (auto overlay = weakHud.lock()) overlay->hide(true);
            pf::ViewController* s = weakScreen.get();
            pf::Button* b = weakButton.get();
            // The callback holds only weak references: if the screen or the button is gone when
            // the answer arrives, the overlay is still hidden but no alert or state change
            // follows.
            if (!s || !b) return;
            if (!UserCollectionService::succeeded(result)) {
                showAlertWithMessage(*s, adding ? QStringLiteral("收藏失败") : QStringLiteral("取消收藏失败"), kAlertTitle);
                return;
            }
            b->setSelected(adding);
            showAlertWithMessage(*s, adding ? QStringLiteral("收藏成功") : QStringLiteral("取消收藏成功"), kAlertTitle);
        });
}
