// Deliveries on a later turn (a page finished or failed, a picture, an answer, a player, a location
// fix, a timer) reach a screen only while it lives: a screen popped while one is pending never
// hears it, and a screen popped while it handles one (its handler waits, and the pop finishes in
// that wait) lives until the handler returns.
#include "tests/support/WindowFixture.h"

#include "devserver/DevServer.h"
#include "platform/location/LocationManager.h"
#include "platform/location/LocationSource.h"
#include "platform/media/AudioPlayer.h"
#include "platform/media/StandInAudioEngine.h"
#include "platform/net/HttpClient.h"
#include "platform/net/RemoteImageLoader.h"
#include "platform/foundation/Delivery.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/WebView.h"
#include "platform/ui/controllers/NavigationController.h"
#include "platform/ui/controllers/ViewController.h"

#include <QImage>

#include <gtest/gtest.h>

using namespace pf;

namespace {

// What a screen heard, kept outside it so that it can be read once the screen has gone.
struct Record {
    int heard = 0;
    bool inCall = false;
    bool died = false;
    bool diedInCall = false;
};

// A web engine whose every load fails on the next turn, as one with no network does.
class FailingEngine : public WebViewEngine {
public:
    void load(WebView& view, const QUrl&) override { failSoon(view); }
    void loadHTML(WebView& view, const QString&, const QUrl&) override { failSoon(view); }
    QString evaluateJavaScript(WebView&, const QString&) override { return {}; }

private:
    static void failSoon(WebView& view) {
        deliverLater(&view, [](WebView& v) { v.engineDidFail(QStringLiteral("offline")); });
    }
};

class Receiver : public ViewController,
                 public WebViewDelegate,
                 public AudioPlayerDelegate,
                 public LocationManagerDelegate {
public:
    explicit Receiver(std::shared_ptr<Record> record) : record_(std::move(record)) {}
    ~Receiver() override {
        record_->died = true;
        if (record_->inCall) record_->diedInCall = true;
    }

    // What runs inside the handler: nothing, or a wait in which other work runs.
    std::function<void()> duringCall;

    // Parts that a delivery needs, owned by the screen as a screen owns them.
    std::shared_ptr<WebView> web;
    std::unique_ptr<AudioPlayer> player;
    std::unique_ptr<LocationManager> location;
    std::shared_ptr<ImageView> picture;

    void heard() {
        std::shared_ptr<Record> record = record_;
        record->heard++;
        if (!duringCall) return;
        record->inCall = true;
        duringCall();
        record->inCall = false;
        if (record->diedInCall) return;  // the fault itself: nothing of the screen may be touched
        // The handler goes on with its own views, as a page measured after a script does.
        view()->setFrame({0, 0, 320, 100});
        if (web) web->setFrame({0, 0, 320, 50});
    }

    void webViewDidFinishLoad(WebView&) override { heard(); }
    void webViewDidFailLoadWithError(WebView&, const QString&) override { heard(); }
    void audioPlayerDidBecomeReady(AudioPlayer&) override { heard(); }
    void locationManagerDidUpdateLocations(LocationManager&, const std::vector<Location>&) override { heard(); }

private:
    std::shared_ptr<Record> record_;
};

const QUrl kSound(QStringLiteral("http://sounds.test/guide.mp3"));

class LaterDeliveryTest : public lqtest::WindowFixture {
protected:
    void SetUp() override {
        WindowFixture::SetUp();
        StandInAudioEngine::install();
        StandInAudioEngine::addFile(kSound, 30);
        LocationSource::shared().reset();
        port = server.start();
        ASSERT_GT(port, 0);
        picturePath = pf::home::caches() + QStringLiteral("/dot.png");
        QImage dot(4, 4, QImage::Format_RGB32);
        dot.fill(Qt::red);
        ASSERT_TRUE(dot.save(picturePath));
    }
    void TearDown() override {
        nav.reset();
        window->setRootViewController(nullptr);
        WebView::setEngineFactory({});
        StandInAudioEngine::reset();
        LocationSource::shared().reset();
        server.stop();
        WindowFixture::TearDown();
    }

    // A screen in the navigation stack, pushed over a root screen that stays.
    std::shared_ptr<Receiver> pushScreen(const std::shared_ptr<Record>& record) {
        if (!nav) {
            nav = std::make_shared<NavigationController>(std::make_shared<ViewController>());
            window->setRootViewController(nav);
        }
        auto screen = std::make_shared<Receiver>(record);
        nav->pushViewController(screen, false);
        window->layoutIfNeeded();
        return screen;
    }
    // Lets every kind of delivery come: time on the clock, and answers over loopback.
    void letDeliveriesCome(const std::function<bool()>& done) {
        EXPECT_TRUE(waitFor([&] {
            advance(0.25);
            return done();
        }));
        for (int i = 0; i < 8; ++i) advance(0.25);
    }

    struct Case {
        const char* name;
        std::function<void(LaterDeliveryTest&, Receiver&)> start;
    };
    static std::vector<Case> cases();

