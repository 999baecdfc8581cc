// What a screen shows while it waits (a spinner, the overlay "正在加载...", a spinner for the
// requests it picks, a wait that is not one request) is up from the moment the request goes out
// until it ends, whatever ends it: the answer, a failure, a cancel, or the screen going. Requests
// go to a content server on loopback; the screen sits in a window.
#include "devserver/DevServer.h"
#include "platform/foundation/Delivery.h"
#include "platform/ui/Window.h"
#include "platform/ui/controllers/ViewController.h"
#include "platform/ui/controls/ActivityIndicatorView.h"
#include "platform/ui/overlays/ProgressHUD.h"
#include "src/net/RequestToken.h"
#include "src/net/ServiceRequest.h"
#include "src/widgets/RequestWait.h"
#include "tests/support/AppConfigFixture.h"
#include "tests/support/UntilIdle.h"

#include <functional>
#include <memory>

namespace {

using devserver::Answer;

// A screen that waits on one request at a time, shown as the case says.
class WaitingScreen : public pf::ViewController {
public:
    enum class Shows { Spin, Overlay, Spinner, WaitSpin, WaitOverlay };

    explicit WaitingScreen(Shows shows) : shows_(shows) {}

    void viewDidLoad() override {
        pf::ViewController::viewDidLoad();
        indicator = std::make_shared<pf::ActivityIndicatorView>(pf::ActivityIndicatorViewStyle::Gray);
        indicator->setHidden(true);
        view()->addSubview(indicator);
        switch (shows_) {
        case Shows::Spin: requestwait::spin(loading, indicator.get()); break;
        case Shows::Overlay: requestwait::overlay(loading, *this); break;
        case Shows::Spinner: spinner.follow(loading, indicator.get()); break;
        case Shows::WaitSpin: requestwait::spin(wait, indicator.get()); break;
        case Shows::WaitOverlay: requestwait::overlay(wait, *this); break;
        }
    }

    bool usesWait() const { return shows_ == Shows::WaitSpin || shows_ == Shows::WaitOverlay; }

    void send(const ServiceRequest& request) {
        if (shows_ == Shows::Spinner) spinner.start();
        RequestToken::Ticket ticket = 0;
        if (usesWait()) {
            wait.begin();
        } else {
            ticket = loading.start();
        }
        request.send(pf::deliveryTo(this, [ticket](WaitingScreen& self, const pf::Value&) {
                         if (self.end(ticket)) ++self.answers;
                     }),
                     pf::deliveryTo(this, [ticket](WaitingScreen& self, const pf::HttpError&) {
                         if (self.end(ticket)) ++self.failures;
                     }));
    }

    void cancel() { usesWait() ? static_cast<void>(wait.end()) : loading.cancel(); }

    // Whether the screen shows that it waits: its indicator turning, or its overlay.
    bool showsWait() const {
        if (shows_ == Shows::Overlay || shows_ == Shows::WaitOverlay) {
            return requestwait::shownOverlay(const_cast<WaitingScreen&>(*this)) != nullptr;
        }
        return indicator->isAnimating() && !indicator->isHidden();
    }

    RequestToken loading;
    requestwait::Wait wait;
    requestwait::Spinner spinner;
    std::shared_ptr<pf::ActivityIndicatorView> indicator;
    int answers = 0;
    int failures = 0;

private:
    bool end(RequestToken::Ticket ticket) { return usesWait() ? wait.end() : loading.finish(ticket); }

    Shows shows_;
};

class RequestWaitTest : public lqtest::AppConfigFixture {
protected:
    void SetUp() override {
        AppConfigFixture::SetUp();
        ASSERT_GT(server.start(), 0);
        configure({{"WebAPI", QString::fromStdString(server.origin() + "/api/")}, {"Reachability Host", "127.0.0.1"}});
        window = std::make_shared<pf::Window>();
        window->makeKeyAndVisible();
    }
    void TearDown() override {
        window.reset();
        server.stop();
        pf::runloop::processEvents();
        AppConfigFixture::TearDown();
    }

    // Anything in the window that says it waits: an overlay shown (an overlay on its way out, in
    // its fade, no longer is) or an indicator turning.
    bool windowShowsAWait() const {
        bool shown = false;
        std::function<void(pf::View&)> look = [&](pf::View& v) {
            if (auto* hud = dynamic_cast<pf::ProgressHUD*>(&v)) {
                shown = shown || hud->isShowing();
                return;
            }
            if (auto* spin = dynamic_cast<pf::ActivityIndicatorView*>(&v); spin && spin->isAnimating() && !spin->isHidden()) {
                shown = true;
            }
            for (const auto& sub : v.subviews()) look(*sub);
        };
        look(*window);
        return shown;
    }

