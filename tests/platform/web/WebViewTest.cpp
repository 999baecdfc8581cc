// Web views on the real engine, against pages of the devserver: loads and their delegate calls,
// the page's height, script values, failures, local files kept out of reach, link taps that reach
// the delegate before anything loads, scrolling, touches that the page takes as drags, and the
// picture the renderer paints.
#include "devserver/DevServer.h"
#include "platform/foundation/Bundle.h"
#include "platform/render/Renderer.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/WebView.h"
#include "platform/web/WebKit.h"
#include "tests/support/WindowFixture.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

using devserver::Answer;
using pf::WebViewNavigationType;

// Page loads start the engine's own processes: generous bounds that only a real hang exceeds.
constexpr int loadWaitMs = 90000;

// Delegate that logs every navigation question with the number of requests the server had received
// at that moment, and logs each start, finish and failure as a word in `events`. It answers
// questions through `allow`, and keeps the last error text.
struct Recorder : pf::WebViewDelegate {
    struct Ask {
        QUrl url;
        WebViewNavigationType type;
        size_t serverRequests;  // what the server had received when the delegate was asked
    };
    std::vector<Ask> asks;
    QStringList events;
    QString error;
    // Allows every URL unless a test installs its own rule. The link test swaps in a rule that
    // refuses one chosen target.
    std::function<bool(const QUrl&)> allow = [](const QUrl&) { return true; };
    // While this is null, every recorded `serverRequests` is 0. SetUp points it at the fixture's
    // server.
    const devserver::DevServer* server = nullptr;

    bool webViewShouldStartLoadWithRequest(pf::WebView&, const QUrl& url, WebViewNavigationType type) override {
        // The request count is taken before `allow` answers. A recorded 0 therefore shows that the
        // question came before the server saw any request for this load.
        asks.push_back({url, type, server ? server->requests().size() : 0});
        return allow(url);
    }
    void webViewDidStartLoad(pf::WebView&) override { events << "start"; }
    void webViewDidFinishLoad(pf::WebView&) override { events << "finish"; }
    void webViewDidFailLoadWithError(pf::WebView&, const QString& e) override {
        events << "fail";
        error = e;
    }
    // Counts loads that ended either way. For example, events {"start", "finish", "start", "fail"}
    // give 2. The count is cumulative until `events` is cleared, so tests wait for running totals.
    int outcomes() const { return events.count("finish") + events.count("fail"); }
};

