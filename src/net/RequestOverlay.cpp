/*
 * Puts ProgressHUD overlays on a screen's view: a labelled loading overlay that hideLoading later
 * takes down, and a toast that hides and removes itself. Each show does nothing when no screen is
 * given.
 */
#include "src/net/RequestOverlay.h"

#include "platform/ui/Image.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/overlays/ProgressHUD.h"
#include "platform/ui/controllers/ViewController.h"

void RequestOverlay::showLoading(const std::shared_ptr<pf::ViewController>& target) {
    if (!target) return;
    auto hud = pf::ProgressHUD::showHUDAddedTo(target->view(), true);
    hud->setLabelText(QStringLiteral("正在加载..."));
}

void RequestOverlay::hideLoading(const std::weak_ptr<pf::ViewController>& target) {
    // The screen is held weakly, so it can be released while its request runs; once it is gone,
    // lock fails and nothing is hidden.
    if (auto screen = target.lock()) pf::ProgressHUD::hideHUDForView(screen->view(), true);
}

void RequestOverlay::showToast(const std::shared_ptr<pf::ViewController>& target, const QString& text) {
    if (!target) return;
    auto hud = pf::ProgressHUD::showHUDAddedTo(target->view(), true);
    hud->setMode(pf::ProgressHUDMode::CustomView);
    hud->setCustomView(std::make_shared<pf::ImageView>(pf::Image::named(QStringLiteral("X"))));
    hud->setLabelText(text);
    hud->setRemoveFromSuperViewOnHide(true);
    // The toast needs no hideLoading call: it hides after kToastSeconds (one second) and is then
    // removed from its view.
    hud->hide(true, kToastSeconds);
}
