#pragma once
// The shape of the tools' result pages (trains, flights, the bus station search): each time the
// screen is about to appear it makes its web view when it has none (below the navigation bar),
// puts up the busy overlay "正在加载..." unless one is up, and loads its page; when the page has
// finished loading the overlay goes; when it fails to load the overlay goes too and the toast
// "网络异常，请稍后再试" says so. When the screen has disappeared the web view goes too, and the
// next appearance loads the page again in a new one.

#include "platform/ui/controllers/ViewController.h"
#include "platform/ui/WebView.h"
#include "src/net/RequestToken.h"

#include <QString>

#include <memory>

namespace pf {
class ProgressHUD;
}  // namespace pf

class ToolWebPageController : public pf::ViewController, public pf::WebViewDelegate {
public:
    void viewWillAppear(bool animated) override;
    void viewDidDisappear(bool animated) override;
    void webViewDidFinishLoad(pf::WebView& view) override;
    void webViewDidFailLoadWithError(pf::WebView& view, const QString& error) override;

    pf::WebView* webView() const { return webView_.get(); }
    // The overlay while the page is on its way, else none.
    pf::ProgressHUD* hud();

protected:
    // The whole address of the page.
    virtual QString pageAddress() const = 0;
    // Loads the page as above (what viewWillAppear does).
    void showPage();

private:
    std::shared_ptr<pf::WebView> webView_;
    // The page load on its way; the overlay follows it.
    RequestToken page_;
    RequestToken::Ticket pageTicket_ = 0;
};

// `text` as one component of an address's query: every character but the unreserved ones is
// percent-encoded as UTF-8, so "&", "#", "=", "+" and blanks arrive as typed.
QString queryComponent(const QString& text);
