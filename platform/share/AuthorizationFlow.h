#pragma once
// One OAuth 2 authorisation-code sign-in with a platform: its consent page opens in a web view on
// a screen presented over the top screen of the key window; when the page sends the browser to
// the client's redirect address, the flow takes that navigation (nothing loads), checks the
// "state" it sent, closes the screen and exchanges the code for an access token (a form POST with
// the client's id and secret). The "取消" item closes the screen and ends the flow.
//
// The completion runs once, on the main run loop: with the access token, or with the reason of
// the failure (refused consent, a page that did not load, a refused or failed exchange,
// "cancelled"). The client secret goes only into the exchange's body and is never logged.

#include "platform/ui/WebView.h"
#include "platform/ui/controllers/ViewController.h"

#include <QString>
#include <QUrl>

#include <functional>
#include <memory>

namespace pf {

class AuthorizationFlow : public WebViewDelegate, public std::enable_shared_from_this<AuthorizationFlow> {
public:
    struct Client {
        QUrl authorizeUrl;  // the consent page
        QUrl tokenUrl;      // the code exchange
        QString clientId;
        QString clientSecret;
        QString redirectUri;
        QString title;      // the screen's title
    };
    // The access token, or an empty token and the reason.
    using Completion = std::function<void(const QString& accessToken, const QString& error)>;

    AuthorizationFlow(Client client, Completion completion);
    ~AuthorizationFlow() override;

    // Presents the consent screen; answers false (calling nothing) when there is no screen to
    // present it over.
    bool start();
    // Closes the screen and ends the flow with "cancelled" (nothing once it has ended).
    void cancel();

    // The screen and its web view while the flow runs.
    ViewController* screen() const { return screen_.get(); }
    WebView* webView() const { return webView_.get(); }
    // The "state" value sent with the consent request.
    QString state() const { return state_; }

    // Whether an address is the client's redirect address (same scheme, host, port and path).
    static bool isRedirect(const QUrl& url, const QUrl& redirect);

    bool webViewShouldStartLoadWithRequest(WebView& view, const QUrl& url, WebViewNavigationType type) override;
    void webViewDidFailLoadWithError(WebView& view, const QString& error) override;

private:
    void redirected(const QUrl& url);
    void exchange(const QString& code);
    void finish(const QString& accessToken, const QString& error);
    void close();

    Client client_;
    Completion completion_;
    QString state_;
    std::shared_ptr<ViewController> screen_;  // the presented stack
    Weak<WebView> webView_;
    bool ended_ = false;
    bool exchanging_ = false;
};

}  // namespace pf
