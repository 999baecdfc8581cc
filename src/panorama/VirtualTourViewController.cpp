#include "src/panorama/VirtualTourViewController.h"

#include "platform/ui/Screen.h"
#include "src/config/SysConfig.h"
#include "src/widgets/AppTabBar.h"

VirtualTourViewController::~VirtualTourViewController() {
    if (virtualTourWebView_) virtualTourWebView_->setDelegate(nullptr);
}

QUrl VirtualTourViewController::pageUrl() {
    QString host = SysConfig::getValue(QStringLiteral("Virtual Tour Host")).toString().trimmed();
    while (host.endsWith(QLatin1Char('/'))) host.chop(1);
    if (host.isEmpty()) return {};
    return QUrl(host + QString::fromLatin1(pagePath));
}

void VirtualTourViewController::viewDidLoad() {
    pf::ViewController::viewDidLoad();
    setTitle(QStringLiteral("虚拟游"));
    apptabbar::hide(*this);
    // The page fills the screen: its view reaches from the top of the screen, under the bars, to
    // the bottom, and the bars' height becomes the page's top inset, so that the page starts below
    // them and scrolls to its very end. (No bottom inset is kept for the hidden tab bar here; a
    // view 44 points taller than the screen would leave the page's last 44 points below it, out
    // of reach.)
    const pf::Rect screen = pf::Screen::main().bounds();
    virtualTourWebView_ = std::make_shared<pf::WebView>(pf::Rect{0, 0, screen.width, screen.height});
    virtualTourWebView_->setAutoresizingMask(pf::AutoresizingFlexibleWidth | pf::AutoresizingFlexibleHeight);
    virtualTourWebView_->setDelegate(this);
    virtualTourWebView_->setScalesPageToFit(true);
    view()->addSubview(virtualTourWebView_);
    const QUrl url = pageUrl();
    if (url.isValid() && !url.isEmpty()) virtualTourWebView_->loadRequest(url);
}
