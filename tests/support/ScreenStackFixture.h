#pragma once
// A screen of the app in a test window against the loopback content server: the screen on a
// navigation stack of a new key window (or the whole app, `showApp`), waits for the server's
// answers, the fields of what was sent, and answers held back until `release` (a late answer,
// without any timing). An area's fixture sets up its configuration and services on top.
// Header-only: include it only from test programs that link the app.

#include "devserver/DevServer.h"
#include "platform/foundation/RunLoop.h"
#include "platform/ui/Screen.h"
#include "platform/ui/Window.h"
#include "platform/ui/controllers/NavigationController.h"
#include "platform/ui/controllers/Storyboard.h"
#include "platform/ui/overlays/AlertView.h"
#include "src/app/MainStoryboard.h"
#include "src/widgets/XJTabBarController.h"
#include "tests/support/NetFixture.h"
#include "tests/support/UntilIdle.h"

#include <condition_variable>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace lqtest {

// The fields of one request's form or query, by name.
using Fields = std::map<std::string, std::string>;

class ScreenStackFixture : public NetFixture {
protected:
    void TearDown() override {
        closeWindow();
        waitFor([] { return pf::runloop::busyCount() == 0; });
        NetFixture::TearDown();
    }
    // Lets held answers go, dismisses the alerts and lets the window and its screens go (an area's
    // fixture calls it first when its own clean-up must come after).
    void closeWindow() {
        release();
        pf::AlertView::dismissAll();
        window.reset();
        nav.reset();
        tabs = nullptr;
    }

    // The screen pushed onto a navigation stack (over a blank root) in a new key window, laid out.
    template <class Screen>
    std::shared_ptr<Screen> show(std::shared_ptr<Screen> screen = std::make_shared<Screen>()) {
        openWindow(std::make_shared<pf::ViewController>());
        nav->pushViewController(screen, false);
        window->layoutIfNeeded();
        return screen;
    }
    // The screen as the root of a navigation stack in a new key window, laid out.
    template <class Screen>
    std::shared_ptr<Screen> showAsRoot(std::shared_ptr<Screen> screen = std::make_shared<Screen>()) {
        openWindow(screen);
        window->layoutIfNeeded();
        return screen;
    }
    // The whole app in a new key window, as it starts: the tab bar of the storyboard "Main" with
    // its five tabs, the home tab chosen, laid out; `nav` is the home tab's stack. Answers the tab
    // bar (also in `tabs`). Screens an area registers for the app come first.
    XJTabBarController* showApp() {
        MainStoryboard::registerScenes();
        window = std::make_shared<pf::Window>(pf::Screen::main().bounds());
        window->setRootViewController(pf::Storyboard::named("Main")->instantiateInitialViewController());
        window->makeKeyAndVisible();
        tabs = dynamic_cast<XJTabBarController*>(window->rootViewController());
        EXPECT_NE(tabs, nullptr) << "the storyboard's first screen is not the tab bar";
        nav = tabs ? tabStack(0) : nullptr;
        window->layoutIfNeeded();
        return tabs;
    }
    // The navigation stack of a tab of the app (0 首页, 1 专题, 2 周边, 3 工具, 4 我的).
    std::shared_ptr<pf::NavigationController> tabStack(size_t index) const {
        if (!tabs || index >= tabs->viewControllers().size()) return nullptr;
        return std::dynamic_pointer_cast<pf::NavigationController>(tabs->viewControllers()[index]);
    }
    pf::ViewController* top() const { return nav ? nav->topViewController() : nullptr; }
    template <class Screen>
    Screen* topAs() const {
        return dynamic_cast<Screen*>(top());
    }

    // Waits until every answer is in (nothing busy any more) and what the answers posted has run;
    // a toast of an answer is still on show.
    bool answered() {
        return waitFor([] { return pf::runloop::busyCount() == 0; }) && untilIdle();
    }
    // Waits until the server has seen `count` requests to `path` and every answer is in.
    bool answered(const std::string& path, size_t count = 1) {
        return waitFor([&] { return server.requestsTo(path).size() >= count && pf::runloop::busyCount() == 0; });
    }
    // Lets posted work (web views finishing their loads, footers starting) run until none is due.
    void drain() { EXPECT_TRUE(untilIdle()); }

    // The form fields, or the query fields, of the requests to `path`, in order.
    std::vector<Fields> forms(const std::string& path) const {
        std::vector<Fields> out;
        for (const auto& r : server.requestsTo(path)) out.emplace_back(r.form.begin(), r.form.end());
        return out;
    }
    std::vector<Fields> queries(const std::string& path) const {
        std::vector<Fields> out;
        for (const auto& r : server.requestsTo(path)) out.emplace_back(r.query.begin(), r.query.end());
        return out;
    }

    // Requests of `path` get `answer`; those for which `held` says true wait for it until `release`
    // (or the end of the test). After a `release`, holding again starts a new gate, counted afresh
    // by `heldWaiting`, so a second late answer is late too.
    void holdAnswers(const std::string& method, const std::string& path,
                     std::function<bool(const devserver::Request&)> held,
                     std::function<devserver::Answer(const devserver::Request&)> answer) {
        {
            std::lock_guard<std::mutex> lock(gate_->mutex);
            if (gate_->open) gate_ = std::make_shared<Gate>();
        }
        auto gate = gate_;
        server.answerWith(method, path, [gate, held, answer](const devserver::Request& r) {
            if (held(r)) {
                std::unique_lock<std::mutex> lock(gate->mutex);
                gate->waiting++;
                gate->wake.wait(lock, [&] { return gate->open; });
            }
            return answer(r);
        });
    }
    // Waits until `count` requests wait at the gate.
    bool heldWaiting(int count = 1) {
        return waitFor([&] {
            std::lock_guard<std::mutex> lock(gate_->mutex);
            return gate_->waiting >= count;
        });
    }
    void release() {
        {
            std::lock_guard<std::mutex> lock(gate_->mutex);
            gate_->open = true;
        }
        gate_->wake.notify_all();
    }

    std::shared_ptr<pf::Window> window;
    std::shared_ptr<pf::NavigationController> nav;
    XJTabBarController* tabs = nullptr;  // set by showApp

private:
    void openWindow(std::shared_ptr<pf::ViewController> root) {
        window = std::make_shared<pf::Window>(pf::Screen::main().bounds());
        nav = std::make_shared<pf::NavigationController>(std::move(root));
        window->setRootViewController(nav);
        window->makeKeyAndVisible();
    }

    struct Gate {
        std::mutex mutex;
        std::condition_variable wake;
        bool open = false;
        int waiting = 0;
    };
    std::shared_ptr<Gate> gate_ = std::make_shared<Gate>();
};

}  // namespace lqtest
