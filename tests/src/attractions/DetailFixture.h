#pragma once
// The attraction and hotel details in a navigation stack of a test window, against the loopback
// content server. Web pages come from a stand-in engine: a load finishes (or fails) two main-queue
// turns later, and a page's height is the number in its `data-h` attribute, so the stacking of
// the sections can be told from the heights a test gives.

#include "platform/foundation/UrlOpener.h"
#include "platform/net/RemoteImageLoader.h"
#include "platform/ui/Screen.h"
#include "platform/ui/WebView.h"
#include "platform/ui/overlays/AlertView.h"
#include "platform/ui/overlays/ProgressHUD.h"
#include "src/app/AppServices.h"
#include "src/config/AppCache.h"
#include "src/content/LoginState.h"
#include "tests/support/ScreenStackFixture.h"
#include "tests/support/Printers.h"

#include <QRegularExpression>

#include <functional>
#include <memory>
#include <mutex>
#include <string>

namespace detailtest {

constexpr const char* kDetail = "/api/content/detail.jspx";
constexpr const char* kFavDone = "/api/member/favDone.jspx";

// Pages with `data-h="N"` are N points high; pages that contain "FAIL" fail to load; pages with
// `data-late` finish only when the test calls `releaseLate`.
class HeightEngine : public pf::WebViewEngine {
public:
    static pf::WebView::EngineFactory factory() {
        return [] { return std::make_unique<HeightEngine>(); };
    }
    void load(pf::WebView& view, const QUrl& url) override { finish(view, url, QString()); }
    void loadHTML(pf::WebView& view, const QString& html, const QUrl& baseUrl) override {
        html_ = html;
        ++loads_;
        finish(view, baseUrl, html);
    }
    QString evaluateJavaScript(pf::WebView&, const QString& script) override {
        scripts_ << script;
        return QString::number(heightOf(html_));
    }
    static double heightOf(const QString& html) {
        static const QRegularExpression height(QStringLiteral("data-h=\"(\\d+)\""));
        const QRegularExpressionMatch m = height.match(html);
        return m.hasMatch() ? m.captured(1).toDouble() : 0;
    }
    // Lets the held pages finish.
    static void releaseLate() {
        auto pages = std::move(held());
        held().clear();
        for (auto& finish : pages) finish();
    }
    static std::vector<std::function<void()>>& held() {
        static std::vector<std::function<void()>> pages;
        return pages;
    }
    static HeightEngine* of(pf::WebView* view) { return view ? dynamic_cast<HeightEngine*>(view->engine()) : nullptr; }
    int loads() const { return loads_; }
    QString html() const { return html_; }
    const QStringList& scripts() const { return scripts_; }

private:
    void finish(pf::WebView& view, const QUrl& url, const QString& html) {
        if (!view.engineShouldStart(url, pf::WebViewNavigationType::Other)) return;
        const bool fails = html.contains(QStringLiteral("FAIL"));
        const bool late = html.contains(QStringLiteral("data-late"));
        pf::Weak<pf::WebView> weak(&view);
        const uint64_t generation = ++generation_;
        pf::runloop::postMain([weak, fails, late, generation, this] {
            pf::WebView* v = weak.get();
            if (!v || generation != generation_) return;  // only the latest load reports
            v->engineDidStart();
            auto done = [weak, fails, generation, this] {
                pf::WebView* w = weak.get();
                if (!w || generation != generation_) return;
                if (fails) {
                    w->engineDidFail(QStringLiteral("failed"));
                    return;
                }
                // The page's size, as an engine knows it once the page is in.
                w->scrollView()->setContentSize({w->bounds().width, heightOf(html_)});
                w->engineDidFinish();
            };
            if (late) held().push_back(done);
            else pf::runloop::postMain(done);
        });
    }

    QString html_;
    int loads_ = 0;
    uint64_t generation_ = 0;
    QStringList scripts_;
};

class DetailFixture : public lqtest::ScreenStackFixture {
protected:
    void SetUp() override {
        ScreenStackFixture::SetUp();
        configure({{"WebAPI", api()}, {"Web IMG", origin() + "/"}, {"Reachability Host", "127.0.0.1"},
                   {"Data File", "Net.sqlite"}});
        pf::Screen::main().setFourInch(true);
        pf::RemoteImageLoader::shared().clearMemory();
        pf::WebView::setEngineFactory(HeightEngine::factory());
        installAppServices();
        AppCache::setCurrentLocationLat(pf::Value(30.25));
        AppCache::setCurrentLocationLng(pf::Value(120.15));
        pf::urls::clearOpened();
    }
    void TearDown() override {
        closeWindow();
        pf::WebView::setEngineFactory({});
        ScreenStackFixture::TearDown();
    }

    // Lets every answer and page in.
    void settleAll() {
        for (int i = 0; i < 3; ++i) {
            advance(1);
            ASSERT_TRUE(answered());
            pf::runloop::processEvents();
            window->layoutIfNeeded();
        }
    }
    void tapCentre(pf::View* view) {
        ASSERT_NE(view, nullptr);
        window->layoutIfNeeded();
        window->tap(view->convertPoint({view->bounds().width / 2, view->bounds().height / 2}, nullptr));
    }
    static QString topAlert() {
        pf::AlertView* alert = pf::AlertView::topAlert();
        if (!alert || !alert->isVisible()) return {};
        return alert->title() + "|" + alert->message();
    }
    // A detail answer: an item with the fields given (JSON members, without braces).
    void answerDetail(const std::string& id, const std::string& members) {
        server.answerWith("POST", kDetail, [this, id, members](const devserver::Request& r) {
            if (r.formValue("type") == "jingqd") return children(r.formValue("id"));
            return devserver::Answer::json(R"({"id":")" + r.formValue("id") + R"(",)" + members + "}");
        });
    }
    // The sub-attraction answer for an id (set before `answerDetail`'s route is asked). The
    // server's thread reads it while the test may set the next one: both go through its lock.
    class ChildAnswer {
    public:
        using Fn = std::function<devserver::Answer(const std::string& id)>;
        ChildAnswer& operator=(Fn fn) {
            std::lock_guard lock(mutex_);
            fn_ = std::move(fn);
            return *this;
        }
        devserver::Answer operator()(const std::string& id) const {
            Fn fn;
            {
                std::lock_guard lock(mutex_);
                fn = fn_;
            }
            return fn(id);
        }

    private:
        mutable std::mutex mutex_;
        Fn fn_ = [](const std::string&) { return devserver::Answer::json(R"({"list":[]})"); };
    };
    ChildAnswer children;
};

}  // namespace detailtest
