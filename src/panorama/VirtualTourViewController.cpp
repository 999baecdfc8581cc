#include "src/panorama/VirtualTourViewController.h"

#include "platform/ui/Screen.h"
#include "src/app/XJTabBarController.h"
#include "src/config/SysConfig.h"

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
    auto* tabs = XJTabBarController::of(*this);
    if (tabs) tabs->hideXJTabBarWithDuration(0.8);
    const pf::Rect screen = pf::Screen::main().bounds();
    virtualTourWebView_ = std::make_shared<pf::WebView>(pf::Rect{0, 0, screen.width, screen.height + 44});
    virtualTourWebView_->setDelegate(this);
    virtualTourWebView_->setScalesPageToFit(true);
    view()->addSubview(virtualTourWebView_);
    const QUrl url = pageUrl();
    if (url.isValid() && !url.isEmpty()) virtualTourWebView_->loadRequest(url);
}
