#include "src/attractions/DetailPages.h"

#include "platform/foundation/Bundle.h"
#include "platform/foundation/UrlOpener.h"
#include "platform/ui/overlays/ProgressHUD.h"

#include <QDir>
#include <QRegularExpression>

namespace {

// The view whose own load is being started (should-start of an own load comes at once).
pf::WebView* ownLoad = nullptr;

}  // namespace

QUrl DetailPages::bundleBaseUrl() {
    QString folder = QDir(pf::bundle::resourcePath()).absolutePath();
    if (!folder.endsWith(QLatin1Char('/'))) folder += QLatin1Char('/');
    return QUrl::fromLocalFile(folder);
}

const QString DetailPages::kNoScriptPolicy =
    QStringLiteral("<meta http-equiv=\"Content-Security-Policy\" content=\"script-src 'none'\">");

void DetailPages::loadHTML(pf::WebView& view, const QString& html) {
    pf::WebView* previous = ownLoad;
    ownLoad = &view;
    view.loadHTMLString(kNoScriptPolicy + html, bundleBaseUrl());
    ownLoad = previous;
}

bool DetailPages::shouldStartLoad(pf::WebView& view, const QUrl& url, pf::WebViewNavigationType type) {
    if (ownLoad == &view) return true;
    if (type == pf::WebViewNavigationType::LinkClicked) openWebAddress(url.toString());
    return false;
}

bool DetailPages::openWebAddress(const QString& address) {
    const QUrl url(address.trimmed(), QUrl::StrictMode);
    const QString scheme = url.scheme().toLower();
    if (!url.isValid() || (scheme != QLatin1String("http") && scheme != QLatin1String("https")) ||
        url.host().isEmpty()) {
        return false;
    }
    return pf::urls::openURL(url.toString());
}

bool DetailPages::callNumber(const QString& number) {
    static const QRegularExpression phone(QStringLiteral(R"(^[0-9+\-() ,;*#]*[0-9][0-9+\-() ,;*#]*$)"));
    const QString text = number.trimmed();
    if (!phone.match(text).hasMatch()) return false;
    return pf::urls::openURL(QStringLiteral("tel:%1").arg(text));
}

void DetailPages::showLoading(std::shared_ptr<pf::ProgressHUD>& hud, pf::View* view) {
    hideLoading(hud);
    if (!view) return;
    hud = pf::ProgressHUD::showHUDAddedTo(view, true);
    hud->setLabelText(QStringLiteral("正在加载..."));
    hud->setRemoveFromSuperViewOnHide(true);
}

void DetailPages::hideLoading(std::shared_ptr<pf::ProgressHUD>& hud) {
    if (!hud) return;
    hud->hide(true);
    hud.reset();
}
