#pragma once
// A web page engine for tests: it loads pages over HTTP, keeps the page's HTML, and follows a link
// of the page by its id the way a tap on it would. Every address it goes to, a server's redirect
// included, is first offered to the view's delegate (`engineShouldStart`), as a browser engine
// does. Header-only: include it only from test programs that link platform_ui and Qt Network.
//
//   pf::WebView::setEngineFactory(lqtest::PageEngine::factory());   // before the views are made
//   auto* engine = lqtest::PageEngine::of(view);
//   waitFor([&] { return engine->loaded(); });
//   engine->follow(view, "allow");

#include "platform/ui/WebView.h"

#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QRegularExpression>

#include <memory>

namespace lqtest {

class PageEngine : public pf::WebViewEngine {
public:
    static pf::WebView::EngineFactory factory() {
        return [] { return std::make_unique<PageEngine>(); };
    }
    static PageEngine* of(pf::WebView* view) { return view ? dynamic_cast<PageEngine*>(view->engine()) : nullptr; }

    PageEngine() = default;
    ~PageEngine() override {
        if (reply_) {
            reply_->disconnect();
            reply_->abort();
        }
    }

    void load(pf::WebView& view, const QUrl& url) override { go(view, url, pf::WebViewNavigationType::Other); }
    void loadHTML(pf::WebView& view, const QString& html, const QUrl&) override {
        html_ = html;
        view.engineDidStart();
        view.engineDidFinish();
    }
    QString evaluateJavaScript(pf::WebView&, const QString&) override { return {}; }
    void stop(pf::WebView&) override {
        if (reply_) reply_->abort();
    }

    // The page shown (its HTML once loaded) and where it came from.
    QString html() const { return html_; }
    QUrl pageUrl() const { return pageUrl_; }
    bool loaded() const { return loaded_; }
    // Every address offered to the delegate, in order, and whether it was let through.
    const std::vector<std::pair<QUrl, bool>>& offered() const { return offered_; }

    // Follows the link of that id (a tap); answers false when the page has no such link.
    bool follow(pf::WebView& view, const QString& id) {
        const QRegularExpression link(QStringLiteral("<a[^>]*id=\"%1\"[^>]*href=\"([^\"]*)\"").arg(id));
        const QRegularExpressionMatch m = link.match(html_);
        if (!m.hasMatch()) return false;
        go(view, pageUrl_.resolved(QUrl(m.captured(1))), pf::WebViewNavigationType::LinkClicked);
        return true;
    }
    // Goes to an address as if the page sent the browser there.
    void navigate(pf::WebView& view, const QUrl& url) { go(view, url, pf::WebViewNavigationType::Other); }

private:
    void go(pf::WebView& view, const QUrl& url, pf::WebViewNavigationType type) {
        const bool allowed = view.engineShouldStart(url, type);
        offered_.emplace_back(url, allowed);
        if (!allowed) return;
        loaded_ = false;
        view.engineDidStart();
        fetch(view, url);
    }

    void fetch(pf::WebView& view, const QUrl& url) {
        QNetworkRequest request(url);
        request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::ManualRedirectPolicy);
        if (reply_) reply_->abort();
        QNetworkReply* reply = manager_.get(request);
        reply_ = reply;
        pf::Weak<pf::WebView> weak(&view);
        QObject::connect(reply, &QNetworkReply::finished, reply, [this, reply, weak, url] {
            reply->deleteLater();
            if (reply_ == reply) reply_ = nullptr;
            pf::WebView* v = weak.get();
            if (!v || reply->error() == QNetworkReply::OperationCanceledError) return;
            const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
            const QByteArray location = reply->rawHeader("Location");
            if (status >= 300 && status < 400 && !location.isEmpty()) {
                const QUrl next = url.resolved(QUrl::fromEncoded(location));
                const bool allowed = v->engineShouldStart(next, pf::WebViewNavigationType::Other);
                offered_.emplace_back(next, allowed);
                if (allowed) fetch(*v, next);
                return;
            }
            if (status == 0) {
                v->engineDidFail(reply->errorString());
                return;
            }
            html_ = QString::fromUtf8(reply->readAll());
            pageUrl_ = url;
            loaded_ = true;
            v->engineDidFinish();
        });
    }

    QNetworkAccessManager manager_;
    QNetworkReply* reply_ = nullptr;
    QString html_;
    QUrl pageUrl_;
    bool loaded_ = false;
    std::vector<std::pair<QUrl, bool>> offered_;
};

}  // namespace lqtest
