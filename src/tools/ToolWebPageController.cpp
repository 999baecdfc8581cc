#include "src/tools/ToolWebPageController.h"

#include "platform/ui/Screen.h"

#include <QUrl>

void ToolWebPageController::viewWillAppear(bool animated) {
    pf::ViewController::viewWillAppear(animated);
    showPage();
}

void ToolWebPageController::showPage() {
    if (!webView_) {
        const pf::Rect screen = pf::Screen::main().bounds();
        webView_ = std::make_shared<pf::WebView>(pf::Rect{0, 64, screen.width, screen.height - 64});
        webView_->setDelegate(this);
        view()->addSubview(webView_);
    }
    if (hud_) {
        view()->bringSubviewToFront(hud_.get());
    } else {
        hud_ = pf::ProgressHUD::showHUDAddedTo(view(), true);
        hud_->setLabelText(QStringLiteral("正在加载..."));
    }
    webView_->loadRequest(QUrl(pageAddress(), QUrl::StrictMode));
}

void ToolWebPageController::viewDidDisappear(bool animated) {
    pf::ViewController::viewDidDisappear(animated);
    if (webView_) {
        webView_->setDelegate(nullptr);
        webView_->removeFromSuperview();
        webView_.reset();
    }
}

void ToolWebPageController::webViewDidFinishLoad(pf::WebView&) {
    if (!hud_) return;
    hud_->setRemoveFromSuperViewOnHide(true);
    hud_->hide(true);
    hud_.reset();
}

QString queryComponent(const QString& text) { return QString::fromLatin1(QUrl::toPercentEncoding(text)); }
