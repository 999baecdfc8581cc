#pragma once
// The map vendor's mobile line search for a place: its web page (on the configured "Map Mobile
// Site", path "/mobile/webapp/place/linesearch/foo=bar/end=word%3D" and the title percent-escaped
// in UTF-8) in a web view that does not scroll itself, inside an outer scroll view that scrolls
// the whole page. Each finished load hides the page's bottom banner and sizes the web view to the
// page. Set `titleText` before the screen loads.

#include "platform/ui/ScrollView.h"
#include "platform/ui/WebView.h"
#include "platform/ui/controllers/ViewController.h"

#include <QString>
#include <QUrl>

#include <memory>

class MapNavigationViewController : public pf::ViewController, public pf::WebViewDelegate {
public:
    QString titleText() const { return titleText_; }
    void setTitleText(const QString& titleText) { titleText_ = titleText; }

    // The page's address for a title.
    static QUrl lineSearchUrl(const QString& titleText);

    void viewDidLoad() override;
    void webViewDidFinishLoad(pf::WebView& view) override;

    pf::ScrollView* scrollView() const { return scrollView_.get(); }
    pf::WebView* webView() const { return webView_.get(); }

private:
    QString titleText_;
    std::shared_ptr<pf::ScrollView> scrollView_;
    std::shared_ptr<pf::WebView> webView_;
};
