#pragma once
// The travel tools against the loopback server: every address and key of the tools' configuration
// points at its stand-in there, the app's start-up additions are installed, and a screen can be
// shown on a navigation stack of a window (or the whole tab shell).

#include "devserver/DevServer.h"
#include "platform/camera/CameraSource.h"
#include "platform/ui/controllers/NavigationController.h"
#include "platform/ui/overlays/AlertView.h"
#include "platform/ui/Screen.h"
#include "platform/ui/Window.h"
#include "src/app/AppServices.h"
#include "tests/src/net/NetFixture.h"
#include "tests/support/Printers.h"

#include <QStringList>

#include <condition_variable>
#include <map>
#include <memory>
#include <mutex>
#include <ostream>
#include <string>


namespace toolstest {

constexpr const char* kWeatherKey = "0123456789abcdef0123456789abcdef";
constexpr const char* kBusKey = "fedcba9876543210fedcba9876543210";
constexpr const char* kTrainKey = "00112233445566778899aabbccddeeff";
constexpr const char* kFlightKey = "ffeeddccbbaa99887766554433221100";
constexpr const char* kWeatherPath = "/weather-data/weather/index";
constexpr const char* kContentList = "/api/content/list.jspx";

using Fields = std::map<std::string, std::string>;

class ToolsFixture : public NetFixture {
protected:
    void SetUp() override {
        NetFixture::SetUp();
        pf::Screen::main().setFourInch(true);
        const QString o = origin();
        configure({{"WebAPI", api()},
                   {"Reachability Host", "127.0.0.1"},
                   {"Data File", "Net.sqlite"},
                   {"Weather Service", o + "/weather-data"},
                   {"Weather Key", kWeatherKey},
                   {"Older Weather Site", o + "/weather-site/"},
                   {"Weather City Code", "10199010"},
                   {"Push Server", o + "/push"},
                   {"Bus Service", o + "/bus-data"},
                   {"Bus Key", kBusKey},
                   {"Bus Site", o + "/bus-site"},
                   {"Authority Site", o + "/"},
                   {"Train Site", o + "/train-site"},
                   {"Flight Site", o + "/flight-site"},
                   {"Weibo Page", o + "/weibo/lanqu.html"},
                   {"Travel Data Service", o + "/travel-data"},
                   {"Train Key", kTrainKey},
                   {"Flight Key", kFlightKey}});
        installAppServices();
        pf::CameraSource::shared().reset();
        pf::CameraSource::shared().setDeviceFactory([] { return std::unique_ptr<pf::CameraFeed>(); });
    }
    void TearDown() override {
        release();
        pf::AlertView::dismissAll();
        window.reset();
        nav.reset();
        waitFor([] { return pf::runloop::busyCount() == 0; });
        pf::CameraSource::shared().reset();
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

    // Waits until the server has seen `count` requests to `path` and every answer is in.
    bool answered(const std::string& path, size_t count = 1) {
        return waitFor([&] { return server.requestsTo(path).size() >= count && pf::runloop::busyCount() == 0; });
    }
    // Lets posted work (web views finishing their loads) run.
    static void drain() {
        for (int i = 0; i < 4; ++i) pf::runloop::processEvents();
    }
    std::vector<Fields> queries(const std::string& path) const {
        std::vector<Fields> out;
        for (const auto& r : server.requestsTo(path)) out.emplace_back(r.query.begin(), r.query.end());
        return out;
    }
    std::vector<Fields> forms(const std::string& path) const {
        std::vector<Fields> out;
        for (const auto& r : server.requestsTo(path)) out.emplace_back(r.form.begin(), r.form.end());
        return out;
    }

    static pf::AlertView* alert() { return pf::AlertView::topAlert(); }
    static QString alertText() {
        pf::AlertView* a = alert();
        return a ? a->title() + "|" + a->message() : QString();
    }

    // Requests of `path` get `answer`; those for which `held` says true wait for it until `release`
    // (or the end of the test): a late answer, without any timing. After a `release`, holding
    // again starts a new gate, counted afresh by `heldWaiting`.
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

}  // namespace toolstest
