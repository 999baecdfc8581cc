/*
 * Runs an authorisation-code sign-in in a web view. start() presents a consent screen over the top
 * screen of the key window and loads the authorise URL with a random state. The web view's
 * navigations are then watched for the redirect URI: its query is checked against the state, and
 * its code is exchanged for an access token by a POST to the token URL. Every ending (cancel,
 * failed load, bad redirect, exchange answer) reaches finish(), which reports once, on a later
 * turn of the main run loop. The flow must be held by a shared_ptr, since start() and exchange()
 * take weak and shared references to it.
 */
#include "platform/share/AuthorizationFlow.h"

#include "platform/foundation/Json.h"
#include "platform/foundation/RunLoop.h"
#include "platform/net/HttpClient.h"
#include "platform/ui/Window.h"
#include "platform/ui/controllers/BarButtonItem.h"
#include "platform/ui/controllers/NavigationController.h"

#include <QRandomGenerator>
#include <QUrlQuery>

namespace pf {

namespace {

// The consent screen: the web view under the navigation bar.
class AuthorizationScreen : public ViewController {
public:
    // The cancel action comes from the flow and holds only a weak reference to it.
    explicit AuthorizationScreen(std::function<void()> onCancel) : onCancel_(std::move(onCancel)) {}

    std::shared_ptr<WebView> webView;

    void loadView() override {
        auto root = std::make_shared<View>(Rect{0, 0, 320, 568});
        root->setBackgroundColor(Color::white());
        // The web view starts below a 64-point band for the navigation bar and resizes with the
        // root.
        webView = std::make_shared<WebView>(Rect{0, 64, 320, 504});
        webView->setAutoresizingMask(AutoresizingFlexibleWidth | AutoresizingFlexibleHeight);
        root->addSubview(webView);
        setView(root);
    }