    devserver::DevServer server;
    std::shared_ptr<pf::Window> window;
};

TEST_F(RequestWaitTest, AWaitIsUpWhileItsRequestIsOnItsWayAndEndsWithWhateverEndsIt) {
    using Shows = WaitingScreen::Shows;
    enum class End { Answer, Failure, Cancel, ScreenGone };
    const struct {
        const char* name;
        Shows shows;
    } kinds[] = {
        {"spin", Shows::Spin},
        {"overlay", Shows::Overlay},
        {"Spinner", Shows::Spinner},
        {"Wait with a spinner", Shows::WaitSpin},
        {"Wait with the overlay", Shows::WaitOverlay},
    };
    const struct {
        const char* name;
        End end;
        int answers, failures;
    } ends[] = {
        {"ended by its answer", End::Answer, 1, 0},
        {"ended by a failure", End::Failure, 0, 1},
        {"ended by a cancel", End::Cancel, 0, 0},
        {"ended by the screen going", End::ScreenGone, 0, 0},
    };
    server.answer("POST", "/api/answered.jspx", Answer::json(R"({"list":[]})"));
    server.answer("POST", "/api/failing.jspx", Answer::text("<html>忙</html>", "text/html", 500));
    for (const auto& kind : kinds) {
        for (const auto& end : ends) {
            SCOPED_TRACE(std::string(kind.name) + ", " + end.name);
            auto screen = std::make_shared<WaitingScreen>(kind.shows);
            window->setRootViewController(screen);
            window->layoutIfNeeded();
            EXPECT_FALSE(screen->showsWait()) << "before the request";

            const size_t sent = server.requests().size();
            const QString path = end.end == End::Failure ? QStringLiteral("failing.jspx") : QStringLiteral("answered.jspx");
            screen->send(ServiceRequest{path, pf::Dictionary()});
            EXPECT_TRUE(screen->showsWait()) << "while it is on its way";

            std::weak_ptr<WaitingScreen> gone = screen;
            if (end.end == End::Cancel) screen->cancel();
            if (end.end == End::ScreenGone) {
                window->setRootViewController(std::make_shared<pf::ViewController>());
                screen.reset();
                EXPECT_TRUE(gone.expired());
            }
            ASSERT_TRUE(waitFor([&] { return server.requests().size() > sent && pf::runloop::busyCount() == 0; }));
            ASSERT_TRUE(lqtest::untilIdle());

            EXPECT_FALSE(windowShowsAWait()) << "after its end";
            if (screen) {
                EXPECT_FALSE(screen->showsWait());
                EXPECT_EQ(screen->answers, end.answers);
                EXPECT_EQ(screen->failures, end.failures);
                EXPECT_FALSE(screen->loading.isBusy());
                EXPECT_FALSE(screen->wait.isOn());
            }
        }
    }
}

// A spinner for the requests a screen picks turns for those alone: a later request of the same
// token (a footer's next page) leaves it still, and so does the answer of a request it did not start.
TEST_F(RequestWaitTest, ASpinnerTurnsOnlyForTheRequestsTheScreenPicks) {
    server.answer("POST", "/api/answered.jspx", Answer::json(R"({"list":[]})"));
    auto screen = std::make_shared<WaitingScreen>(WaitingScreen::Shows::Spinner);
    window->setRootViewController(screen);
    window->layoutIfNeeded();
    const ServiceRequest request{QStringLiteral("answered.jspx"), pf::Dictionary()};

    screen->send(request);
    EXPECT_TRUE(screen->showsWait());
    ASSERT_TRUE(waitFor([&] { return screen->answers == 1 && pf::runloop::busyCount() == 0; }));
    EXPECT_FALSE(screen->showsWait());

    // The next page: the token waits, the spinner stays still.
    const RequestToken::Ticket ticket = screen->loading.start();
    EXPECT_TRUE(screen->loading.isBusy());
    EXPECT_FALSE(screen->showsWait());
    EXPECT_TRUE(screen->loading.finish(ticket));
    EXPECT_FALSE(screen->showsWait());
}

}  // namespace
