#pragma once
// The panorama screens in a navigation stack of a test window, against the loopback content
// server. Web pages come from a stand-in engine that records every address it is asked to load and
// finishes each load two main-queue turns later (fails it, for an address whose file is "fail.html").

#include "platform/ui/WebView.h"
#include "tests/src/attractions/DetailFixture.h"

#include <vector>

namespace panoramatest {

constexpr const char* kList = "/api/fv720/list.jspx";

class UrlEngine : public pf::WebViewEngine {
public:
    static std::vector<QUrl>& loads() {
        static std::vector<QUrl> urls;
        return urls;
    }
    void load(pf::WebView& view, const QUrl& url) override {
        if (!view.engineShouldStart(url, pf::WebViewNavigationType::Other)) return;
        loads().push_back(url);
        pf::Weak<pf::WebView> weak(&view);
        const bool fails = url.fileName() == QLatin1String("fail.html");
        pf::runloop::postMain([weak, fails] {
            if (pf::WebView* v = weak.get()) v->engineDidStart();
            pf::runloop::postMain([weak, fails] {
                pf::WebView* v = weak.get();
                if (!v) return;
                if (fails) v->engineDidFail(QStringLiteral("net::ERR_CONNECTION_REFUSED"));
                else v->engineDidFinish();
            });
        });
    }
    void loadHTML(pf::WebView& view, const QString&, const QUrl& baseUrl) override { load(view, baseUrl); }
    QString evaluateJavaScript(pf::WebView&, const QString&) override { return QStringLiteral("0"); }
};

// A panorama item: the page address in "attr" (empty: none), the coordinates only in "attr".
inline std::string item(const std::string& id, const std::string& title, const std::string& page) {
    return R"({"id":")" + id + R"(","title":")" + title + R"(","titleImg":"http://img.example/)" + id +
           R"(.jpg","attr":{"fullSight":")" + page + R"(","lat":"30.25","lng":"120.15"},)" +
           R"("pictures":[{"imgPath":"http://img.example/)" + id + R"(_1.jpg","title":")" + title + R"("}]})";
}

class PanoramaFixture : public detailtest::DetailFixture {
protected:
    void SetUp() override {
        DetailFixture::SetUp();
        pf::WebView::setEngineFactory([] { return std::make_unique<UrlEngine>(); });
        UrlEngine::loads().clear();
    }
    void TearDown() override {
        UrlEngine::loads().clear();
        DetailFixture::TearDown();
    }
    // The list answer for every request of the panorama path.
    void answerList(const std::string& items) {
        server.answer("POST", kList, devserver::Answer::json("[" + items + "]"));
    }
};

}  // namespace panoramatest
