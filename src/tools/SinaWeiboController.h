#pragma once
// The official microblog ("官方微博"): the authority's account page ("Weibo Page") in a web view,
// with the overlay "正在加载..." until the page has finished loading or failed to (then the toast
// "网络异常，请稍后再试").

#include "platform/ui/controllers/ViewController.h"
#include "platform/ui/WebView.h"
#include "src/net/RequestToken.h"

#include <memory>

namespace pf {
class ProgressHUD;
}  // namespace pf

class SinaWeiboController : public pf::ViewController, public pf::WebViewDelegate {
public:
    void viewDidLoad() override;
    void webViewDidFinishLoad(pf::WebView& view) override;
    void webViewDidFailLoadWithError(pf::WebView& view, const QString& error) override;

    pf::WebView* webView() const { return webView_.get(); }
    // The overlay while the page is on its way, else none.
    pf::ProgressHUD* hud();

private:
    std::shared_ptr<pf::WebView> webView_;
    // The page's load; the overlay ends with it.
    RequestToken page_;
    RequestToken::Ticket pageTicket_ = 0;
};