void writeFile(const QString& path, const QByteArray& bytes) {
    // Creates the parent folders first, so paths such as bundle + "/pic.png" can be written into a
    // fresh temporary folder.
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

QByteArray pngOf(const QColor& color) {
    // The image is 20 by 10 pixels, so a loaded picture reads back "20" from `naturalWidth`. A
    // picture that never loaded reads "0".
    QImage image(20, 10, QImage::Format_ARGB32);
    image.fill(color);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

class WebViewTest : public lqtest::WindowFixture {
protected:
    // Installs the engine and starts the server. It then builds a fake bundle folder inside the
    // temporary home and makes it the resource path. Two outside files sit in home beside the
    // bundle, not in it: a red picture and a page. Those are the files the refusal test expects to
    // stay out of reach.
    void SetUp() override {
        WindowFixture::SetUp();
        pf::web::install();
        ASSERT_GT(server.start(), 0);
        recorder.server = &server;
        ASSERT_TRUE(home.isValid());
        // The previous resource path is kept so that TearDown can put it back for later tests.
        savedBundle = pf::bundle::resourcePath();
        bundle = home.filePath("Lanqu.app");
        writeFile(bundle + "/pic.png", pngOf(Qt::green));
        writeFile(bundle + "/Info.plist", "<plist><dict><key>Secret</key><string>s3cret</string></dict></plist>");
        // The second picture is named by an absolute file URL that points outside the bundle. The
        // bundle's own picture is green and the outside one is red, so the two cannot be confused.
        writeFile(bundle + "/page.html",
                  "<html><body style='margin:0'><img id='own' src='pic.png'>"
                  "<img id='outside' src='file://" + home.filePath("outside.png").toUtf8() + "'></body></html>");
        writeFile(home.filePath("outside.png"), pngOf(Qt::red));
        writeFile(home.filePath("outside.html"), "<html><body>outside</body></html>");
        // The path is switched only after every file exists.
        pf::bundle::setResourcePath(bundle);
    }
    void TearDown() override {
        // The view is released first, so no load is still running when the resource path is
        // restored and the server stops.
        web.reset();
        pf::bundle::setResourcePath(savedBundle);
        server.stop();
        WindowFixture::TearDown();
    }
    // Joins the server's origin with a path, for example origin + "/tall.html".
    QUrl url(const std::string& path) const { return QUrl(QString::fromStdString(server.origin() + path)); }
    std::shared_ptr<pf::WebView> makeView(pf::Rect frame = {0, 0, 320, 400}) {
        // The view is placed in the fixture's window and kept in `web`, so TearDown can release
        // it. A second call replaces `web`.
        web = place(std::make_shared<pf::WebView>(frame));
        web->setDelegate(&recorder);
        return web;
    }
    // `n` is a running total of outcomes since `events` was last cleared, so successive loads in
    // one test wait for 1, 2, 3 and so on.
    bool waitForOutcomes(int n) { return waitFor([&] { return recorder.outcomes() >= n; }, loadWaitMs); }
    // Idle means that the run loop's busy count is zero. Loads raise that count while they run.
    bool waitUntilIdle() { return waitFor([] { return pf::runloop::busyCount() == 0; }, loadWaitMs); }
    QColor painted(pf::Point at) {
        // Rendering at scale 1.0 makes one view point one pixel, so point coordinates can be used
        // directly. Fractions are cut off by the int casts.
        const QImage image = pf::Renderer::renderView(*web, 1.0);
        return image.pixelColor(static_cast<int>(at.x), static_cast<int>(at.y));
    }
    // Waits until the view paints these colours at these points. The picture is usually current
    // once nothing is busy; on a machine starved of time the page's last frame can come later.
    bool paints(std::vector<std::pair<pf::Point, QColor>> expected) {
        // Each poll renders a fresh picture. All the points must match within that same picture.
        return waitFor(
            [&] {
                for (const auto& [at, colour] : expected) {
                    if (painted(at) != colour) return false;
                }
                return true;
            },
            loadWaitMs);
    }

    devserver::DevServer server;
    Recorder recorder;
    QTemporaryDir home;
    QString bundle, savedBundle;
    std::shared_ptr<pf::WebView> web;
};

TEST_F(WebViewTest, LoadsAServerPageAskingFirstThenReportsItsHeightAndFinish) {
    server.answer("GET", "/tall.html",
                  Answer::text("<html><body style='margin:0'><div style='height:1234px;font-size:24px'>岚渠古城 Lanqu</div></body></html>"));
    makeView();
    web->loadRequest(url("/tall.html"));
    // The delegate is asked synchronously inside loadRequest: exactly one question is recorded
    // before any waiting.
    ASSERT_EQ(recorder.asks.size(), 1u);
    EXPECT_EQ(recorder.asks[0].url, url("/tall.html"));
    EXPECT_EQ(recorder.asks[0].serverRequests, 0u);  // asked before anything was sent
    EXPECT_GT(pf::runloop::busyCount(), 0);          // screenshots wait for the page
    ASSERT_TRUE(waitForOutcomes(1));
    EXPECT_EQ(recorder.events, (QStringList{"start", "finish"}));
    EXPECT_FALSE(web->isLoading());
    // The page's height, read by script, by the scroll view and by the fitting size.
    EXPECT_EQ(web->stringByEvaluatingJavaScriptFromString("document.body.scrollHeight"), "1234");
    EXPECT_EQ(web->scrollView()->contentSize().height, 1234);
    // A fitting size asked with zero width and height still answers the page's full height of
    // 1234.
    EXPECT_EQ(web->sizeThatFits({0, 0}).height, 1234);
    // The picture that the renderer paints holds the page's text.
    ASSERT_TRUE(waitUntilIdle());
    EXPECT_TRUE(waitFor(
        [&] {
            // The picture is rendered at scale 2.0, so rows 0 to 79 cover the top 40 points, where
            // the 24px text sits. More than 100 pixels with a grey level under 128 counts as
            // painted text.
            const QImage picture = pf::Renderer::renderView(*web, 2.0);
            int dark = 0;
            for (int y = 0; y < 80; ++y) {
                for (int x = 0; x < picture.width(); ++x) dark += qGray(picture.pixel(x, y)) < 128;
            }
            return dark > 100;
        },
        loadWaitMs));
}

TEST_F(WebViewTest, ScriptValuesComeBackAsTheirText) {
    makeView();
    // HTML is loaded from a string with the bundle folder as its base URL. The base needs the
    // trailing slash so that relative names resolve inside the folder.
    web->loadHTMLString("<html><head><title>t</title><script>function showTitle(t){document.title=t;}</script>"
                        "</head><body></body></html>",
                        QUrl::fromLocalFile(bundle + "/"));
    ASSERT_TRUE(waitForOutcomes(1));
    struct Case {
        const char* script;
        const char* text;
    };
    // Values come back as their script text. Arrays are joined with commas, and a null element
    // becomes an empty field. null, undefined, a thrown error and a syntax error all come back as
    // an empty string, so an empty answer cannot tell these cases apart.
    const Case cases[] = {
        {"1 + 1", "2"},
        {"0.5 * 3", "1.5"},
        {"'岚' + '渠'", "岚渠"},
        {"true", "true"},
        {"1 > 2", "false"},
        {"null", ""},
        {"undefined", ""},
        {"[1, 'x', null]", "1,x,"},
        {"({a: 1})", "[object Object]"},
        {"showTitle('岚渠'); document.title", "岚渠"},
        {"throw new Error('no')", ""},
        {"(", ""},
    };
    for (const Case& c : cases) {
        // The trace names the script of a failing case.
        SCOPED_TRACE(c.script);
        EXPECT_EQ(web->stringByEvaluatingJavaScriptFromString(QString::fromUtf8(c.script)), QString::fromUtf8(c.text));
    }
}

TEST_F(WebViewTest, AnUnreachablePageReportsFailureAndLeavesNothingBusy) {
    devserver::DevServer closed;
    // A server is started only to obtain a free port, then stopped, so the port is very likely
    // closed for the load.
    const int port = closed.start();
    ASSERT_GT(port, 0);
    closed.stop();  // nothing listens there now
    makeView();
    web->loadRequest(QUrl(QStringLiteral("http://127.0.0.1:%1/gone.html").arg(port)));
    ASSERT_TRUE(waitForOutcomes(1));
    EXPECT_EQ(recorder.events.last(), "fail");
    // A failed load reports no finish, and it leaves an error text for the delegate.
    EXPECT_FALSE(recorder.events.contains("finish"));
    EXPECT_FALSE(recorder.error.isEmpty());
    EXPECT_FALSE(web->isLoading());
    EXPECT_TRUE(waitUntilIdle());
}

TEST_F(WebViewTest, AServerErrorPageStillLoads) {
    // The answer carries HTTP status 404 with an HTML body. The view still finishes and shows that
    // body, so an HTTP error status is not a failed load.
    server.answer("GET", "/missing.html", Answer::text("<html><body>not here</body></html>", "text/html", 404));
    makeView();
    web->loadRequest(url("/missing.html"));
    ASSERT_TRUE(waitForOutcomes(1));
    EXPECT_EQ(recorder.events.last(), "finish");
    EXPECT_EQ(web->stringByEvaluatingJavaScriptFromString("document.body.textContent"), "not here");
}

TEST_F(WebViewTest, LocalFilesOutsideTheBundleAreRefused) {
    makeView();
    // The app opens a file outside its bundle: the load fails.
    web->loadRequest(QUrl::fromLocalFile(home.filePath("outside.html")));
    // The four loads in this test wait for running totals 1 to 4, because `events` is never
    // cleared in between.
    ASSERT_TRUE(waitForOutcomes(1));
    EXPECT_EQ(recorder.events.last(), "fail");

    // A bundle page shows the bundle's picture, not one from elsewhere.
    web->loadRequest(QUrl::fromLocalFile(bundle + "/page.html"));
    ASSERT_TRUE(waitForOutcomes(2));
    EXPECT_EQ(recorder.events.last(), "finish");
    EXPECT_EQ(web->stringByEvaluatingJavaScriptFromString("document.getElementById('own').naturalWidth"), "20");
    // The outside picture's width of 0 shows it never loaded, even though the page itself came
    // from the bundle.
    EXPECT_EQ(web->stringByEvaluatingJavaScriptFromString("document.getElementById('outside').naturalWidth"), "0");

    // Server HTML on the bundle base: pictures yes, the configuration as data no.
    const QString readConfig =
        "(function(){try{var x=new XMLHttpRequest();x.open('GET','Info.plist',false);x.send();"
        "return x.responseText.indexOf('s3cret')>=0?'read':'empty';}catch(e){return 'refused';}})()";
    web->loadHTMLString("<html><body><img id='own' src='pic.png'></body></html>", QUrl::fromLocalFile(bundle + "/"));
    ASSERT_TRUE(waitForOutcomes(3));
    EXPECT_EQ(web->stringByEvaluatingJavaScriptFromString("document.getElementById('own').naturalWidth"), "20");
    EXPECT_EQ(web->stringByEvaluatingJavaScriptFromString(readConfig), "refused");

    // A server page gets no local file at all, not even the bundle's.
    server.answer("GET", "/page.html",
                  Answer::text("<html><body><img id='own' src='file://" + QUrl::fromLocalFile(bundle).path().toStdString() +
                               "/pic.png'></body></html>"));
    web->loadRequest(url("/page.html"));
    ASSERT_TRUE(waitForOutcomes(4));
    EXPECT_EQ(recorder.events.last(), "finish");
    EXPECT_EQ(web->stringByEvaluatingJavaScriptFromString("document.getElementById('own').naturalWidth"), "0");
}

TEST_F(WebViewTest, ServerHtmlOnTheBundleBaseShowsPicturesFromTheWeb) {
    // The PNG bytes are served with the image/png type through the text helper.
    server.answer("GET", "/pic.png", Answer::text(pngOf(Qt::blue).toStdString(), "image/png"));
    makeView();
    web->loadHTMLString(QString("<html><body><img id='web' src='%1'></body></html>").arg(url("/pic.png").toString()),
                        QUrl::fromLocalFile(bundle + "/"));
    ASSERT_TRUE(waitForOutcomes(1));
    EXPECT_EQ(recorder.events.last(), "finish");
    EXPECT_EQ(web->stringByEvaluatingJavaScriptFromString("document.getElementById('web').naturalWidth"), "20");
    // Exactly one request reaches the server, so the picture was fetched over the network and not
    // found some other way.
    EXPECT_EQ(server.requestsTo("/pic.png").size(), 1u);
}

TEST_F(WebViewTest, APolicyWithoutScriptsStopsThePagesScriptsAndScriptLinksButNotTheApps) {
    makeView();
    // The page's policy blocks all scripts. Its inline script would set the title, and its link
    // has a javascript: URL written with a character reference.
    web->loadHTMLString("<meta http-equiv=\"Content-Security-Policy\" content=\"script-src 'none'\">"
                        "<script>document.title='ran';</script><p style='height:300px'>x</p>"
                        "<a id='l' href='jav&#x61;script:document.title=\"link\"'>l</a>",
                        QUrl::fromLocalFile(bundle + "/"));
    ASSERT_TRUE(waitForOutcomes(1));
    EXPECT_EQ(web->stringByEvaluatingJavaScriptFromString("document.title"), "");
    // The page still lays out while its scripts are blocked: the 300px paragraph is there.
    EXPECT_GE(web->stringByEvaluatingJavaScriptFromString("document.body.scrollHeight").toInt(), 300);
    // The app's own script still runs under the page's policy: it clicks the link. The title
    // staying empty afterwards shows that the link's script was blocked.
    web->stringByEvaluatingJavaScriptFromString("document.getElementById('l').click()");
    ASSERT_TRUE(waitUntilIdle());
    EXPECT_EQ(web->stringByEvaluatingJavaScriptFromString("document.title"), "");
}

TEST_F(WebViewTest, ALinkTapReachesTheDelegateBeforeAnythingLoads) {
    // The page holds two links drawn as 150 by 60 point boxes: a same-window link at the left and
    // a target=_blank link starting at x 160. Taps at (40,30) and (200,30) land inside each box.
    const std::string page =
        "<html><body style='margin:0'>"
        "<a id='same' href='/next.html' style='position:absolute;left:0;top:0;width:150px;height:60px;"
        "display:block;background:#00f'>same</a>"
        "<a id='blank' href='/other.html' target='_blank' style='position:absolute;left:160px;top:0;"
        "width:150px;height:60px;display:block;background:#f00'>new window</a></body></html>";
    server.answer("GET", "/links.html", Answer::text(page));
    server.answer("GET", "/next.html", Answer::text("<html><body>next</body></html>"));
    server.answer("GET", "/other.html", Answer::text("<html><body>other</body></html>"));
    struct Case {
        const char* name;
        pf::Point at;
        std::string target;
        bool allow;
    };
    const Case cases[] = {
        {"refused link", {40, 30}, "/next.html", false},
        {"refused new-window link", {200, 30}, "/other.html", false},
        {"allowed link", {40, 30}, "/next.html", true},
        {"allowed new-window link", {200, 30}, "/other.html", true},
    };
    makeView();
    int outcomes = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The rule is reset to allow all before the page reloads, so the previous case's rule
        // cannot refuse the links page itself.
        recorder.allow = [](const QUrl&) { return true; };
        web->loadRequest(url("/links.html"));
        ASSERT_TRUE(waitForOutcomes(++outcomes));
        ASSERT_TRUE(waitUntilIdle());
        // Requests and questions are cleared after the page is idle, so the counts below only see
        // what the tap caused.
        server.clearRequests();
        recorder.asks.clear();
        const QUrl target = url(c.target);
        // Refuses only the tapped link's target, unless the case allows it. Any other URL is
        // allowed.
        recorder.allow = [&](const QUrl& u) { return u != target || c.allow; };
        window->tap(c.at);
        ASSERT_TRUE(waitFor([&] { return !recorder.asks.empty(); }, loadWaitMs));
        EXPECT_EQ(recorder.asks[0].url, target);
        EXPECT_EQ(recorder.asks[0].type, WebViewNavigationType::LinkClicked);
        // The question reached the delegate before the server received any request for the target.
        EXPECT_EQ(recorder.asks[0].serverRequests, 0u);
        if (c.allow) {
            // An allowed new-window link also loads in this same view, as the body text check
            // shows.
            ASSERT_TRUE(waitForOutcomes(++outcomes));
            EXPECT_EQ(server.requestsTo(c.target).size(), 1u);
            EXPECT_EQ(web->stringByEvaluatingJavaScriptFromString("document.body.textContent"),
                      QString::fromStdString(c.target).mid(1).section('.', 0, 0));
        } else {
            ASSERT_TRUE(waitUntilIdle());
            EXPECT_EQ(recorder.outcomes(), outcomes);  // a refused navigation neither starts nor fails
            EXPECT_TRUE(server.requestsTo(c.target).empty());
            // The links page is still the one shown, because its first link is still in the
            // document.
            EXPECT_EQ(web->stringByEvaluatingJavaScriptFromString("document.getElementById('same') != null"), "true");
        }
    }
}

TEST_F(WebViewTest, TheRendererPaintsThePageAndFollowsItsScrolling) {
    // The blocks stack up as 300 red, 1000 white and 400 blue, so the page is 1700 high and the
    // blue block starts at y 1300.
    server.answer("GET", "/blocks.html",
                  Answer::text("<html><body style='margin:0;background:#fff'>"
                               "<div style='height:300px;background:#f00'></div>"
                               "<div style='height:1000px;background:#fff'></div>"
                               "<div style='height:400px;background:#00f'></div></body></html>"));
    makeView({0, 0, 320, 400});
    web->loadRequest(url("/blocks.html"));
    ASSERT_TRUE(waitForOutcomes(1));
    ASSERT_TRUE(waitUntilIdle());
    EXPECT_EQ(web->scrollView()->contentSize().height, 1700);
    // Point (100,100) lies in the red block and point (100,350) lies in the white one, which spans
    // y 300 to 1300.
    EXPECT_TRUE(paints({{{100, 100}, Qt::red}, {{100, 350}, Qt::white}}));

    // Scrolled to the blue block: the page moves and the picture with it.
    web->scrollView()->setContentOffset({0, 1300});
    ASSERT_TRUE(waitUntilIdle());
    EXPECT_TRUE(paints({{{100, 100}, Qt::blue}}));
    EXPECT_EQ(web->stringByEvaluatingJavaScriptFromString("window.scrollY"), "1300");
}

TEST_F(WebViewTest, DraggingScrollsThePageOnlyWhileScrollingIsOn) {
    server.answer("GET", "/long.html",
                  Answer::text("<html><body style='margin:0'><div style='height:2000px'></div></body></html>"));
    // Each pass builds a new view, because scrolling is set before the load starts.
    for (const bool enabled : {true, false}) {
        SCOPED_TRACE(enabled ? "scrolling on" : "scrolling off");
        recorder.events.clear();
        makeView({0, 0, 320, 400});
        web->scrollView()->setScrollEnabled(enabled);
        web->loadRequest(url("/long.html"));
        ASSERT_TRUE(waitForOutcomes(1));
        // The drag moves 200 points upward, from y 350 to y 150. The page should therefore scroll
        // by 200 only while scrolling is on.
        window->drag({160, 350}, {160, 150});
        advance(1);
        ASSERT_TRUE(waitUntilIdle());
        const QString expected = enabled ? "200" : "0";
        EXPECT_EQ(web->stringByEvaluatingJavaScriptFromString("window.scrollY"), expected);
        // The view leaves the window so that the next pass's view is the only one under the
        // finger.
        web->removeFromSuperview();
    }
}

// A pad at the top of a long page moves things under the finger itself (touch-action: none, as a
// panorama viewer): a touch that starts there is the page's own pointer, press, moves and release,
// however fast it moves, and the page does not scroll; a touch below it scrolls the page as ever.
// The page's log: presses, whether the held pointer moved, releases, clicks, and the last move's
// distance from the press (CSS pixels, one a point here).
TEST_F(WebViewTest, ATouchWhereThePageMovesThingsItselfReachesThePageAsADrag) {
    // The pad captures the pointer when it is pressed, so the page keeps receiving moves from that
    // press while the button is held. report() gives the log as "presses moved releases clicks dx
    // dy".
    server.answer("GET", "/pad.html",
                  Answer::text("<html><body style='margin:0'>"
                               "<div id='pad' style='height:200px;touch-action:none;background:#0f0'></div>"
                               "<div style='height:2000px'></div><script>"
                               "var l={down:0,moved:0,up:0,clicks:0,x:0,y:0,dx:0,dy:0},pad=document.getElementById('pad');"
                               "pad.addEventListener('pointerdown',function(e){l.down++;l.x=e.clientX;l.y=e.clientY;"
                               "pad.setPointerCapture(e.pointerId);});"
                               "pad.addEventListener('pointermove',function(e){if(!e.buttons)return;l.moved=1;"
                               "l.dx=Math.round(e.clientX-l.x);l.dy=Math.round(e.clientY-l.y);});"
                               "pad.addEventListener('pointerup',function(){l.up++;});"
                               "pad.addEventListener('click',function(){l.clicks++;});"
                               "function report(){return [l.down,l.moved,l.up,l.clicks,l.dx,l.dy].join(' ');}"
                               "</script></body></html>"));
    struct Case {
        const char* name;
        pf::Point from, to;
        double seconds;       // 0: a flick, every move at once
        const char* report;   // presses moved releases clicks dx dy
        const char* scrollY;
    };
    // dx and dy are the drag's end minus its start. For the slow drag, (160,150) minus (100,50)
    // gives 60 and 100. For the flick, (40,120) minus (200,150) gives -160 and -30. The drag below
    // the pad starts at y 350, outside its 200px, so the pad logs nothing and the page scrolls by
    // the 200 points dragged.
    const Case cases[] = {
        {"a slow drag on the pad", {100, 50}, {160, 150}, 0.6, "1 1 1 1 60 100", "0"},
        {"a flick on the pad", {200, 150}, {40, 120}, 0, "1 1 1 1 -160 -30", "0"},
        {"a tap on the pad", {250, 100}, {250, 100}, 0, "1 0 1 1 0 0", "0"},
        {"a drag below the pad", {160, 350}, {160, 150}, 0, "0 0 0 0 0 0", "200"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        makeView({0, 0, 320, 400});
        web->loadRequest(url("/pad.html"));
        ASSERT_TRUE(waitForOutcomes(1));
        ASSERT_TRUE(waitUntilIdle());
        recorder.events.clear();
        // A case whose start and end are the same point is sent as a tap, and any other case as a
        // drag.
        if (c.from.x == c.to.x && c.from.y == c.to.y) window->tap(c.from);
        else window->drag(c.from, c.to, 12, c.seconds);
        advance(1);
        ASSERT_TRUE(waitUntilIdle());
        // Input reaches the page on its own channel: the log is read until it has it all.
        QString report;
        // Each poll stores the last report it read, so a failure message shows what the page had
        // logged.
        EXPECT_TRUE(waitFor([&] { return (report = web->stringByEvaluatingJavaScriptFromString("report()")) == c.report; },
                            loadWaitMs))
            << report.toStdString();
        EXPECT_EQ(web->stringByEvaluatingJavaScriptFromString("window.scrollY"), c.scrollY);
        // The scroll view's offset follows the page's own scroll, for example "200" as 200.0.
        EXPECT_EQ(web->scrollView()->contentOffset().y, QString::fromLatin1(c.scrollY).toDouble());
        web->removeFromSuperview();
    }
}

TEST_F(WebViewTest, AWidePageIsScaledToFitOnlyWhenAsked) {
    // The page is 960 wide: red up to x 900, blue after.
    server.answer("GET", "/wide.html",
                  Answer::text("<html><body style='margin:0'><div style='width:960px;height:300px;"
                               "background:linear-gradient(to right,#f00 0,#f00 900px,#00f 900px)'></div></body></html>"));
    struct Case {
        bool fit;
        pf::Size content;
        QColor atRightEdge;
    };
    // The page is lower than the view: its height is the view's.
    for (const Case& c : {Case{true, {320, 400}, Qt::blue}, Case{false, {960, 400}, Qt::red}}) {
        SCOPED_TRACE(c.fit ? "scaled to fit" : "not scaled");
        recorder.events.clear();
        makeView({0, 0, 320, 400});
        web->setScalesPageToFit(c.fit);
        web->loadRequest(url("/wide.html"));
        ASSERT_TRUE(waitForOutcomes(1));
        // Scaling lays the page out again; its size follows.
        EXPECT_TRUE(waitFor([&] { return web->scrollView()->contentSize() == c.content; }, loadWaitMs))
            << web->scrollView()->contentSize().width << " x " << web->scrollView()->contentSize().height;
        EXPECT_TRUE(paints({{{310, 50}, c.atRightEdge}, {{100, 50}, Qt::red}}));
        web->removeFromSuperview();
    }
}

TEST_F(WebViewTest, AStoppedLoadTellsNothingMoreAndLeavesNothingBusy) {
    // The slow page's answer is built with a trailing 1.0 that the quick one leaves out.
    server.answer("GET", "/slow.html", Answer{200, "<html><body>slow</body></html>", "text/html", 1.0});
    server.answer("GET", "/quick.html", Answer::text("<html><body>quick</body></html>"));
    makeView();
    web->loadRequest(url("/slow.html"));
    // Stopping right after the start ends loading at once. Afterwards the delegate hears neither a
    // finish nor a failure, and the busy count returns to zero.
    web->stopLoading();
    EXPECT_FALSE(web->isLoading());
    ASSERT_TRUE(waitUntilIdle());
    EXPECT_EQ(recorder.outcomes(), 0);
    EXPECT_FALSE(web->isLoading());
    // The view goes on with the next load as usual.
    web->loadRequest(url("/quick.html"));
    // The total is 1 because the stopped load reported no outcome.
    ASSERT_TRUE(waitForOutcomes(1));
    EXPECT_EQ(recorder.events.last(), "finish");
    EXPECT_EQ(web->stringByEvaluatingJavaScriptFromString("document.body.textContent"), "quick");
}

}  // namespace
