/*
 * Shows a web line-search page for a title. The address is the configured site with its trailing
 * slashes removed, then a fixed path, then the title percent-escaped as UTF-8. viewDidLoad puts a
 * web view that does not scroll inside an outer scroll view. After each finished load the page's
 * bottom banner is hidden and the web view takes the page's height, so the outer view scrolls the
 * whole page.
 */
#include "src/map/MapNavigationViewController.h"

#include "platform/ui/Screen.h"
#include "src/config/SysConfig.h"

QUrl MapNavigationViewController::lineSearchUrl(const QString& titleText) {
    QString site = SysConfig::getValue(QStringLiteral("Map Mobile Site")).toString().trimmed();
    while (site.endsWith(QLatin1Char('/'))) site.chop(1);
    // Everything but the unreserved characters is escaped, so a space becomes %20 and each Chinese
    // character becomes three %XX bytes.
    const QString escaped = QString::fromLatin1(titleText.toUtf8().toPercentEncoding());
    return QUrl(site + QStringLiteral("/mobile/webapp/place/linesearch/foo=bar/end=word%3D") + escaped, QUrl::StrictMode);
}

void MapNavigationViewController::viewDidLoad() {
    pf::ViewController::viewDidLoad();
    const pf::Rect screen = pf::Screen::main().bounds();
    // Both views start 66 points taller than the screen.
    const pf::Rect frame{0, 0, screen.width, screen.height + 66};
    scrollView_ = std::make_shared<pf::ScrollView>(frame);
    scrollView_->setBackgroundColor(pf::Color::white());
    view()->addSubview(scrollView_);
    webView_ = std::make_shared<pf::WebView>(frame);
    webView_->setDelegate(this);
    webView_->setBackgroundColor(pf::Color::white());
    webView_->scrollView()->setClipsToBounds(false);
    webView_->scrollView()->setScrollEnabled(false);
    scrollView_->addSubview(webView_);
    webView_->loadRequest(lineSearchUrl(titleText_));
}

void MapNavigationViewController::webViewDidFinishLoad(pf::WebView& view) {
    view.stringByEvaluatingJavaScriptFromString(
        QStringLiteral("document.getElementById('common-bottombanner-widget-fis').style.display = 'none'"));
    const pf::Size fitting = view.sizeThatFits(pf::Size{0, 0});
    pf::Rect frame = view.frame();
    // Only the height follows the page; the width stays as the frame set it.
    frame.height = fitting.height;
    view.setFrame(frame);
    // The outer content height is the page's height less 80 points.
    scrollView_->setContentSize(pf::Size{pf::Screen::main().bounds().width, fitting.height - 80});
}
