#pragma once
// The shape of the tools' result pages (trains, flights, the bus station search): each time the
// screen is about to appear it makes its web view when it has none (below the navigation bar),
// puts up the busy overlay "正在加载..." unless one is up, and loads its page; when the page has
// finished loading the overlay goes. When the screen has disappeared the web view goes too, and
// the next appearance loads the page again in a new one. A page that fails leaves the overlay up.

#include "platform/ui/overlays/ProgressHUD.h"
#include "platform/ui/controllers/ViewController.h"
#include "platform/ui/WebView.h"

#include <QString>

#include <memory>

class ToolWebPageController : public pf::ViewController, public pf::WebViewDelegate {
public:
    void viewWillAppear(bool animated) override;
    void viewDidDisappear(bool animated) override;
    void webViewDidFinishLoad(pf::WebView& view) override;

    pf::WebView* webView() const { return webView_.get(); }
    pf::ProgressHUD* hud() const { return hud_.get(); }

protected:
    // The whole address of the page.
    virtual QString pageAddress() const = 0;
    // Loads the page as above (what viewWillAppear does).
    void showPage();

private:
    std::shared_ptr<pf::WebView> webView_;
    std::shared_ptr<pf::ProgressHUD> hud_;
};

// `text` as one component of an address's query: every character but the unreserved ones is
// percent-encoded as UTF-8, so "&", "#", "=", "+" and blanks arrive as typed.
QString queryComponent(const QString& text);