    void viewDidLoad() override {
        auto cancel = std::make_shared<BarButtonItem>(QStringLiteral("取消"), BarButtonItemStyle::Plain);
        // The callback is captured by value, so the action does not read the screen's member.
        cancel->addAction([onCancel = onCancel_](BarButtonItem&) {
            if (onCancel) onCancel();
        });
        navigationItem()->setLeftBarButtonItem(cancel);
    }

private:
    std::function<void()> onCancel_;
};

// The top screen of the key window, over which the consent screen is presented.
ViewController* topScreen() {
    // Null when there is no key window or root controller, and then start() answers false.
    Window* window = Window::keyWindow();
    ViewController* top = window ? window->rootViewController() : nullptr;
    while (top && top->presentedViewController()) top = top->presentedViewController();
    return top;
}

QString randomState() {
    // Each number becomes 16 zero-padded hex digits, so the state is always 32 characters.
    const quint64 a = QRandomGenerator::system()->generate64();
    const quint64 b = QRandomGenerator::system()->generate64();
    return QStringLiteral("%1%2").arg(a, 16, 16, QLatin1Char('0')).arg(b, 16, 16, QLatin1Char('0'));
}

QString pathOf(const QUrl& url) {
    const QString path = url.path();
    return path.isEmpty() ? QStringLiteral("/") : path;
}

}  // namespace

AuthorizationFlow::AuthorizationFlow(Client client, Completion completion)
    : client_(std::move(client)), completion_(std::move(completion)), state_(randomState()) {}

AuthorizationFlow::~AuthorizationFlow() {
    // Clears the web view's delegate so it no longer calls into this flow.
    if (WebView* view = webView_.get()) view->setDelegate(nullptr);
}

bool AuthorizationFlow::isRedirect(const QUrl& url, const QUrl& redirect) {
    // The query and fragment play no part: the scheme and host (case-insensitive), the port and
    // the path decide.
    return url.scheme().compare(redirect.scheme(), Qt::CaseInsensitive) == 0 &&
           url.host().compare(redirect.host(), Qt::CaseInsensitive) == 0 && url.port() == redirect.port() &&
           pathOf(url) == pathOf(redirect);
}

bool AuthorizationFlow::start() {
    ViewController* host = topScreen();
    if (!host) return false;
    // A weak reference, so that the screen's cancel button does not keep the flow alive.
    std::weak_ptr<AuthorizationFlow> weak = weak_from_this();
    auto page = std::make_shared<AuthorizationScreen>([weak] {
        if (auto self = weak.lock()) self->cancel();
    });
    page->setTitle(client_.title);
    auto stack = std::make_shared<NavigationController>(page);
    screen_ = stack;
    host->presentViewController(stack, true);
    // The web view is made in loadView, so the view is loaded before page->webView is read.
    page->loadViewIfNeeded();
    webView_ = page->webView.get();
    page->webView->setDelegate(this);

    QUrl url = client_.authorizeUrl;
    // The added items go after any query the authorise URL already carries.
    QUrlQuery query(url);
    query.addQueryItem(QStringLiteral("response_type"), QStringLiteral("code"));
    query.addQueryItem(QStringLiteral("client_id"), client_.clientId);
    query.addQueryItem(QStringLiteral("redirect_uri"), client_.redirectUri);
    query.addQueryItem(QStringLiteral("state"), state_);
    url.setQuery(query);
    page->webView->loadRequest(url);
    return true;
}

void AuthorizationFlow::cancel() {
    // Ignored once ended or while the token exchange runs: the screen is already closed then.
    if (ended_ || exchanging_) return;
    close();
    finish(QString(), QStringLiteral("cancelled"));
}

bool AuthorizationFlow::webViewShouldStartLoadWithRequest(WebView&, const QUrl& url, WebViewNavigationType) {
    if (ended_ || exchanging_) return false;
    // Other navigations load; the redirect itself never does, nor does anything after the end.
    if (!isRedirect(url, QUrl(client_.redirectUri))) return true;
    redirected(url);
    return false;
}

void AuthorizationFlow::webViewDidFailLoadWithError(WebView&, const QString& error) {
    if (ended_ || exchanging_) return;
    close();
    finish(QString(), error.isEmpty() ? QStringLiteral("the sign-in page did not load") : error);
}

void AuthorizationFlow::redirected(const QUrl& url) {
    const QUrlQuery query(url);
    close();
    // The state is checked first, so an error or code meant for another sign-in is never reported
    // as this one's.
    if (query.queryItemValue(QStringLiteral("state"), QUrl::FullyDecoded) != state_) {
        finish(QString(), QStringLiteral("the answer does not belong to this sign-in"));
    } else if (query.hasQueryItem(QStringLiteral("error"))) {
        finish(QString(), query.queryItemValue(QStringLiteral("error"), QUrl::FullyDecoded));
    } else {
        const QString code = query.queryItemValue(QStringLiteral("code"), QUrl::FullyDecoded);
        if (code.isEmpty()) finish(QString(), QStringLiteral("no authorisation code"));
        else exchange(code);
    }
}

void AuthorizationFlow::exchange(const QString& code) {
    // Makes cancel and the web view's callbacks do nothing until the answer arrives.
    exchanging_ = true;
    const Dictionary form{{QStringLiteral("grant_type"), QStringLiteral("authorization_code")},
                          {QStringLiteral("code"), code},
                          {QStringLiteral("client_id"), client_.clientId},
                          {QStringLiteral("client_secret"), client_.clientSecret},
                          {QStringLiteral("redirect_uri"), client_.redirectUri}};
    HttpClient client;
    client.setAcceptableContentTypes(QSet<QString>{QStringLiteral("application/json")});
    // The captured shared_ptr keeps the flow alive until the token answer comes.
    std::shared_ptr<AuthorizationFlow> self = shared_from_this();
    client.POST(client_.tokenUrl.toString(), form, [self](const HttpResponse& response) {
        const std::optional<Value> answer = json::decode(response.body);
        const QString token = answer ? (*answer)["access_token"].toString() : QString();
        // Order of answers: a token on success, else the answer's "error" string, else the
        // transport's error text, else a fixed message.
        if (!response.failed() && !token.isEmpty()) {
            self->finish(token, QString());
        } else if (answer && (*answer)["error"].isString()) {
            self->finish(QString(), (*answer)["error"].toString());
        } else {
            self->finish(QString(), response.error.text.isEmpty() ? QStringLiteral("no access token") : response.error.text);
        }
    });
}

void AuthorizationFlow::close() {
    if (WebView* view = webView_.get()) {
        view->setDelegate(nullptr);
        view->stopLoading();
    }
    if (screen_) screen_->dismissViewController(true);
}

void AuthorizationFlow::finish(const QString& accessToken, const QString& error) {
    if (ended_) return;
    ended_ = true;
    exchanging_ = false;
    // Moved out so that the completion runs at most once and the flow no longer holds it.
    Completion completion = std::move(completion_);
    completion_ = nullptr;
    // Always on a later turn of the main run loop, never inside the web view's own call.
    runloop::postMain([completion, accessToken, error] {
        if (completion) completion(accessToken, error);
    });
}

}  // namespace pf