    devserver::DevServer server;
    int port = 0;
    QString picturePath;
    std::shared_ptr<NavigationController> nav;
};

std::vector<LaterDeliveryTest::Case> LaterDeliveryTest::cases() {
    auto webPage = [](Receiver& s) {
        s.web = std::make_shared<WebView>(Rect{0, 0, 320, 200});
        s.web->setDelegate(&s);
        s.view()->addSubview(s.web);
        s.web->loadHTMLString(QStringLiteral("<p>西湖</p>"), QUrl(QStringLiteral("http://pages.test/")));
    };
    return {
        {"page finished", [webPage](LaterDeliveryTest&, Receiver& s) { webPage(s); }},
        {"page failed",
         [webPage](LaterDeliveryTest&, Receiver& s) {
             WebView::setEngineFactory([] { return std::make_unique<FailingEngine>(); });
             webPage(s);
         }},
        {"picture loaded",
         [](LaterDeliveryTest& t, Receiver& s) {
             RemoteImageLoader::shared().loadFile(t.picturePath, QSize(4, 4), PictureFit::Fit,
                                                  deliveryTo(&s, [](Receiver& r, std::shared_ptr<Image>) { r.heard(); }));
         }},
        {"request answered",
         [](LaterDeliveryTest& t, Receiver& s) {
             HttpClient().GET(QStringLiteral("http://127.0.0.1:%1/no-such-page").arg(t.port), {},
                              deliveryTo(&s, [](Receiver& r, const HttpResponse&) { r.heard(); }));
         }},
        {"player ready",
         [](LaterDeliveryTest&, Receiver& s) {
             s.player = std::make_unique<AudioPlayer>();
             s.player->setDelegate(&s);
             s.player->load(kSound);
         }},
        {"location fix",
         [](LaterDeliveryTest&, Receiver& s) {
             s.location = std::make_unique<LocationManager>();
             s.location->setDelegate(&s);
             s.location->startUpdatingLocation();
         }},
        {"timer", [](LaterDeliveryTest&, Receiver& s) { after(0.5, deliveryTo(&s, [](Receiver& r) { r.heard(); })); }},
    };
}

TEST_F(LaterDeliveryTest, AScreenPoppedWhileADeliveryIsPendingNeverHearsIt) {
    for (const Case& c : cases()) {
        SCOPED_TRACE(c.name);
        // Two screens wait for the same kind of delivery; the user leaves the top one before it
        // comes. The one left in the stack shows that the delivery did come.
        auto stays = std::make_shared<Record>();
        auto leaves = std::make_shared<Record>();
        auto below = pushScreen(stays);
        c.start(*this, *below);
        {
            auto top = pushScreen(leaves);
            c.start(*this, *top);
        }
        nav->popViewController(false);
        EXPECT_TRUE(leaves->died) << "the popped screen is still held";
        letDeliveriesCome([&] { return stays->heard > 0; });
        EXPECT_EQ(stays->heard, 1);
        EXPECT_EQ(leaves->heard, 0);
        nav->popViewController(false);
        below.reset();
        EXPECT_TRUE(stays->died);
        WebView::setEngineFactory({});
    }
}

TEST_F(LaterDeliveryTest, AScreenPoppedWhileItHandlesADeliveryLivesUntilItsHandlerReturns) {
    for (const Case& c : cases()) {
        SCOPED_TRACE(c.name);
        auto record = std::make_shared<Record>();
        {
            auto screen = pushScreen(record);
            // Inside the handler the screen waits (a script's answer, say), and in that wait
            // the pop the user asked for finishes.
            std::weak_ptr<NavigationController> stack = nav;
            screen->duringCall = [stack] {
                runloop::postMain([stack] {
                    if (auto n = stack.lock()) n->popViewController(false);
                });
                runloop::processEvents();
            };
            c.start(*this, *screen);
        }
        letDeliveriesCome([&] { return record->heard > 0; });
        EXPECT_EQ(record->heard, 1);
        EXPECT_FALSE(record->diedInCall);
        EXPECT_TRUE(record->died) << "the screen is released once its handler has returned";
        WebView::setEngineFactory({});
    }
}

// An operation overloaded by its callback's arguments, as the services' failure callbacks are (with
// the error, or without): a delivery passes straight to the form whose arguments its function takes.
struct Overloaded {
    std::function<void()> bare;
    std::function<void(const HttpError&)> withError;
    int take(std::function<void()> failed) {
        bare = std::move(failed);
        return 0;
    }
    int take(std::function<void(const HttpError&)> failed) {
        withError = std::move(failed);
        return 1;
    }
};

TEST_F(LaterDeliveryTest, ADeliveryPassesStraightToTheFormWhoseArgumentsItsFunctionTakes) {
    auto record = std::make_shared<Record>();
    auto screen = pushScreen(record);
    Overloaded service;
    EXPECT_EQ(service.take(deliveryTo(screen.get(), [](Receiver& r) { r.heard(); })), 0);
    EXPECT_EQ(service.take(deliveryTo(screen.get(), [](Receiver& r, const HttpError&) { r.heard(); })), 1);
    service.bare();
    service.withError(HttpError{HttpError::Kind::Network, QStringLiteral("offline")});
    EXPECT_EQ(record->heard, 2);
}

}  // namespace
