#pragma once
// The editorial screens (guides, topics, news, search) against the loopback content server: the
// configuration points the content interface and the search server at it, the app's start-up
// additions are installed, and a screen is shown on a navigation stack of a window, or the whole
// tab shell. Answers can be held back until `release` (late answers without any timing).

#include "devserver/DevServer.h"
#include "platform/foundation/UrlOpener.h"
#include "platform/net/RemoteImageLoader.h"
#include "platform/ui/controllers/NavigationController.h"
#include "platform/ui/controllers/NavigationItem.h"
#include "platform/ui/overlays/AlertView.h"
#include "platform/ui/Screen.h"
#include "platform/ui/Window.h"
#include "src/app/AppServices.h"
#include "tests/src/net/NetFixture.h"

#include <condition_variable>
#include <map>
#include <memory>
#include <mutex>
#include <string>

namespace editorialtest {

using Fields = std::map<std::string, std::string>;

class EditorialFixture : public NetFixture {
protected:
    void SetUp() override {
        NetFixture::SetUp();
        pf::Screen::main().setFourInch(true);
        pf::RemoteImageLoader::shared().clearMemory();
        configure({{"WebAPI", api()},
                   {"Reachability Host", "127.0.0.1"},
                   {"Data File", "Net.sqlite"},
                   {"Search Server", origin() + "/"}});
        installAppServices();
    }
    void TearDown() override {
        release();
        pf::AlertView::dismissAll();
        window.reset();
        nav.reset();
        waitFor([] { return pf::runloop::busyCount() == 0; });
        pf::Screen::main().setFourInch(true);
        NetFixture::TearDown();
    }

    // The screen pushed onto a navigation stack in a new window, laid out and on screen.
    template <class Screen>
    std::shared_ptr<Screen> show(std::shared_ptr<Screen> screen = std::make_shared<Screen>()) {
        window = std::make_shared<pf::Window>(pf::Screen::main().bounds());
        nav = std::make_shared<pf::NavigationController>(std::make_shared<pf::ViewController>());
        window->setRootViewController(nav);
        window->makeKeyAndVisible();
        nav->pushViewController(screen, false);
        window->layoutIfNeeded();
        return screen;
    }
    pf::ViewController* top() const { return nav ? nav->topViewController() : nullptr; }
    // The title the navigation bar shows: the item's title, or the text of a label as its title view.
    static QString shownTitle(pf::ViewController& screen) {
        if (auto* label = dynamic_cast<pf::Label*>(screen.navigationItem()->titleView().get())) return label->text();
        return screen.navigationItem()->title();
    }
    template <class Screen>
    Screen* topAs() const {
        return dynamic_cast<Screen*>(top());
    }

    // Waits until the server has seen `count` requests to `path` and every answer is in.
    bool answered(const std::string& path, size_t count = 1) {
        return waitFor([&] { return server.requestsTo(path).size() >= count && pf::runloop::busyCount() == 0; });
    }
    // Lets posted work (web views finishing their loads, footers starting) run.
    static void drain() {
        for (int i = 0; i < 4; ++i) pf::runloop::processEvents();
    }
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
    // (or the end of the test).
    void holdAnswers(const std::string& method, const std::string& path,
                     std::function<bool(const devserver::Request&)> held,
                     std::function<devserver::Answer(const devserver::Request&)> answer) {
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

private:
    struct Gate {
        std::mutex mutex;
        std::condition_variable wake;
        bool open = false;
        int waiting = 0;
    };
    std::shared_ptr<Gate> gate_ = std::make_shared<Gate>();
};

}  // namespace editorialtest
