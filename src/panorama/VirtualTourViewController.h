#pragma once
// The virtual tour ("虚拟游"): the authority's campaign page in a web view over the whole screen.
// The page lies at a fixed path on the web host of the configuration ("Virtual Tour Host").

#include "platform/ui/controllers/ViewController.h"
#include "platform/ui/WebView.h"
#include "platform/foundation/Weak.h"

#include <QUrl>

class VirtualTourViewController : public pf::ViewController, public pf::WebViewDelegate {
public:
    static constexpr const char* pagePath = "/Templates/weixin/wxproj/lq_xny/index.html";

    ~VirtualTourViewController() override;

    // The campaign page's address on the configured host (empty without a host).
    static QUrl pageUrl();

    pf::WebView* virtualTourWebView() const { return virtualTourWebView_.get(); }

    void viewDidLoad() override;

private:
    std::shared_ptr<pf::WebView> virtualTourWebView_;
};
