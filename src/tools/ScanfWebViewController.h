#pragma once
// A web page from a scanned address ("网页浏览"; no screen opens it): the address in a web view
// under the navigation bar, with a busy indicator until the page has loaded or failed (then it
// is taken off the screen).

#include "platform/ui/controls/ActivityIndicatorView.h"
#include "platform/ui/controllers/ViewController.h"
#include "platform/ui/WebView.h"
#include "platform/foundation/Weak.h"
#include "src/widgets/RequestWait.h"

#include <memory>

class ScanfWebViewController : public pf::ViewController, public pf::WebViewDelegate {
public:
    void loadView() override;
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;

    void setStringValue(const QString& address) { stringValue_ = address; }
    QString stringValue() const { return stringValue_; }

    void webViewDidFinishLoad(pf::WebView& view) override;
    void webViewDidFailLoadWithError(pf::WebView& view, const QString& error) override;

    pf::WebView* webView() const { return webView_.get(); }
    pf::ActivityIndicatorView* mask() const { return mask_.get(); }

private:
    QString stringValue_;
    std::shared_ptr<pf::WebView> webView_;
    pf::Weak<pf::ActivityIndicatorView> mask_;
    requestwait::Wait pageWait_;
};
